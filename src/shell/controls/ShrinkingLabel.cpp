/*
 * Draws text in a font reduced until it fits, and shortens with an ellipsis what is still too wide
 * at the minimum. The size is worked out again at each paint, so a new text or width needs no
 * stored state.
 */
#include "shell/controls/ShrinkingLabel.h"

#include <QFontMetricsF>
#include <QPainter>

ShrinkingLabel::ShrinkingLabel(QWidget* parent) : QLabel(parent) {}

void ShrinkingLabel::setAdjustsFontSizeToFitWidth(bool adjusts) {
    adjusts_ = adjusts;
    update();
}

void ShrinkingLabel::setMinimumFontSize(int size) {
    minimumFontSize_ = size;
    update();
}

QFont ShrinkingLabel::fittedFont() const {
    QFont fitted = font();
    if (!adjusts_ || text().isEmpty())
        return fitted;
    const qreal width = contentsRect().width();
    // A font set in points has no pixel size, so its line height serves as the starting size.
    int size = fitted.pixelSize() > 0 ? fitted.pixelSize() : qRound(QFontMetricsF(fitted).height());
    // A minimum of 0 becomes 1, as a pixel size must be positive.
    const int floor = qMax(1, minimumFontSize_);
    while (size > floor && QFontMetricsF(fitted).horizontalAdvance(text()) > width) {
        --size;
        fitted.setPixelSize(size);
    }
    return fitted;
}

void ShrinkingLabel::paintEvent(QPaintEvent* event) {
    if (!adjusts_ || textFormat() == Qt::RichText) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    if (autoFillBackground())
        painter.fillRect(rect(), palette().brush(backgroundRole()));
    painter.setFont(fittedFont());
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect();
    // The painter's metrics are those of the fitted font, not of the label's own.
    painter.drawText(area, int(alignment()),
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
}
