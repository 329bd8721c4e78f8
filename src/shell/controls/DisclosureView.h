#pragma once

#include "shell/controls/ImageButton.h"

// The arrow at the end of a row or tile that opens the row's child screen; tags itself 2000.
class DisclosureView : public ImageButton {
    Q_OBJECT
public:
    static constexpr int Tag = 2000;
    explicit DisclosureView(QWidget* parent = nullptr);
};
