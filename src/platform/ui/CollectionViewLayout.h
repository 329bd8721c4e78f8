#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

class CollectionView;

// Where one item, or the section header, goes in the content.
struct LayoutAttributes {
    qint64 item = -1;
    bool header = false;
    QRectF frame;
    int zIndex = 0;
};

// Computes the frames of a collection view's items; the view asks only for what intersects its viewport.
class CollectionViewLayout {
public:
    virtual ~CollectionViewLayout() = default;

    CollectionView* collectionView() const { return collectionView_; }
    void setCollectionView(CollectionView* view) { collectionView_ = view; }

    // Called after a reload, a resize or an invalidation, before the view asks for attributes.
    virtual void prepareLayout() = 0;
    virtual QSizeF collectionViewContentSize() const = 0;
    // Ordered: the header first, then items by index.
    virtual QList<LayoutAttributes> layoutAttributesForElementsInRect(const QRectF& rect) const = 0;
    virtual LayoutAttributes layoutAttributesForItem(qint64 item) const = 0;
    // True when a scroll must re-run prepareLayout.
    virtual bool shouldInvalidateLayoutForBoundsChange(const QRectF& newBounds) const {
        (void)newBounds;
        return false;
    }
    // Long-press drags reorder the items.
    virtual bool isReorderable() const { return false; }

    // The item under a content point, or -1.
    qint64 itemAtPoint(const QPointF& point) const;

private:
    CollectionView* collectionView_ = nullptr;
};
