/*
 * Draws each sort of the grid's data as a line of text, its header followed by the localized
 * direction, in a cell sized for one column on a phone and two elsewhere. A row with no grid, item
 * or sort gets an empty label.
 */
#include "shell/rows/SortRowViewController.h"

#include "core/bridge/Sort.h"
#include "core/helpers/DeviceHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "platform/ui/CollectionViewCell.h"
#include "shell/controllers/CollectionViewController.h"
#include "shell/rows/EditorRowLabel.h"
#include "shell/theme/ThemeColors.h"

QSizeF SortRowViewController::getRowSize() {
    const double w = gridWidth();
    // A width of 320 gives 300 on a phone; 1045 gives 500 elsewhere.
    return DeviceHelper::isIPHONE() ? QSizeF(w - 20, 30) : QSizeF((w - 45) / 2, 30);
}

void SortRowViewController::createRow(QWidget* contentView, qint64 index, const QSizeF& cellSize) {
    Q_UNUSED(cellSize);
    // Cells are rebuilt, not updated: without this, labels would pile up in a reused cell.
    qDeleteAll(contentView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    CollectionViewController* grid = gridViewController();
    const GMGridDataPtr item = grid ? grid->getGMGridData(index) : nullptr;
    const SortPtr sort = item ? item->Data.value<SortPtr>() : nullptr;
    const QString text =
        sort ? QStringLiteral("%1 %2").arg(sort->Header, sort->Ascending ? LocalizedStrings::Ascending()
                                                                         : LocalizedStrings::Descending())
             : QString();
    new EditorRowLabel(text, QRect(0, 0, 200, 30), contentView);
    if (auto* cell = qobject_cast<CollectionViewCell*>(contentView))
        cell->setBackgroundColor(ThemeColors::MetroRowBackColor());
}
