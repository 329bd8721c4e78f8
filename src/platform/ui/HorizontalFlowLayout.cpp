/*
 * Stacks items down columns, adds columns to the right, and answers queries by rect or index from
 * the stored frames. prepareLayout fills frames_ and rights_ in step, one entry per item. The
 * queries only read them, so new sizes or a new viewport height show only after it runs again.
 */
#include "platform/ui/HorizontalFlowLayout.h"

#include "platform/ui/CollectionView.h"

#include <algorithm>

void HorizontalFlowLayout::prepareLayout() {
    frames_.clear();
    rights_.clear();
    CollectionView* view = collectionView();
    if (!view) {
        contentSize_ = QSizeF();
        return;
    }
    const qint64 count = view->numberOfItems();
    const qreal height = view->viewport()->height();
    frames_.reserve(count);
    rights_.reserve(count);
    qreal x = inset_.left();
    qreal y = inset_.top();
    qreal columnWidth = 0;
    qreal right = 0;
    qreal bottom = 0;
    for (qint64 i = 0; i < count; ++i) {
        const QSizeF size = view->sizeForItem(i);
        // Sizes computed in single precision may overshoot the column by a fraction of a point.
        if (y > inset_.top() && y + size.height() > height - inset_.bottom() + 0.5) {
            // An item at the top of a column never wraps, so one too tall leaves no empty column.
            // With height 100, no insets and spacing 10, items 45 high sit at 0 and 55, and the
            // third wraps.
            y = inset_.top();
            x += columnWidth + line_;
            columnWidth = 0;
        }
        frames_.append(QRectF(QPointF(x, y), size));
        y += size.height() + interitem_;
        columnWidth = std::max(columnWidth, size.width());
        bottom = std::max(bottom, y - interitem_);
        right = std::max(right, x + size.width());
        // The running maximum keeps rights_ sorted for the binary search: widths 80 then 40 in the
        // column at x 0 store 80 and 80.
        rights_.append(right);
    }
    const qreal used = bottom + inset_.bottom();
    contentSize_ = QSizeF(count > 0 ? right + inset_.right() : 0, used <= height + 0.5 ? height : used);
}

QList<LayoutAttributes> HorizontalFlowLayout::layoutAttributesForElementsInRect(const QRectF& rect) const {
    QList<LayoutAttributes> found;
    // The first item that can reach into the rect; items before it end left of the rect.
    const auto first = std::upper_bound(rights_.cbegin(), rights_.cend(), rect.left());
    for (auto at = first - rights_.cbegin(); at < frames_.size(); ++at) {
        const QRectF& frame = frames_.at(at);
        if (frame.left() > rect.right())
            break;
        if (frame.intersects(rect))
            found.append(LayoutAttributes{at, false, frame, 0});
    }
    return found;
}

LayoutAttributes HorizontalFlowLayout::layoutAttributesForItem(qint64 item) const {
    if (item < 0 || item >= frames_.size())
        return {};
    return LayoutAttributes{item, false, frames_.at(item), 0};
}
