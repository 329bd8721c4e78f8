/*
 * Draws a filter as four 30-point lines of caption and value, which fill the 120-point tile, and
 * rebuilds the labels on each draw instead of reusing them.
 */
#include "shell/rows/FilterRowViewController.h"

#include "core/bridge/Filter.h"
#include "core/helpers/DeviceHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "platform/ui/CollectionViewCell.h"
#include "shell/controllers/CollectionViewController.h"
#include "shell/rows/EditorRowLabel.h"
#include "shell/theme/ThemeColors.h"

QSizeF FilterRowViewController::getRowSize() {
    const double w = gridWidth();
    // Off the phone two tiles share a line: a grid 1000 wide gives (1000 - 45) / 2 = 477.5 each.
    return DeviceHelper::isIPHONE() ? QSizeF(w - 20, 120) : QSizeF((w - 45) / 2, 120);
}

void FilterRowViewController::createRow(QWidget* contentView, qint64 index, const QSizeF& cellSize) {
    Q_UNUSED(cellSize);
    // Without this, a reused cell would stack new labels on the old ones.
    qDeleteAll(contentView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    CollectionViewController* grid = gridViewController();
    const GMGridDataPtr item = grid ? grid->getGMGridData(index) : nullptr;
    const FilterPtr filter = item ? item->Data.value<FilterPtr>() : nullptr;
    const QStringList captions{QStringLiteral("AndOr"), LocalizedStrings::Column(),
                               LocalizedStrings::Operator(), LocalizedStrings::Value()};
    // A missing filter still gives four empty strings, so values.at(line) stays in range.
    const QStringList values =
        filter ? QStringList{filter->AndOr, filter->Header, filter->Operator, filter->Value}
               : QStringList{QString(), QString(), QString(), QString()};
    for (int line = 0; line < 4; ++line) {
        new EditorRowLabel(captions.at(line), QRect(0, line * 30, 75, 30), contentView);
        new EditorRowLabel(values.at(line), QRect(76, line * 30, 125, 30), contentView);
    }
    if (auto* cell = qobject_cast<CollectionViewCell*>(contentView))
        cell->setBackgroundColor(ThemeColors::MetroRowBackColor());
}
