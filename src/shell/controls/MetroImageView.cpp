#include "shell/controls/MetroImageView.h"

#include "platform/ui/ViewTag.h"

MetroImageView::MetroImageView(QWidget* parent) : ImageView(parent) {
    setViewTag(this, 4000);
    // The tile's text names it; the icon beside it only decorates.
    setDecorative(true);
}
