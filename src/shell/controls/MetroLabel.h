#pragma once

#include "shell/controls/ShrinkingLabel.h"

// The text of a tile; found again in a reused cell by its tag.
class MetroLabel : public ShrinkingLabel {
    Q_OBJECT
public:
    explicit MetroLabel(QWidget* parent = nullptr);
};
