#pragma once

#include <QSizeF>

class CollectionView;
class CollectionViewCell;
class QWidget;

// What a collection view asks of its owner (data source and delegate in one); the optional calls are
// empty by default.
class CollectionViewDataSource {
public:
    enum class Swipe { Left, Right };

    virtual ~CollectionViewDataSource() = default;

    virtual qint64 numberOfItems(CollectionView* view) = 0;
    // Fills a dequeued cell for the item; the cell may have shown another item before. The cell has
    // its size on screen already: the item's size rounded to whole points.
    virtual void configureCell(CollectionView* view, CollectionViewCell* cell, qint64 item) = 0;
    virtual QSizeF sizeForItem(CollectionView* view, qint64 item) = 0;
    // The viewport's width changed (a resize, or a scroll bar that came or went): item sizes that follow
    // the width are stale. Every cell is filled again right after.
    virtual void viewportWidthChanged(CollectionView* view) { (void)view; }
    virtual void configureHeader(CollectionView* view, CollectionViewCell* header) {
        (void)view;
        (void)header;
    }
    virtual void didSelectItem(CollectionView* view, qint64 item) {
        (void)view;
        (void)item;
    }
    virtual void didDeselectItem(CollectionView* view, qint64 item) {
        (void)view;
        (void)item;
    }
    // Return or Enter on the item's cell: true when the owner acted on the item (an open dialog opens
    // the file); otherwise the cell is tapped, as Space taps it.
    virtual bool activateItem(CollectionView* view, qint64 item) {
        (void)view;
        (void)item;
        return false;
    }
    virtual void willMoveItem(CollectionView* view, qint64 from, qint64 to) {
        (void)view;
        (void)from;
        (void)to;
    }
    virtual void didMoveItem(CollectionView* view, qint64 from, qint64 to) {
        (void)view;
        (void)from;
        (void)to;
    }
    virtual void didSwipe(CollectionView* view, qint64 item, Swipe direction) {
        (void)view;
        (void)item;
        (void)direction;
    }
};
