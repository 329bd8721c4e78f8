#include "shell/controls/DisclosureView.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ViewTag.h"

DisclosureView::DisclosureView(QWidget* parent) : ImageView(parent) {
    setViewTag(this, 2000);
    // A row's Open: the row stands for it in the Tab order, and Return on the row presses it.
    CollectionViewCell::setRowAction(this);
}
