/*
 * Finds which item lies under a content point by asking the layout for the elements around it.
 */
#include "platform/ui/CollectionViewLayout.h"

qint64 CollectionViewLayout::itemAtPoint(const QPointF& point) const {
    const QRectF probe(point, QSizeF(1, 1));
    qint64 found = -1;
    int z = -1;
    for (const LayoutAttributes& attributes : layoutAttributesForElementsInRect(probe)) {
        if (attributes.header) {
            // A pinned header covers the rows under it.
            if (attributes.frame.contains(point) && attributes.zIndex > 0)
                return -1;
            continue;
        }
        // Strictly greater: of overlapping items with equal zIndex, the first listed wins.
        if (attributes.frame.contains(point) && attributes.zIndex > z) {
            found = attributes.item;
            z = attributes.zIndex;
        }
    }
    return found;
}
