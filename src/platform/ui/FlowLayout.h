#pragma once

#include "platform/ui/CollectionViewLayout.h"

#include <QMarginsF>
#include <QVector>

// Items in lines, left to right and top to bottom, each sized by the view's data source; one section
// with the given insets; lines are as tall as their tallest item. Scrolling sideways, the same with x
// and y swapped: columns, top to bottom and then left to right.
class FlowLayout : public CollectionViewLayout {
public:
    FlowLayout() = default;

    void setSectionInset(const QMarginsF& inset) { inset_ = inset; }
    QMarginsF sectionInset() const { return inset_; }
    void setMinimumInteritemSpacing(qreal spacing) { interitem_ = spacing; }
    void setMinimumLineSpacing(qreal spacing) { line_ = spacing; }

    void prepareLayout() override;
    QSizeF collectionViewContentSize() const override { return contentSize_; }
    QList<LayoutAttributes> layoutAttributesForElementsInRect(const QRectF& rect) const override;
    LayoutAttributes layoutAttributesForItem(qint64 item) const override;

protected:
    explicit FlowLayout(Qt::Orientation scrollDirection) : scrollDirection_(scrollDirection) {}

private:
    Qt::Orientation scrollDirection_ = Qt::Vertical;
    QMarginsF inset_;
    qreal interitem_ = 10;
    qreal line_ = 10;
    QVector<QRectF> frames_;
    // Largest far edge (bottom, or right when scrolling sideways) of the items up to each index, for a
    // binary search along the scroll direction.
    QVector<qreal> ends_;
    QSizeF contentSize_;
};

// A flow layout whose items can be lifted by a long press and dragged into a new order.
class ReorderableFlowLayout : public FlowLayout {
public:
    bool isReorderable() const override { return true; }
};
