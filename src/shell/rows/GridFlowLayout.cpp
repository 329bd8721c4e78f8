/*
 * Stacks equal-sized rows below a header row and answers which of them a given rectangle shows.
 * prepareLayout computes the rectangles from the view's item count and the row view's size, and
 * the queries then read that cache, so it has to run first. The header's position is not cached:
 * it is worked out from the scroll offset on each query.
 */
#include "shell/rows/GridFlowLayout.h"

#include "platform/ui/CollectionView.h"
#include "shell/rows/RowViewContoller.h"

#include <algorithm>

void GridFlowLayout::prepareLayout() {
    const CollectionView* view = collectionView();
    const qint64 count = view ? view->numberOfItems() : 0;
    const QSizeF size = rowView_ ? rowView_->getRowSize() : QSizeF();
    // A scroll re-runs this; the rectangles only change with the count or the row size.
    if (count == rowRects.size() && size == rowSize_)
        return;
    rowSize_ = size;
    const float w = static_cast<float>(size.width());
    const float h = static_cast<float>(size.height());
    rowRects.resize(count);
    float y = h; // row 0 of the content is the header's
    for (qint64 i = 0; i < count; ++i) {
        rowRects[i] = QRectF(0, y, w, h);
        y += h;
    }
    contentSize = QSizeF(w, static_cast<double>(h) * static_cast<double>(count + 1));
}

bool GridFlowLayout::shouldInvalidateLayoutForBoundsChange(const QRectF& newBounds) const {
    Q_UNUSED(newBounds);
    // The pinned header depends on the offset, so each scroll has to ask for the attributes again.
    return true;
}

LayoutAttributes GridFlowLayout::layoutAttributesForItem(qint64 item) const {
    if (item < 0 || item >= rowRects.size())
        return {};
    return LayoutAttributes{item, false, rowRects.at(item), 0};
}

LayoutAttributes GridFlowLayout::layoutAttributesForHeader() const {
    return LayoutAttributes{0, true, QRectF(QPointF(0, 0), rowSize_), 0};
}

QList<LayoutAttributes> GridFlowLayout::layoutAttributesForElementsInRect(const QRectF& rect) const {
    QList<LayoutAttributes> found;
    LayoutAttributes header = layoutAttributesForHeader();
    if (!rowRects.isEmpty()) {
        const CollectionView* view = collectionView();
        const qreal offset = view ? view->contentOffset().y() : 0;
        const qreal height = header.frame.height();
        // The header follows the offset between its own place and the last row. With three rows of
        // 30, lowest is 0 and highest 90: offset 45 puts it at 45, offset -20 at 0.
        const qreal lowest = rowRects.first().top() - height;
        const qreal highest = rowRects.last().bottom() - height;
        header.frame.moveTop(std::min(std::max(offset, lowest), highest));
        // Rows have zIndex 0, so the header covers those scrolling beneath it.
        header.zIndex = 1024;
    }
    found.append(header);
    // Rows are sorted by y: start at the first whose bottom lies below the rect's top.
    const auto first = std::upper_bound(rowRects.cbegin(), rowRects.cend(), rect.top(),
                                        [](qreal top, const QRectF& row) { return top < row.bottom(); });
    for (auto it = first; it != rowRects.cend() && it->top() < rect.bottom(); ++it) {
        if (it->intersects(rect))
            found.append(LayoutAttributes{it - rowRects.cbegin(), false, *it, 0});
    }
    return found;
}
