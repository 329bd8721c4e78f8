#include "platform/ui/FlowLayout.h"

#include "platform/ui/CollectionView.h"

#include <algorithm>

void FlowLayout::prepareLayout() {
    frames_.clear();
    bottoms_.clear();
    CollectionView* view = collectionView();
    if (!view) {
        contentSize_ = QSizeF();
        return;
    }
    const qint64 count = view->numberOfItems();
    const qreal width = view->viewport()->width();
    frames_.reserve(count);
    bottoms_.reserve(count);
    qreal x = inset_.left();
    qreal y = inset_.top();
    qreal lineHeight = 0;
    qreal right = 0;
    qreal bottom = 0;
    for (qint64 i = 0; i < count; ++i) {
        const QSizeF size = view->sizeForItem(i);
        // Sizes computed in single precision may overshoot the line by a fraction of a point.
        if (x > inset_.left() && x + size.width() > width - inset_.right() + 0.5) {
            x = inset_.left();
            y += lineHeight + line_;
            lineHeight = 0;
        }
        frames_.append(QRectF(QPointF(x, y), size));
        x += size.width() + interitem_;
        lineHeight = std::max(lineHeight, size.height());
        right = std::max(right, x - interitem_);
        bottom = std::max(bottom, y + size.height());
        bottoms_.append(bottom);
    }
    // The same fraction of a point that a line may overshoot does not make the content scroll sideways.
    const qreal used = right + inset_.right();
    contentSize_ = QSizeF(used <= width + 0.5 ? width : used, count > 0 ? bottom + inset_.bottom() : 0);
}

QList<LayoutAttributes> FlowLayout::layoutAttributesForElementsInRect(const QRectF& rect) const {
    QList<LayoutAttributes> found;
    // The first item that can reach into the rect; items above it end before the rect starts.
    const auto first = std::upper_bound(bottoms_.cbegin(), bottoms_.cend(), rect.top());
    for (auto at = first - bottoms_.cbegin(); at < frames_.size(); ++at) {
        const QRectF& frame = frames_.at(at);
        if (frame.top() > rect.bottom())
            break;
        if (frame.intersects(rect))
            found.append(LayoutAttributes{at, false, frame, 0});
    }
    return found;
}

LayoutAttributes FlowLayout::layoutAttributesForItem(qint64 item) const {
    if (item < 0 || item >= frames_.size())
        return {};
    return LayoutAttributes{item, false, frames_.at(item), 0};
}
