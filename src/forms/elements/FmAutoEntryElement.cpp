/*
 * Completes typed text from a list of known values and sets up the cell it is typed in. A lookup
 * runs through firstMatch, keeps the whole match in lastAutoComplete_ and hands back just the part
 * still to be typed. The cell is reused when the table offers a fitting one, and is set from the
 * element either way.
 */
#include "forms/elements/FmAutoEntryElement.h"

#include "forms/appearance/FmAppearance.h"
#include "forms/cells/FmAutoEntryTableViewCell.h"
#include "forms/model/FmTableViewProtocol.h"
#include "platform/ui/ImageView.h"

#include <QLineEdit>

namespace {

const QString kIdentifier = QStringLiteral("FenmarchformAutoEntryElement");

} // namespace

FmAutoEntryElement::FmAutoEntryElement() = default;

FmAutoEntryElement::FmAutoEntryElement(const QString& title, const QString& value, const QString& placeholder)
    : FmEntryElement(title, value, placeholder) {}

QString FmAutoEntryElement::firstMatch(const QStringList& values, const QString& prefix) {
    // Any text starts with an empty prefix, so without this test an empty field would be offered
    // the first value.
    if (prefix.isEmpty())
        return {};
    const QString lower = prefix.toLower();
    for (const QString& value : values)
        if (value.toLower().startsWith(lower))
            return value;
    return {};
}

QString FmAutoEntryElement::completionForPrefix(const QString& prefix) {
    lastAutoComplete_ = firstMatch(autoCompleteValues_, prefix);
    // Cut by length, so the typed letters keep their case: "AP" against "Apple" gives "ple". With
    // no match the remembered value is empty, and so is the rest.
    return lastAutoComplete_.mid(prefix.size());
}

TableViewCell* FmAutoEntryElement::getCellForTableView(FmTableViewProtocol* tableView,
                                                       FmControllerProtocol* controller) {
    // The cast also gives null for a cell of another class, which then leads to a new one.
    auto* cell = qobject_cast<FmAutoEntryTableViewCell*>(
        tableView ? tableView->dequeueReusableCellWithIdentifier(kIdentifier) : nullptr);
    if (!cell)
        cell = new FmAutoEntryTableViewCell(kIdentifier);
    cell->applyAppearanceForElement(*this);
    setController(controller);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->editor()->setEnabled(isEnabled());
    cell->editor()->setAlignment(FmAppearance::qtAlignment(appearance()->entryAlignment));
    cell->imageView()->setImage(QPixmap::fromImage(image()));
    cell->prepareForElement(*this, tableView);
    return cell;
}

void FmAutoEntryElement::selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                                  const FmIndexPath& indexPath) {
    if (isEnabled())
        FmEntryElement::selected(tableView, controller, indexPath);
}
