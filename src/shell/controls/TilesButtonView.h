#pragma once

#include "shell/controls/ImageButton.h"

// The edit (2001) or delete (2002) button that a swipe shows on a tile.
class TilesButtonView : public ImageButton {
    Q_OBJECT
public:
    explicit TilesButtonView(QWidget* parent = nullptr) : ImageButton(parent) {}
};
