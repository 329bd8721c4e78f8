/*
 * Covers a view with a spinner that a timer turns while it is shown. An event filter on the view
 * keeps the overlay at the view's size and above children added later. Showing starts the timer
 * and hiding stops it, so no ticks run behind a hidden overlay.
 */
#include "platform/ui/ProgressOverlay.h"

#include "platform/ui/BusyIndicatorAccessible.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

ProgressOverlay::ProgressOverlay(QWidget* view) : QWidget(view), spin_(new QTimer(this)) {
    BusyIndicatorAccessible::install();
    setObjectName(QStringLiteral("progressOverlay"));
    setAccessibleName(tr("Loading"));
    setAttribute(Qt::WA_NoSystemBackground);
    if (view) {
        setGeometry(view->rect());
        view->installEventFilter(this);
    }
    spin_->setInterval(80);
    connect(spin_, &QTimer::timeout, this, [this] {
        step_ = (step_ + 1) % 12;
        update();
    });
    hide();
}

ProgressOverlay* ProgressOverlay::showHUDAddedTo(QWidget* view, bool animated) {
    // Each call makes a new overlay owned by the view; hideAnimated only hides it and does not
    // delete it.
    auto* overlay = new ProgressOverlay(view);
    overlay->showAnimated(animated);
    return overlay;
}

void ProgressOverlay::showAnimated(bool animated) {
    Q_UNUSED(animated);
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    raise();
    show();
    spin_->start();
}

void ProgressOverlay::hideAnimated(bool animated) {
    Q_UNUSED(animated);
    spin_->stop();
    hide();
}

// The raise waits for the event loop because ChildAdded arrives while the new child may still be
// under construction.
bool ProgressOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    else if (watched == parentWidget() && event->type() == QEvent::ChildAdded && isVisible())
        QTimer::singleShot(0, this, [this] { raise(); });
    return QWidget::eventFilter(watched, event);
}

void ProgressOverlay::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), bezelColor_);
    const QPointF centre = QRectF(rect()).center();
    for (int i = 0; i < 12; ++i) {
        QColor color = contentColor_;
        color.setAlphaF(0.15 + 0.85 * ((i + 12 - step_) % 12) / 11.0);
        painter.save();
        painter.translate(centre);
        painter.rotate(i * 30.0);
        painter.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -10), QPointF(0, -18));
        painter.restore();
    }
}
