/*
 * Draws solid strips along chosen edges of a view by laying a click-through child widget over it.
 * addBorders finds or makes that child, stores the edges, width and colour, and asks for a
 * repaint. An event filter on the view then resizes the child with it and raises it when another
 * child is added.
 */
#include "platform/ui/ViewBorder.h"

#include <QEvent>
#include <QPainter>

ViewBorder::ViewBorder(QWidget* view) : QWidget(view) {
    setObjectName(QStringLiteral("viewBorder"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // Later sizes come through the event filter, so the starting one is taken here.
    setGeometry(view->rect());
    view->installEventFilter(this);
}

ViewBorder* ViewBorder::addBorders(QWidget* view, Qt::Edges edges, double width, const QColor& color) {
    if (!view)
        return nullptr;
    ViewBorder* border = of(view);
    if (!border)
        border = new ViewBorder(view);
    border->edges_ = edges;
    border->width_ = width;
    border->color_ = color;
    border->raise();
    border->show();
    border->update();
    return border;
}

ViewBorder* ViewBorder::of(const QWidget* view) {
    // Direct children only, so the border of a nested view is not taken for this view's own.
    return view ? view->findChild<ViewBorder*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool ViewBorder::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        // Views added later still sit under the border.
        else if (event->type() == QEvent::ChildAdded)
            raise();
    }
    return QWidget::eventFilter(watched, event);
}

void ViewBorder::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    const QRectF r = rect();
    const double w = width_;
    if (edges_ & Qt::TopEdge)
        painter.fillRect(QRectF(0, 0, r.width(), w), color_);
    // In a view 40 high, a width of 2 fills from 38 to 40.
    if (edges_ & Qt::BottomEdge)
        painter.fillRect(QRectF(0, r.height() - w, r.width(), w), color_);
    if (edges_ & Qt::LeftEdge)
        painter.fillRect(QRectF(0, 0, w, r.height()), color_);
    if (edges_ & Qt::RightEdge)
        painter.fillRect(QRectF(r.width() - w, 0, w, r.height()), color_);
}
