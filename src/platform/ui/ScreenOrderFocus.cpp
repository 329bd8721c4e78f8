/*
 * Works out the order in which the keyboard should visit controls from where they stand, not from
 * when they were created, and moves the focus along it. There are two orderings: chain sorts the
 * controls of a scrolling viewport by cell and then by place, while screenOrder walks any widget
 * tree line by line and uses chain for the scrolling views it meets. The lists are computed anew
 * on each call, so they follow moved or hidden widgets. Only apply writes an order into Qt's own
 * tab chain.
 */
#include "platform/ui/ScreenOrderFocus.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QWidget>
#include <algorithm>

namespace {

bool takesTab(const QWidget* widget) {
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisible();
}

void collectInScreenOrder(QWidget* widget, QList<QWidget*>& stops) {
    if (!widget->isVisible() || widget->isWindow())
        return;
    // A scrolling view hands the keyboard on to its cells, in their own order.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
        const QList<QWidget*> cells = ScreenOrderFocus::chain(area->viewport());
        // With cells to visit, the view itself is no stop. An empty one falls through and can be a
        // stop like any other widget.
        if (!cells.isEmpty()) {
            stops.append(cells);
            return;
        }
    }
    // A widget with a focus proxy passes the focus on and never holds it, so a search for the
    // focused widget would not find it in the list.
    if (takesTab(widget) && !widget->focusProxy())
        stops.append(widget);
    QList<QWidget*> children;
    for (QObject* child : widget->children())
        if (auto* inside = qobject_cast<QWidget*>(child);
            inside && inside->isVisible() && !inside->isWindow())
            children.append(inside);
    // Lines from the top: a child whose middle lies within the line so far stands on it (a taller
    // button beside a field starts higher); each line left to right.
    std::stable_sort(children.begin(), children.end(),
                     [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    QList<QList<QWidget*>> lines;
    int lineBottom = 0;
    for (QWidget* child : std::as_const(children)) {
        const QRect frame = child->geometry();
        // A button at y 8, 26 high, ends at 33; a field at y 10, 20 high, has its middle at 19 and
        // joins that line. A child at y 40, 20 high, has its middle at 49 and starts a new one.
        if (lines.isEmpty() || frame.center().y() > lineBottom) {
            lines.append({child});
            lineBottom = frame.bottom();
        } else {
            lines.last().append(child);
            lineBottom = std::max(lineBottom, frame.bottom());
        }
    }
    for (QList<QWidget*>& line : lines) {
        std::stable_sort(line.begin(), line.end(),
                         [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        for (QWidget* child : std::as_const(line))
            collectInScreenOrder(child, stops);
    }
}

} // namespace

// Climbs to the viewport's direct child that contains the widget, which may be the widget itself.
// The result is null when the widget does not lie inside the viewport.
QWidget* ScreenOrderFocus::cellOf(QWidget* widget, QWidget* viewport) {
    QWidget* cell = widget;
    while (cell && cell->parentWidget() != viewport)
        cell = cell->parentWidget();
    return cell;
}

bool ScreenOrderFocus::atEdge(QWidget* widget, QWidget* viewport, bool forward) {
    const QList<QWidget*> stops = chain(viewport);
    return !stops.isEmpty() && (forward ? stops.last() : stops.first()) == widget;
}

bool ScreenOrderFocus::focusInto(QWidget* cell, QWidget* viewport, bool forward) {
    QList<QWidget*> inCell;
    // The chain keeps its order here, so going forward enters the cell at its first control and
    // going backwards at its last. A cell without any returns false and leaves the focus alone.
    for (QWidget* stop : chain(viewport))
        if (stop == cell || cell->isAncestorOf(stop))
            inCell.append(stop);
    if (inCell.isEmpty())
        return false;
    (forward ? inCell.first() : inCell.last())
        ->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

QList<QWidget*> ScreenOrderFocus::chain(QWidget* viewport) {
    struct Stop {
        QWidget* widget;
        QPoint cell;
        QPoint own;
    };
    QList<Stop> stops;
    for (QWidget* widget : viewport->findChildren<QWidget*>()) {
        if (!takesTab(widget) || widget->isWindow())
            continue;
        const QWidget* cell = ScreenOrderFocus::cellOf(widget, viewport);
        if (!cell || !cell->isVisible())
            continue;
        // Controls may be nested at different depths, so their places are mapped to the viewport
        // to be comparable.
        stops.append({widget, cell->pos(), widget->mapTo(viewport, QPoint(0, 0))});
    }
    // Cells by line, then left to right; inside a cell the same way (the cell itself comes first).
    const auto before = [](const QPoint& a, const QPoint& b) {
        return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
    };
    std::stable_sort(stops.begin(), stops.end(), [&](const Stop& a, const Stop& b) {
        if (a.cell != b.cell)
            return before(a.cell, b.cell);
        return before(a.own, b.own);
    });
    QList<QWidget*> widgets;
    widgets.reserve(stops.size());
    for (const Stop& stop : std::as_const(stops))
        widgets.append(stop.widget);
    return widgets;
}

// Links anchor to first stop, first to second and so on; each pair builds on the one before. The
// result is a snapshot, to be applied again when cells move or are replaced.
void ScreenOrderFocus::apply(QWidget* anchor, QWidget* viewport) {
    if (!anchor || anchor->focusPolicy() == Qt::NoFocus)
        return;
    QWidget* previous = anchor;
    for (QWidget* widget : chain(viewport)) {
        QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

bool ScreenOrderFocus::passOn(QWidget* view, QWidget* viewport, bool forward) {
    const QList<QWidget*> stops = chain(viewport);
    if (stops.isEmpty())
        return false;
    if (forward) {
        stops.first()->setFocus(Qt::TabFocusReason);
        return true;
    }
    // Backwards past the view to whatever stands before it.
    for (QWidget* widget = view->previousInFocusChain(); widget && widget != view;
         widget = widget->previousInFocusChain()) {
        if (takesTab(widget) && !view->isAncestorOf(widget) && widget->window() == view->window()) {
            widget->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

QList<QWidget*> ScreenOrderFocus::screenOrder(QWidget* root) {
    QList<QWidget*> stops;
    if (root)
        collectInScreenOrder(root, stops);
    return stops;
}

bool ScreenOrderFocus::moveInScreenOrder(QWidget* root, bool forward) {
    const QList<QWidget*> stops = screenOrder(root);
    const qsizetype at = stops.indexOf(QApplication::focusWidget());
    if (at < 0)
        return false;
    const qsizetype count = stops.size();
    // Adding count - 1 steps back without going negative: of 4 stops, backwards from 0 gives 3,
    // and forward from 3 gives 4 % 4 = 0.
    stops.at((at + (forward ? 1 : count - 1)) % count)
        ->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
