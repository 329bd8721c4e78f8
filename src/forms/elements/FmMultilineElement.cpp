/*
 * Shows a long text on one inactive line and edits it in a separate view controller. A tap creates
 * the editor, hands it the title, text and traits, and displays it through the form's controller.
 * When the editor is about to disappear, its callback writes the text back, reloads the table and
 * deselects the row. The row, the editor or the form may be gone by then, so the callback checks
 * each one before using it.
 */
#include "forms/elements/FmMultilineElement.h"

#include "forms/appearance/FmAppearance.h"
#include "forms/cells/FmEntryTableViewCell.h"
#include "forms/cells/FmMultilineTextViewController.h"
#include "forms/elements/FmControllerRef.h"
#include "forms/model/FmTableViewProtocol.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

FmMultilineElement::FmMultilineElement() {
    setPresentationMode(Popover);
}

FmMultilineElement::FmMultilineElement(const QString& title, const QString& text)
    : FmEntryElement(title, QVariant()) {
    setTextValue(text);
    setPresentationMode(Popover);
}

TableViewCell* FmMultilineElement::getCellForTableView(FmTableViewProtocol* tableView,
                                                       FmControllerProtocol* controller) {
    // The cast is unchecked, so it relies on the entry element's method returning an entry cell.
    auto* cell =
        static_cast<FmEntryTableViewCell*>(FmEntryElement::getCellForTableView(tableView, controller));
    cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    cell->setSelectionStyle(isEnabled() ? TableViewCell::SelectionStyle::Blue
                                        : TableViewCell::SelectionStyle::None);
    // The row shows the start of the text; the editor changes it. Screen readers hear a read-only field.
    QLineEdit* field = cell->editor();
    field->setEnabled(false);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    // Mouse events pass through the field to the cell, so a tap on the text still selects the row.
    field->setAttribute(Qt::WA_TransparentForMouseEvents);
    field->setAlignment(FmAppearance::qtAlignment(appearance()->labelAlignment));
    // Setting text leaves a line edit's cursor at the end, which scrolls a long text to its tail;
    // position 0 brings the start back into view.
    field->setCursorPosition(0);
    cell->layoutIfNeeded();
    return cell;
}

void FmMultilineElement::selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                                  const FmIndexPath& indexPath) {
    Q_UNUSED(indexPath);
    // The row must be owned by a shared pointer, since the editor and the callback refer to it;
    // without an owner or a controller nothing opens.
    const auto self = std::static_pointer_cast<FmMultilineElement>(weak_from_this().lock());
    if (!controller || !self)
        return;
    auto* editor = new FmMultilineTextViewController(title());
    editor->entryElement = self;
    editor->entryCell =
        tableView ? qobject_cast<FmEntryTableViewCell*>(tableView->cellForElement(*this)) : nullptr;
    editor->setResizeWhenKeyboardPresented(true);
    editor->takeTextAndTraitsFrom(*this);

    // The editor writes the text back as it goes away; the form redraws the row then.
    const std::weak_ptr<FmMultilineElement> row = self;
    const QPointer<FmMultilineTextViewController> shown(editor);
    const FmControllerRef form(controller);
    editor->willDisappearCallback = [row, shown, form] {
        const auto element = row.lock();
        if (!element || !shown)
            return;
        element->setTextValue(shown->text());
        FmControllerProtocol* controller = form.get();
        FmTableViewProtocol* table = controller ? controller->formTableView() : nullptr;
        if (!table)
            return;
        table->reloadData();
        // The path is asked for again after the reload because the row may have moved since the
        // tap, or may no longer have a place in the form.
        if (const std::optional<FmIndexPath> path = element->getIndexPath())
            table->deselectRowAtIndexPath(*path, true);
    };
    controller->displayViewController(editor, presentationMode());
}
