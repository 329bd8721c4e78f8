#include "shell/controls/DisclosureView.h"

#include "platform/ui/ViewTag.h"

DisclosureView::DisclosureView(QWidget* parent) : ImageButton(parent) {
    setViewTag(this, Tag);
    setAccessibleName(tr("Open"));
    setAccessibleDescription(tr("Opens the row's details"));
}
