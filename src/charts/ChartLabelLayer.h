#pragma once

#include "charts/ChartTextAnnotation.h"

#include <QList>
#include <QPointer>

// The data labels a chart draws itself, dropped and made again whenever the chart reloads.
class ChartLabelLayer {
public:
    ChartTextAnnotation* add(QChart* chart, QAbstractSeries* series, QPointF anchor, const QString& text,
                             const ChartTextStyle& style, const QBrush& background = Qt::NoBrush);
    void clear();
    // The texts shown, in the order they were added.
    QStringList texts() const;

private:
    QList<QPointer<ChartTextAnnotation>> labels_;
};
