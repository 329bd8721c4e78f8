#pragma once

#include "platform/ui/CollectionViewLayout.h"

#include <QMarginsF>
#include <QVector>

// Items in columns, top to bottom and then left to right, each sized by the view's data source; the
// content scrolls sideways. A strip as tall as its items is one row of items.
class HorizontalFlowLayout : public CollectionViewLayout {
public:
    void setSectionInset(const QMarginsF& inset) { inset_ = inset; }
    QMarginsF sectionInset() const { return inset_; }
    void setMinimumInteritemSpacing(qreal spacing) { interitem_ = spacing; }
    void setMinimumLineSpacing(qreal spacing) { line_ = spacing; }

    void prepareLayout() override;
    QSizeF collectionViewContentSize() const override { return contentSize_; }
    QList<LayoutAttributes> layoutAttributesForElementsInRect(const QRectF& rect) const override;
    LayoutAttributes layoutAttributesForItem(qint64 item) const override;

private:
    QMarginsF inset_;
    qreal interitem_ = 10;
    qreal line_ = 10;
    QVector<QRectF> frames_;
    // Largest right edge of the items up to each index, for a binary search by x.
    QVector<qreal> rights_;
    QSizeF contentSize_;
};
