#include "shell/controls/DisclosureView.h"

#include "platform/ui/ViewTag.h"

DisclosureView::DisclosureView(QWidget* parent) : ImageView(parent) {
    setViewTag(this, 2000);
}
