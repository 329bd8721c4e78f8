/*
 * Answers a screen reader's questions about a collection view cell: its name, role, state and
 * press. The factory makes the interface for a cell, and each answer is then worked out afresh
 * from the widget, its children and the marks that setRole and setKeepsPlace leave on it. A press
 * goes back to the collection view as a tap, so selection and the data source follow as for a
 * click.
 */
#include "platform/ui/CellAccessible.h"

#include "platform/ShownText.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/WidgetDestruction.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <algorithm>
#include <mutex>

namespace {

// Dynamic properties of the widgets, so a mark can be set before an interface exists and outlives
// it.
constexpr const char* kRole = "cellAccessibleRole";
constexpr const char* kOpensMenu = "cellOpensMenu";
constexpr const char* kKeepsPlace = "cellKeepsPlace";

QAccessibleInterface* cellFactory(const QString& className, QObject* object) {
    if (widgetIsBeingDestroyed(object))
        return nullptr;
    // Qt asks with the object's own class name first, then with its base classes' names, so a
    // subclass of the cell is matched too.
    if (className == QLatin1String("CollectionViewCell") && object && object->isWidgetType())
        return new CellAccessible(static_cast<CollectionViewCell*>(object));
    return nullptr;
}

} // namespace

CellAccessible::CellAccessible(CollectionViewCell* cell)
    : OrderedChildrenAccessible(cell, QAccessible::ListItem) {}

void CellAccessible::install() {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(cellFactory); });
}

QString CellAccessible::spokenText(QWidget* cell) {
    if (!cell->accessibleName().isEmpty())
        return cell->accessibleName();
    QList<QWidget*> parts;
    for (QWidget* child : cell->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Buttons are announced on their own; the row's name is its texts and images.
        const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(child);
        // Visibility is asked relative to the cell, so a cell that is itself hidden still has its
        // name. The role test catches buttons that are not QAbstractButton.
        if (!child->isVisibleTo(cell) || qobject_cast<QAbstractButton*>(child) ||
            (accessible && accessible->role() == QAccessible::Button))
            continue;
        parts.append(child);
    }
    std::sort(parts.begin(), parts.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    QStringList texts;
    for (QWidget* part : parts) {
        const auto* label = qobject_cast<QLabel*>(part);
        // A NUL would end the whole name for the reader.
        const QString text = ShownText::withNullsShown(label ? label->text() : part->accessibleName());
        // An empty part adds no stray comma unless it keeps its place: "Anna", an empty marked
        // label and "12" give "Anna, blank, 12".
        if (!text.isEmpty())
            texts.append(text);
        else if (part->property(kKeepsPlace).toBool())
            texts.append(QCoreApplication::translate("CellAccessible", "blank"));
    }
    return texts.join(QStringLiteral(", "));
}

QList<QWidget*> CellAccessible::orderedChildren(const QWidget* cell) {
    QList<QWidget*> children = childWidgets(cell);
    // Lines from the top: a control whose middle lies within the line so far stands on it (a small
    // button centred beside a full-height label); each line left to right.
    std::stable_sort(children.begin(), children.end(),
                     [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    QList<QWidget*> ordered;
    qsizetype lineStart = 0;
    int lineBottom = 0;
    const auto closeLine = [&](qsizetype end) {
        QList<QWidget*> line = children.mid(lineStart, end - lineStart);
        std::stable_sort(line.begin(), line.end(),
                         [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        ordered.append(line);
    };
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QRect frame = children.at(i)->geometry();
        // A label from y 0 to 39 opens a line; a button from 12 to 27 has its middle at 19 and
        // joins it; a label from 40 to 79 has its middle at 59 and starts the next.
        if (i == 0) {
            lineBottom = frame.bottom();
        } else if (frame.center().y() > lineBottom) {
            closeLine(i);
            lineStart = i;
            lineBottom = frame.bottom();
        } else {
            lineBottom = std::max(lineBottom, frame.bottom());
        }
    }
    // The loop closes a line only when the next one starts, so the last is closed here; with no
    // children this adds nothing.
    closeLine(children.size());
    return ordered;
}

void CellAccessible::setKeepsPlace(QWidget* part) {
    if (part)
        part->setProperty(kKeepsPlace, true);
}

void CellAccessible::setRole(QWidget* cell, QAccessible::Role role, bool opensMenu) {
    if (!cell)
        return;
    // An invalid QVariant removes the property, so role() falls back to ListItem and an earlier
    // mark on the cell is cleared.
    cell->setProperty(kRole, role == QAccessible::ListItem ? QVariant() : QVariant(int(role)));
    cell->setProperty(kOpensMenu, opensMenu ? QVariant(true) : QVariant());
}

QAccessible::Role CellAccessible::role() const {
    const QVariant role = widget()->property(kRole);
    return role.isValid() ? static_cast<QAccessible::Role>(role.toInt()) : QAccessible::ListItem;
}

QString CellAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name)
        return spokenText(widget());
    return QAccessibleWidget::text(t);
}

QAccessible::State CellAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.hasPopup = widget()->property(kOpensMenu).toBool();
    // A menu's entry or a button is pressed, not selected; a row and a page's tab are chosen.
    if (role() != QAccessible::ListItem && role() != QAccessible::PageTab)
        return state;
    state.selectable = true;
    if (const auto* cell = static_cast<const CollectionViewCell*>(widget()))
        state.selected = cell->isSelected();
    return state;
}

QStringList CellAccessible::actionNames() const {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void CellAccessible::doAction(const QString& actionName) {
    auto* cell = static_cast<CollectionViewCell*>(widget());
    // A disabled cell, or one under a modal window, takes no press from a reader, as it takes no tap.
    if (!cell->isEnabled() || held())
        return;
    // A cell waiting in the view's pool has item -1 and is not tapped.
    if (actionName == pressAction() && cell->collectionView() && cell->item() >= 0) {
        cell->collectionView()->tapItem(cell->item());
        return;
    }
    HeldWidgetAccessible::doAction(actionName);
}
