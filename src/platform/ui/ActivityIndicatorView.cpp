/*
 * Draws a wheel of twelve spokes that turns while a timer runs. Each tick moves step_ on and asks
 * for a repaint, and the painting works out the opacity of each spoke from step_ alone. Starting
 * and stopping also show and hide the widget, and step_ is kept in between, so the wheel goes on
 * from where it stood.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include "platform/ui/BusyIndicatorAccessible.h"

#include <QPainter>
#include <QTimer>
#include <QtMath>

namespace {
constexpr int kSpokes = 12;
}

ActivityIndicatorView::ActivityIndicatorView(Style style, QWidget* parent)
    : QWidget(parent), style_(style), timer_(new QTimer(this)) {
    BusyIndicatorAccessible::install();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(tr("In progress"));
    timer_->setInterval(80);
    connect(timer_, &QTimer::timeout, this, [this] {
        step_ = (step_ + 1) % kSpokes;
        update();
    });
    hide();
}

void ActivityIndicatorView::startAnimating() {
    timer_->start();
    show();
}

void ActivityIndicatorView::stopAnimating() {
    timer_->stop();
    hide();
}

bool ActivityIndicatorView::isAnimating() const {
    return timer_->isActive();
}

QSize ActivityIndicatorView::sizeHint() const {
    return style_ == Style::WhiteLarge ? QSize(37, 37) : QSize(20, 20);
}

void ActivityIndicatorView::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor base = style_ == Style::Gray ? QColor(128, 128, 128) : QColor(Qt::white);
    const double radius = qMin(width(), height()) / 2.0;
    const double penWidth = qMax(2.0, radius / 4.5);
    painter.translate(width() / 2.0, height() / 2.0);
    for (int i = 0; i < kSpokes; ++i) {
        QColor color = base;
        // The spoke at step_ is faintest and the one before it brightest: with step_ at 3, spoke 3
        // gives 0 and alpha 0.25, spoke 2 gives 11 and alpha 1. Adding kSpokes keeps the left side
        // of % from going negative.
        color.setAlphaF(0.25 + 0.75 * ((i + kSpokes - step_) % kSpokes) / double(kSpokes - 1));
        painter.setPen(QPen(color, penWidth, Qt::SolidLine, Qt::RoundCap));
        const double angle = 2.0 * M_PI * i / kSpokes;
        // The outer end stops half a pen width short, so that the round cap stays within the
        // radius.
        painter.drawLine(
            QPointF(qCos(angle) * radius * 0.5, qSin(angle) * radius * 0.5),
            QPointF(qCos(angle) * (radius - penWidth / 2), qSin(angle) * (radius - penWidth / 2)));
    }
}
