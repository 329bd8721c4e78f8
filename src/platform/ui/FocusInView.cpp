#include "platform/ui/FocusInView.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace {

// The start of the shown span along one axis after the least scroll that shows the target whole, or
// that keeps the shown span inside the target with the caret in it when the target is the longer one.
int fittedStart(int start, int length, int target, int targetLength, int caret, int caretLength) {
    if (targetLength <= length) {
        if (target < start)
            return target;
        if (target + targetLength > start + length)
            return target + targetLength - length;
        return start;
    }
    int fitted = std::clamp(start, target, target + targetLength - length);
    if (caretLength > 0) {
        if (caret < fitted)
            fitted = caret;
        else if (caret + caretLength > fitted + length)
            fitted = caret + caretLength - length;
    }
    return fitted;
}

void bringIntoArea(QScrollArea* area, QWidget* widget) {
    QWidget* content = area->widget();
    if (!content || !content->isAncestorOf(widget))
        return;
    const QRect target(widget->mapTo(content, QPoint(0, 0)), widget->size());
    // A text field's caret, where it reports one of its own.
    QRect caret;
    const QRect micro = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (micro.isValid() && micro != widget->QWidget::inputMethodQuery(Qt::ImCursorRectangle).toRect())
        caret = QRect(widget->mapTo(content, micro.topLeft()), micro.size()).intersected(target);
    const QSize room = area->viewport()->size();
    QScrollBar* across = area->horizontalScrollBar();
    QScrollBar* down = area->verticalScrollBar();
    across->setValue(
        fittedStart(across->value(), room.width(), target.x(), target.width(), caret.x(), caret.width()));
    down->setValue(
        fittedStart(down->value(), room.height(), target.y(), target.height(), caret.y(), caret.height()));
}

} // namespace

FocusInView::FocusInView(QScrollArea* area) : QObject(area), area_(area) {
    area->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
}

void FocusInView::keep(QScrollArea* area) {
    if (area && !area->findChild<FocusInView*>(QString(), Qt::FindDirectChildrenOnly))
        new FocusInView(area);
}

void FocusInView::bringIntoView(QWidget* widget) {
    for (QWidget* holder = widget ? widget->parentWidget() : nullptr; holder; holder = holder->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(holder))
            bringIntoArea(area, widget);
}

void FocusInView::follow(QWidget* now) {
    // A press of the pointer already shows what it lands on; scrolling under it would move the target.
    if (!now || !area_->widget() || !area_->widget()->isAncestorOf(now) ||
        QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    bringIntoView(now);
}

void FocusInView::followLater() {
    // After the area's own handlers have laid the content out for the new size.
    QMetaObject::invokeMethod(
        this,
        [this] {
            QWidget* focus = QApplication::focusWidget();
            if (focus && area_->widget() && area_->widget()->isAncestorOf(focus))
                bringIntoView(focus);
        },
        Qt::QueuedConnection);
}

bool FocusInView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        followLater();
    return QObject::eventFilter(watched, event);
}
