#pragma once

#include <QGraphicsObject>
#include <QPointer>

#include <QChart>
#include <QPieSeries>

// The shading over a pie that Qt Charts has no fill for: a radial gradient from clear at the centre to
// black at 0.3 near the rim and 0.7 at it. It follows the pie when the chart is laid out again.
class PieOverlayItem : public QGraphicsObject {
    Q_OBJECT
public:
    PieOverlayItem(QChart* chart, QPieSeries* pie);

    // The pie's circle in chart coordinates.
    QRectF pieRect() const;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void follow();

    QPointer<QChart> chart_;
    QPointer<QPieSeries> pie_;
    QRectF rect_;
};
