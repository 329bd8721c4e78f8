/*
 * Draws an action row as a text cell and passes taps on to the label row's handling. The
 * appearance supplies alignment, font and a colour for the enabled or disabled state. The enabled
 * state is read both when the cell is built and again at the tap, so a row disabled in between no
 * longer acts even if its cell still looks enabled.
 */
#include "forms/elements/FmButtonElement.h"

#include "forms/appearance/FmAppearance.h"
#include "forms/appearance/FmTableViewCell.h"
#include "forms/model/FmTableViewProtocol.h"

#include <QLabel>

namespace {

const QString kIdentifier = QStringLiteral("FenmarchformButtonElement");

} // namespace

FmButtonElement::FmButtonElement() {
    setEnabled(true);
}

FmButtonElement::FmButtonElement(const QString& title) : FmLabelElement(title, QVariant()) {
    setEnabled(true);
}

TableViewCell* FmButtonElement::getCellForTableView(FmTableViewProtocol* tableView,
                                                    FmControllerProtocol* controller) {
    Q_UNUSED(controller);
    auto* cell = qobject_cast<FmTableViewCell*>(
        tableView ? tableView->dequeueReusableCellWithIdentifier(kIdentifier) : nullptr);
    if (!cell)
        cell = new FmTableViewCell(TableViewCell::CellStyle::Default, kIdentifier);
    cell->applyAppearanceForElement(*this);
    cell->setActsAsButton(true);
    const FmAppearancePtr look = appearance();
    QLabel* label = cell->textLabel();
    label->setText(title());
    label->setAlignment(FmAppearance::qtAlignment(look->buttonAlignment));
    // The font is optional in the appearance; without it the label keeps the one it has.
    if (look->labelFont)
        label->setFont(*look->labelFont);
    const QColor color = isEnabled() ? look->actionColorEnabled : look->actionColorDisabled;
    QPalette palette = label->palette();
    // An unset colour is invalid, and black takes its place.
    palette.setColor(QPalette::WindowText, color.isValid() ? color : QColor(Qt::black));
    label->setPalette(palette);
    cell->layoutIfNeeded();
    return cell;
}

void FmButtonElement::selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                               const FmIndexPath& indexPath) {
    // Handling the tap may release the form, and this reference keeps the element alive until the
    // method ends.
    const FmElementPtr keep = weak_from_this().lock();
    if (isEnabled())
        FmLabelElement::selected(tableView, controller, indexPath);
    // Done for a disabled button too, so its row does not stay highlighted.
    if (tableView)
        tableView->deselectRowAtIndexPath(indexPath, true);
}
