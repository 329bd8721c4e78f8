/*
 * Keeps track of the annotations it creates so that they can be removed together. The QPointer
 * entries turn null when an annotation is destroyed elsewhere, which lets clear and texts work on
 * a list with gaps.
 */
#include "charts/ChartLabelLayer.h"

ChartTextAnnotation* ChartLabelLayer::add(QChart* chart, QAbstractSeries* series, QPointF anchor,
                                          const QString& text, const ChartTextStyle& style,
                                          const QBrush& background) {
    // Callers get null for a missing chart or an empty text, and nothing is recorded.
    if (!chart || text.isEmpty())
        return nullptr;
    auto* label = new ChartTextAnnotation(chart, series, anchor, text, style, background);
    labels_.append(label);
    return label;
}

void ChartLabelLayer::clear() {
    for (const QPointer<ChartTextAnnotation>& label : std::as_const(labels_))
        delete label.data();
    labels_.clear();
}

QStringList ChartLabelLayer::texts() const {
    QStringList list;
    for (const QPointer<ChartTextAnnotation>& label : labels_)
        if (label)
            list.append(label->text());
    return list;
}
