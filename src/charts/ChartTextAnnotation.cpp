/*
 * Draws one text, optionally over a rounded background, centred on a value point of a chart. The
 * constructor, each plot area change and each new displacement lead to place(), which maps the
 * anchor through the series and adds the pixel offset. Painting then works only in item
 * coordinates around 0,0.
 */
#include "charts/ChartTextAnnotation.h"

#include <QAbstractSeries>
#include <QChart>
#include <QFontMetricsF>
#include <QPainter>

ChartTextAnnotation::ChartTextAnnotation(QChart* chart, QAbstractSeries* series, QPointF anchor,
                                         const QString& text, const ChartTextStyle& style,
                                         const QBrush& background)
    : QGraphicsObject(chart), chart_(chart), series_(series), anchor_(anchor), text_(text), style_(style),
      background_(background) {
    setZValue(20);
    // Taps reach the bars and points underneath.
    setAcceptedMouseButtons(Qt::NoButton);
    if (chart)
        connect(chart, &QChart::plotAreaChanged, this, &ChartTextAnnotation::place);
    place();
}

void ChartTextAnnotation::setDisplacement(QPointF displacement) {
    displacement_ = displacement;
    place();
}

// Turns about the item's origin, which is the centre of the box, so the position need not be
// worked out again.
void ChartTextAnnotation::setTextRotation(double degrees) {
    setRotation(degrees);
}

// A text of 40 by 12 gives the box from (-23, -8), 46 wide and 16 high.
QRectF ChartTextAnnotation::boundingRect() const {
    const QFontMetricsF metrics(style_.font);
    const QRectF text = metrics.boundingRect(text_);
    // Centred on its position, with a little room for the background.
    return QRectF(-text.width() / 2 - 3, -text.height() / 2 - 2, text.width() + 6, text.height() + 4);
}

void ChartTextAnnotation::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    Q_UNUSED(option);
    Q_UNUSED(widget);
    const QRectF box = boundingRect();
    if (background_.style() != Qt::NoBrush) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(background_);
        painter->drawRoundedRect(box, 3, 3);
    }
    painter->setFont(style_.font);
    painter->setPen(style_.color);
    painter->drawText(box, Qt::AlignCenter, text_);
}

// The chart is the parent item, so its coordinates serve directly as the position.
void ChartTextAnnotation::place() {
    if (!chart_)
        return;
    const QPointF point = chart_->mapToPosition(anchor_, series_.data());
    setPos(point + displacement_);
}
