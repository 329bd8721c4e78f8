#pragma once

#include <QChart>
#include <QChartView>
#include <QGraphicsItem>
#include <QPieSeries>
#include <QPieSlice>
#include <QTest>
#include <cmath>
#include <numbers>

// A person's press on the middle of a pie slice, at 60% of the radius.
inline bool pressSlice(QChartView* view, QPieSeries* pie, int index) {
    if (!view || !pie || index < 0 || index >= pie->count())
        return false;
    QChart* chart = view->chart();
    const QRectF area = chart->plotArea();
    const double radius = std::min(area.width(), area.height()) * pie->pieSize() / 2;
    const QPointF centre(area.left() + area.width() * pie->horizontalPosition(),
                         area.top() + area.height() * pie->verticalPosition());
    const QPieSlice* slice = pie->slices().at(index);
    // Qt's angles are degrees clockwise from 12 o'clock.
    const double angle = (slice->startAngle() + slice->angleSpan() / 2) * std::numbers::pi / 180;
    const QPointF inChart = centre + QPointF(std::sin(angle), -std::cos(angle)) * radius * 0.6;
    const QPoint inView = view->mapFromScene(chart->mapToScene(inChart));
    // The slices grow in when the chart is drawn animated: a person taps what is there.
    const bool reached = QTest::qWaitFor(
        [&] {
            for (const QGraphicsItem* item : view->items(inView))
                if (item->parentItem() && item->parentItem()->parentItem() == chart)
                    return true;
            return false;
        },
        5000);
    if (!reached)
        return false;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::KeyboardModifiers(), inView);
    return true;
}
