/*
 * Constructs the tile's image view, whose index starts at 0.
 */
#include "shell/controls/TilesButtonView.h"

TilesButtonView::TilesButtonView(QWidget* parent) : ImageView(parent) {}
