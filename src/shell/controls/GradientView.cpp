#include "shell/controls/GradientView.h"

#include <QLinearGradient>
#include <QPainter>

GradientView::GradientView(QWidget* parent) : QWidget(parent) {}

void GradientView::setColors(const QList<QColor>& colors) {
    if (colors == colors_ || colors.size() < 2)
        return;
    colors_ = colors;
    update();
}

void GradientView::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (colors_.size() < 2)
        return;
    QLinearGradient gradient(0, 0, width(), 0);
    // Opaque stops: the gradient ignores the colours' alpha.
    const qsizetype last = colors_.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        QColor stop = colors_.at(i).toRgb();
        stop.setAlpha(255);
        gradient.setColorAt(static_cast<qreal>(i) / static_cast<qreal>(last), stop);
    }
    gradient.setSpread(QGradient::PadSpread);
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.fillRect(rect(), gradient);
}
