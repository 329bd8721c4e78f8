#include "platform/ui/FlowLayout.h"

#include "platform/ui/CollectionView.h"

#include <algorithm>

namespace {

// Sideways scrolling is laid out as vertical scrolling with x and y swapped.
QRectF flowSwapped(const QRectF& r) {
    return QRectF(r.y(), r.x(), r.height(), r.width());
}

QMarginsF flowSwapped(const QMarginsF& m) {
    return QMarginsF(m.top(), m.left(), m.bottom(), m.right());
}

} // namespace

void FlowLayout::prepareLayout() {
    frames_.clear();
    ends_.clear();
    CollectionView* view = collectionView();
    if (!view) {
        contentSize_ = QSizeF();
        return;
    }
    const bool sideways = scrollDirection_ == Qt::Horizontal;
    const QMarginsF inset = sideways ? flowSwapped(inset_) : inset_;
    const qint64 count = view->numberOfItems();
    const qreal width = sideways ? view->viewport()->height() : view->viewport()->width();
    frames_.reserve(count);
    ends_.reserve(count);
    qreal x = inset.left();
    qreal y = inset.top();
    qreal lineHeight = 0;
    qreal right = 0;
    qreal bottom = 0;
    for (qint64 i = 0; i < count; ++i) {
        const QSizeF size = sideways ? view->sizeForItem(i).transposed() : view->sizeForItem(i);
        // Sizes computed in single precision may overshoot the line by a fraction of a point.
        if (x > inset.left() && x + size.width() > width - inset.right() + 0.5) {
            x = inset.left();
            y += lineHeight + line_;
            lineHeight = 0;
        }
        const QRectF frame(QPointF(x, y), size);
        frames_.append(sideways ? flowSwapped(frame) : frame);
        x += size.width() + interitem_;
        lineHeight = std::max(lineHeight, size.height());
        right = std::max(right, x - interitem_);
        bottom = std::max(bottom, y + size.height());
        ends_.append(bottom);
    }
    // The same fraction of a point that a line may overshoot does not make the content scroll across.
    const qreal used = right + inset.right();
    const QSizeF content(used <= width + 0.5 ? width : used, count > 0 ? bottom + inset.bottom() : 0);
    contentSize_ = sideways ? content.transposed() : content;
}

QList<LayoutAttributes> FlowLayout::layoutAttributesForElementsInRect(const QRectF& rect) const {
    const bool sideways = scrollDirection_ == Qt::Horizontal;
    const QRectF along = sideways ? flowSwapped(rect) : rect;
    QList<LayoutAttributes> found;
    // The first item that can reach into the rect; items before it end before the rect starts.
    const auto first = std::upper_bound(ends_.cbegin(), ends_.cend(), along.top());
    for (auto at = first - ends_.cbegin(); at < frames_.size(); ++at) {
        const QRectF& frame = frames_.at(at);
        if ((sideways ? frame.left() : frame.top()) > along.bottom())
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
