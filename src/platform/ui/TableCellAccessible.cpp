/*
 * Presents a table cell to screen readers as a list item or a button, with a name put together
 * from the texts it shows. A press from the reader is turned into a tap on the cell's row in the
 * table, found by walking up the cell's parents. The interfaces come from a factory that install()
 * registers once per process.
 */
#include "platform/ui/TableCellAccessible.h"

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/WidgetDestruction.h"

#include <QLabel>
#include <QLineEdit>
#include <mutex>

namespace {

QAccessibleInterface* tableCellFactory(const QString& className, QObject* object) {
    if (widgetIsBeingDestroyed(object))
        return nullptr;
    // Qt asks with the names in the object's own class chain, so subclasses of the cell arrive
    // here too and the static cast holds.
    if (className == QLatin1String("TableViewCell") && object && object->isWidgetType())
        return new TableCellAccessible(static_cast<TableViewCell*>(object));
    return nullptr;
}

// The table that shows the cell: the cell sits in the table's viewport.
TableView* tableOf(QWidget* cell) {
    for (QWidget* up = cell->parentWidget(); up; up = up->parentWidget())
        if (auto* table = qobject_cast<TableView*>(up))
            return table;
    return nullptr;
}

} // namespace

TableCellAccessible::TableCellAccessible(TableViewCell* cell)
    : HeldWidgetAccessible(cell, QAccessible::ListItem) {}

void TableCellAccessible::install() {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(tableCellFactory); });
}

// Read from the cell at each call, so the role follows a cell whose actsAsButton() answer changes.
QAccessible::Role TableCellAccessible::role() const {
    const auto* cell = static_cast<const TableViewCell*>(widget());
    return cell->actsAsButton() ? QAccessible::Button : QAccessible::ListItem;
}

// The name starts with the cell's accessible name or, failing that, its main label. Detail and
// field texts follow, so a row "Language" with the detail "English" is heard as "Language,
// English". Fields whose echo mode is not Normal are left out, which keeps passwords from being
// spoken.
QString TableCellAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name)
        return QAccessibleWidget::text(t);
    const auto* cell = static_cast<const TableViewCell*>(widget());
    QStringList texts;
    if (!cell->accessibleName().isEmpty())
        texts << cell->accessibleName();
    else if (cell->textLabel() && !cell->textLabel()->text().isEmpty())
        texts << cell->textLabel()->text();
    // A detail equal to the first text is not said twice. isHidden() tells only whether the label
    // itself was hidden, so a parent that is not on screen yet does not drop it.
    if (const QLabel* detail = cell->detailTextLabel();
        detail && !detail->isHidden() && !detail->text().isEmpty() && !texts.contains(detail->text()))
        texts << detail->text();
    // A value shown in a field that takes no keyboard (a choice, a long text, a greyed entry) is heard
    // with the row, the only place the keyboard reaches it.
    for (const QLineEdit* field : cell->findChildren<QLineEdit*>())
        if (field->isVisible() && (!field->isEnabled() || field->focusPolicy() == Qt::NoFocus) &&
            field->echoMode() == QLineEdit::Normal && !field->text().isEmpty())
            texts << field->text();
    return texts.join(QStringLiteral(", "));
}

QAccessible::State TableCellAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.selectable = true;
    if (const auto* cell = static_cast<const TableViewCell*>(widget()))
        state.selected = cell->isSelected();
    return state;
}

QStringList TableCellAccessible::actionNames() const {
    // Press comes first, ahead of whatever the base class offers.
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void TableCellAccessible::doAction(const QString& actionName) {
    auto* cell = static_cast<TableViewCell*>(widget());
    // Checked ahead of every action, so a held cell ignores the base class's actions as well as
    // the press.
    if (held())
        return;
    if (actionName == pressAction()) {
        TableView* table = tableOf(cell);
        // A cell outside a table, or one the table has no path for, gives no path, and the press
        // then does nothing.
        const std::optional<IndexPath> path = table ? table->indexPathForCell(cell) : std::nullopt;
        // A cell that takes no tap (disabled, or letting presses through) takes no press from a reader.
        if (path && cell->isEnabled() && !cell->testAttribute(Qt::WA_TransparentForMouseEvents))
            table->tapRowAtIndexPath(*path);
        return;
    }
    HeldWidgetAccessible::doAction(actionName);
}
