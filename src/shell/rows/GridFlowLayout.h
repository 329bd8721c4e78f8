#pragma once

#include "platform/ui/CollectionViewLayout.h"

#include <QVector>

class RowViewContoller;

// Rows of one size under a header row that stays pinned at the top while the rows scroll.
class GridFlowLayout : public CollectionViewLayout {
public:
    explicit GridFlowLayout(RowViewContoller* rowView) : rowView_(rowView) {}

    QVector<QRectF> rowRects;
    QSizeF contentSize;

    void prepareLayout() override;
    QSizeF collectionViewContentSize() const override { return contentSize; }
    bool shouldInvalidateLayoutForBoundsChange(const QRectF& newBounds) const override;
    QList<LayoutAttributes> layoutAttributesForElementsInRect(const QRectF& rect) const override;
    LayoutAttributes layoutAttributesForItem(qint64 item) const override;
    LayoutAttributes layoutAttributesForHeader() const;

private:
    RowViewContoller* rowView_;
    QSizeF rowSize_;
};
