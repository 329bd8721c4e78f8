#pragma once

#include <QSizeF>
#include <QVariant>

// What the shell asks of a detail or edit form's controller once it is made: bind the row, and the size
// of its tablet popover. Forms implement it next to their controller base.
class DetailFormProtocol {
public:
    virtual ~DetailFormProtocol() = default;

    // Main thread: binds the row object to the form.
    virtual void loadData(const QVariant& row) = 0;
    virtual QSizeF popupContentSize() const { return QSizeF(600, 450); }
};
