/*
 * Draws a one-line placeholder cell from the row's title and ignores taps.
 */
#include "forms/model/FmEmptyListElement.h"

#include "forms/appearance/FmAppearance.h"
#include "forms/model/FmTableViewProtocol.h"
#include "platform/ui/TableViewCell.h"

#include <QLabel>

FmEmptyListElement::FmEmptyListElement() : FmEmptyListElement(QStringLiteral("Empty")) {}

FmEmptyListElement::FmEmptyListElement(const QString& title) {
    setTitle(title);
}

TableViewCell* FmEmptyListElement::getCellForTableView(FmTableViewProtocol* tableView,
                                                       FmControllerProtocol* controller) {
    Q_UNUSED(controller);
    const QString identifier = QStringLiteral("FmEmptyListElement");
    // One identifier serves all such rows, since each call sets the title, alignment, colour and
    // accessible name again on a reused cell.
    TableViewCell* cell = tableView ? tableView->dequeueReusableCellWithIdentifier(identifier) : nullptr;
    if (!cell)
        cell = new TableViewCell(TableViewCell::CellStyle::Default, identifier);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    QLabel* label = cell->textLabel();
    label->setText(title());
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgbF(0.7f, 0.7f, 0.7f));
    label->setPalette(palette);
    // Without an appearance or a label font in it, the label keeps the font it has.
    if (const FmAppearancePtr look = appearance(); look && look->labelFont)
        label->setFont(*look->labelFont);
    cell->setAccessibleName(caption());
    return cell;
}

// Overrides the root's version, which would run the callback, send the controller action and open
// a sub-form if there were sections.
void FmEmptyListElement::selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                                  const FmIndexPath& indexPath) {
    Q_UNUSED(tableView);
    Q_UNUSED(controller);
    Q_UNUSED(indexPath);
}
