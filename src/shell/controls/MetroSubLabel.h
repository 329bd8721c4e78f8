#pragma once

#include "shell/controls/ShrinkingLabel.h"

// The second, smaller text of a tile.
class MetroSubLabel : public ShrinkingLabel {
    Q_OBJECT
public:
    explicit MetroSubLabel(QWidget* parent = nullptr);
};
