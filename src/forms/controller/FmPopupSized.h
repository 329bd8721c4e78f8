#pragma once

#include <QSizeF>

// A controller that a form shows in a popover and that wants its own size in place of 320 x 360 (the
// multiline editor). Optional: a controller answers by deriving.
class FmPopupSized {
public:
    virtual ~FmPopupSized() = default;
    virtual QSizeF getPopupSize() const = 0;
};
