/*
 * Makes a fresh cell with an animating wheel on each request and ignores taps.
 */
#include "forms/model/FmLoadingElement.h"

#include "forms/appearance/FmTableViewCell.h"
#include "platform/ui/ActivityIndicatorView.h"

FmLoadingElement::FmLoadingElement() = default;

TableViewCell* FmLoadingElement::getCellForTableView(FmTableViewProtocol* tableView,
                                                     FmControllerProtocol* controller) {
    Q_UNUSED(tableView);
    Q_UNUSED(controller);
    // Never reused: the wheel belongs to this one cell.
    auto* cell = new FmTableViewCell(QString());
    cell->applyAppearanceForElement(*this);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    // Clamped before the cast so the enum gets only 0 to 2: 5 becomes 2 and -1 becomes 0.
    const auto style =
        static_cast<ActivityIndicatorView::Style>(qBound(qint64(0), indicatorStyle_, qint64(2)));
    auto* indicator = new ActivityIndicatorView(style, cell->contentView());
    indicator->startAnimating();
    indicator->sizeToFit();
    indicator->move(150, 12);
    return cell;
}

// Replaces the base version, so a callback or controller action set on this row does not run on a
// tap.
void FmLoadingElement::selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                                const FmIndexPath& indexPath) {
    Q_UNUSED(tableView);
    Q_UNUSED(controller);
    Q_UNUSED(indexPath);
}
