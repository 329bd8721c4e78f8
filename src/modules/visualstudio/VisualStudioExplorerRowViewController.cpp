/*
 * Builds each explorer row through the generic row, then collapses the arrow of a row whose Type
 * column reads Reference.
 */
#include "modules/visualstudio/VisualStudioExplorerRowViewController.h"

#include "modules/visualstudio/VisualStudioExplorerDataController.h"
#include "platform/ui/ViewTag.h"
#include "shell/controls/DisclosureView.h"

namespace {

constexpr int kDisclosureTag = 2000;

} // namespace

VisualStudioExplorerRowViewController::VisualStudioExplorerRowViewController(QObject* parent)
    : GenericRowViewController(parent) {}

void VisualStudioExplorerRowViewController::createRow(QWidget* contentView, qint64 index,
                                                      const QSizeF& cellSize) {
    // The base call comes first, because the arrow is looked up by its tag among the views it
    // made.
    GenericRowViewController::createRow(contentView, index, cellSize);
    const auto* explorer = qobject_cast<VisualStudioExplorerDataController*>(dataController());
    auto* arrow = viewWithTag<DisclosureView>(contentView, kDisclosureTag);
    // An empty rectangle leaves the arrow in place but without any area.
    if (explorer && arrow && explorer->column(index, QStringLiteral("Type")) == QStringLiteral("Reference"))
        arrow->setGeometry(QRect());
}
