#pragma once

#include "charts/ChartTextStyle.h"

#include <QBrush>
#include <QGraphicsObject>
#include <QPointer>

#include <QAbstractSeries>
#include <QChart>

// A text drawn at a point of a chart's plot space (data labels of bars and points, tap annotations),
// which Qt Charts cannot label one by one. It follows the plot area when the chart is laid out again.
class ChartTextAnnotation : public QGraphicsObject {
    Q_OBJECT
public:
    // anchor in the series' values; displacement in pixels (up is negative y); angle in degrees.
    ChartTextAnnotation(QChart* chart, QAbstractSeries* series, QPointF anchor, const QString& text,
                        const ChartTextStyle& style, const QBrush& background = Qt::NoBrush);

    QString text() const { return text_; }
    QPointF anchor() const { return anchor_; }
    void setDisplacement(QPointF displacement);
    void setTextRotation(double degrees);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void place();

    QPointer<QChart> chart_;
    QPointer<QAbstractSeries> series_;
    QPointF anchor_;
    QString text_;
    ChartTextStyle style_;
    QBrush background_;
    QPointF displacement_;
};
