#include "platform/ui/CollectionView.h"

#include "platform/ui/CellAccessible.h"
#include "platform/ui/CollectionViewAccessible.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewportAccessible.h"
#include "platform/ui/FlatScrollBarStyle.h"
#include "platform/ui/ScreenOrderFocus.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>
#include <QtMath>
#include <cmath>
#include <utility>

namespace {
constexpr qreal kTapSlop = 10;
constexpr qreal kSwipeDistance = 30;
constexpr int kLongPressMs = 500;
} // namespace

CollectionView::CollectionView(std::shared_ptr<CollectionViewLayout> layout, QWidget* parent)
    : QAbstractScrollArea(parent), layout_(std::move(layout)), longPress_(new QTimer(this)) {
    CellAccessible::install();
    CollectionViewAccessible::install();
    CollectionViewportAccessible::install();
    setObjectName(QStringLiteral("collectionView"));
    setAccessibleName(tr("Rows"));
    setFrameShape(QFrame::NoFrame);
    // Tab comes in and hands on to a cell; a click on no cell (the pinned header, the space past the
    // last row) leaves the keyboard where it was rather than on the view, where arrows only scroll.
    setFocusPolicy(Qt::TabFocus);
    if (layout_)
        layout_->setCollectionView(this);
    verticalScrollBar()->setSingleStep(30);
    horizontalScrollBar()->setSingleStep(30);
    verticalScrollBar()->setStyle(FlatScrollBarStyle::shared());
    horizontalScrollBar()->setStyle(FlatScrollBarStyle::shared());
    longPress_->setSingleShot(true);
    longPress_->setInterval(kLongPressMs);
    connect(longPress_, &QTimer::timeout, this, [this] {
        if (pressCell_ && !pressMoved_ && beginInteractiveMovement(pressCell_->item()))
            updateInteractiveMovement(contentPoint(pressPos_));
    });
    // Not the focus a window gives its first control as it comes up: that leaves the offset as set.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        lastFocus_ = now;
        keyboardMoved(now, old != nullptr);
    });
}

CollectionView::~CollectionView() {
    disconnect(focusWatch_);
    if (layout_ && layout_->collectionView() == this)
        layout_->setCollectionView(nullptr);
}

void CollectionView::setBackgroundBrush(const QBrush& brush) {
    viewport()->setAutoFillBackground(true);
    // A scroll area's viewport paints its base colour unless told otherwise.
    viewport()->setBackgroundRole(QPalette::Window);
    QPalette palette = viewport()->palette();
    palette.setBrush(QPalette::Window, brush);
    viewport()->setPalette(palette);
}

QSizeF CollectionView::sizeForItem(qint64 item) {
    return dataSource_ ? dataSource_->sizeForItem(this, item) : QSizeF();
}

void CollectionView::reloadData() {
    itemCount_ = dataSource_ ? std::max<qint64>(0, dataSource_->numberOfItems(this)) : 0;
    if (selected_ >= itemCount_)
        selected_ = -1;
    // A removed last row leaves the keyboard on the one before it.
    current_ = std::min(current_, itemCount_ - 1);
    cancelInteractiveMovement();
    needsPrepare_ = true;
    layoutCells(true);
}

void CollectionView::invalidateLayout() {
    needsPrepare_ = true;
    layoutCells(false);
}

QPointF CollectionView::contentOffset() const {
    return QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CollectionView::setContentOffset(const QPointF& offset) {
    horizontalScrollBar()->setValue(qRound(offset.x()));
    verticalScrollBar()->setValue(qRound(offset.y()));
}

QSizeF CollectionView::contentSize() const {
    return layout_ ? layout_->collectionViewContentSize() : QSizeF();
}

QRectF CollectionView::bounds() const {
    return QRectF(contentOffset(), QSizeF(viewport()->size()));
}

QList<CollectionViewCell*> CollectionView::visibleCells() const {
    return visible_.values();
}

void CollectionView::scrollToItem(qint64 item) {
    if (!layout_)
        return;
    const LayoutAttributes attributes = layout_->layoutAttributesForItem(item);
    if (attributes.item < 0)
        return;
    const QRectF shown = bounds();
    const int covered = pinnedHeaderHeight();
    if (attributes.frame.top() < shown.top() + covered)
        setContentOffset(QPointF(shown.left(), attributes.frame.top() - covered));
    else if (attributes.frame.bottom() > shown.bottom())
        setContentOffset(QPointF(shown.left(), attributes.frame.bottom() - shown.height()));
}

void CollectionView::selectItem(qint64 item) {
    if (item < 0 || item >= itemCount_)
        return;
    if (CollectionViewCell* old = visible_.value(selected_))
        old->setSelected(false);
    selected_ = item;
    if (CollectionViewCell* cell = visible_.value(item))
        cell->setSelected(true);
    updateTabStops();
    if (selectionTakesKeyboard_ && tapping_ == 0) {
        if (layingOut_)
            keyboardPending_ = item;
        else
            takeKeyboardFor(item);
    }
}

int CollectionView::pinnedHeaderHeight() const {
    return header_ && headerRegistered_ && !header_->isHidden()
               ? std::max(0, header_->geometry().bottom() + 1)
               : 0;
}

void CollectionView::takeKeyboardFor(qint64 item, bool fromAnywhere) {
    if (!isVisible() || !isEnabled() || item < 0 || item >= itemCount_)
        return;
    QWidget* focus = QApplication::focusWidget();
    // Another window has the keyboard (an alert over this one): a row given it from anywhere is where
    // the keyboard comes back to once this window is active again.
    const bool elsewhere = focus && focus->window() != window();
    if (elsewhere && !fromAnywhere)
        return;
    if (elsewhere)
        focus = window()->focusWidget();
    // Nothing has it: no control, or one the user no longer sees (a closed form's).
    const bool nowhere =
        !focus || (focus->window() == window() && (focus == window() || !focus->isVisible()));
    const bool here = focus && (focus == this || isAncestorOf(focus));
    if (!nowhere && !here && !fromAnywhere)
        return;
    scrollToItem(item);
    CollectionViewCell* cell = visible_.value(item);
    // The focus as it stands after the scroll: the cell that had it may have been reused for this item,
    // its focus passed on as it was hidden.
    QWidget* now = elsewhere ? window()->focusWidget() : QApplication::focusWidget();
    if (!cell || (now && cell->isAncestorOf(now)))
        return;
    // Its action, else its first control, else the cell itself (a Tab stop or not).
    QWidget* action = cell->rowAction();
    for (QWidget* stop : ScreenOrderFocus::chain(viewport())) {
        if (action)
            break;
        if (stop != cell && cell->isAncestorOf(stop))
            action = stop;
    }
    (action ? action : cell)->setFocus(Qt::OtherFocusReason);
}

void CollectionView::keyboardMoved(QWidget* now, bool moved) {
    if (!now || layingOut_ || !viewport()->isAncestorOf(now))
        return;
    auto* cell = qobject_cast<CollectionViewCell*>(ScreenOrderFocus::cellOf(now, viewport()));
    if (!cell || cell == header_ || cell->item() < 0)
        return;
    if (cell->item() != current_) {
        current_ = cell->item();
        updateTabStops();
    }
    if (moved)
        scrollToItem(cell->item());
}

void CollectionView::deselectItem(qint64 item) {
    if (item != selected_ || item < 0)
        return;
    if (CollectionViewCell* cell = visible_.value(item))
        cell->setSelected(false);
    selected_ = -1;
}

void CollectionView::tapItem(qint64 item) {
    if (item < 0 || item >= itemCount_)
        return;
    ++tapping_;
    const auto tapped = qScopeGuard([this] { --tapping_; });
    const qint64 previous = selected_;
    if (previous >= 0 && previous != item) {
        deselectItem(previous);
        if (dataSource_)
            dataSource_->didDeselectItem(this, previous);
    }
    selectItem(item);
    if (dataSource_)
        dataSource_->didSelectItem(this, item);
}

void CollectionView::swipeItem(qint64 item, CollectionViewDataSource::Swipe direction) {
    if (dataSource_ && item >= 0 && item < itemCount_)
        dataSource_->didSwipe(this, item, direction);
}

bool CollectionView::beginInteractiveMovement(qint64 item) {
    if (!layout_ || !layout_->isReorderable() || item < 0 || item >= itemCount_)
        return false;
    moving_ = item;
    movePoint_ = layout_->layoutAttributesForItem(item).frame.center();
    if (CollectionViewCell* cell = visible_.value(item))
        cell->raise();
    return true;
}

void CollectionView::updateInteractiveMovement(const QPointF& contentPoint) {
    if (moving_ < 0)
        return;
    movePoint_ = contentPoint;
    // The lifted cell follows the pointer until the drop.
    if (CollectionViewCell* cell = visible_.value(moving_)) {
        QRect frame = cell->geometry();
        frame.moveCenter((contentPoint - contentOffset()).toPoint());
        cell->setGeometry(frame);
    }
}

void CollectionView::endInteractiveMovement() {
    if (moving_ < 0)
        return;
    const qint64 from = moving_;
    moving_ = -1;
    qint64 to = layout_->itemAtPoint(movePoint_);
    if (to < 0) {
        // Dropped past the end (or in a gap): the nearest end of the list.
        to = movePoint_.y() >= layout_->layoutAttributesForItem(itemCount_ - 1).frame.top() ? itemCount_ - 1
                                                                                            : from;
    }
    if (to != from && dataSource_) {
        dataSource_->willMoveItem(this, from, to);
        dataSource_->didMoveItem(this, from, to);
    }
    reloadData();
}

void CollectionView::cancelInteractiveMovement() {
    if (moving_ < 0)
        return;
    moving_ = -1;
    layoutCells(false);
}

QPointF CollectionView::contentPoint(const QPointF& globalPos) const {
    return QPointF(viewport()->mapFromGlobal(globalPos.toPoint())) + contentOffset();
}

void CollectionView::cellPressed(CollectionViewCell* cell, const QPointF& globalPos) {
    pressCell_ = cell;
    pressPos_ = globalPos;
    pressMoved_ = false;
    if (layout_ && layout_->isReorderable() && cell->item() >= 0)
        longPress_->start();
}

void CollectionView::cellMoved(CollectionViewCell* cell, const QPointF& globalPos) {
    if (moving_ >= 0) {
        updateInteractiveMovement(contentPoint(globalPos));
        return;
    }
    if (cell == pressCell_ && QLineF(pressPos_, globalPos).length() > kTapSlop) {
        pressMoved_ = true;
        longPress_->stop();
    }
}

void CollectionView::cellReleased(CollectionViewCell* cell, const QPointF& globalPos) {
    longPress_->stop();
    if (moving_ >= 0) {
        updateInteractiveMovement(contentPoint(globalPos));
        endInteractiveMovement();
        return;
    }
    if (cell != pressCell_ || cell->item() < 0)
        return;
    const QPointF delta = globalPos - pressPos_;
    if (std::abs(delta.x()) > kSwipeDistance && std::abs(delta.x()) > 2 * std::abs(delta.y()))
        swipeItem(cell->item(), delta.x() < 0 ? CollectionViewDataSource::Swipe::Left
                                              : CollectionViewDataSource::Swipe::Right);
    else if (!pressMoved_) {
        // A row clicked where it shows below the pinned header comes out from under it.
        scrollToItem(cell->item());
        tapItem(cell->item());
    }
    pressCell_ = nullptr;
}

qint64 CollectionView::itemBeside(qint64 item, Qt::Key key) const {
    if (!layout_ || item < 0 || item >= itemCount_)
        return -1;
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        const qint64 next = item + (key == Qt::Key_Right ? 1 : -1);
        return next >= 0 && next < itemCount_ ? next : -1;
    }
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return -1;
    // The nearest line below (or above) and in it the item under (or over) this one, else the line's
    // closest end. Lines are short, so only a few items are looked at.
    const bool down = key == Qt::Key_Down;
    const QRectF from = layout_->layoutAttributesForItem(item).frame;
    qint64 best = -1;
    qreal lineEdge = 0;
    for (qint64 other = item + (down ? 1 : -1); other >= 0 && other < itemCount_; other += down ? 1 : -1) {
        const QRectF frame = layout_->layoutAttributesForItem(other).frame;
        const bool beyond = down ? frame.top() >= from.bottom() - 0.5 : frame.bottom() <= from.top() + 0.5;
        if (!beyond)
            continue;
        if (best < 0)
            lineEdge = down ? frame.top() : frame.bottom();
        else if (down ? frame.top() > lineEdge + 0.5 : frame.bottom() < lineEdge - 0.5)
            break;
        best = other;
        if (frame.left() <= from.center().x() && frame.right() >= from.center().x())
            return other;
    }
    return best;
}

bool CollectionView::cellKeyPressed(CollectionViewCell* cell, int key, Qt::KeyboardModifiers modifiers) {
    const qint64 item = cell->item();
    if (item < 0)
        return false;
    if ((modifiers & Qt::ShiftModifier) && (key == Qt::Key_Left || key == Qt::Key_Right) &&
        scrollSideways(static_cast<Qt::Key>(key)))
        return true;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (dataSource_ && dataSource_->activateItem(this, item))
            return true;
        tapItem(item);
        return true;
    case Qt::Key_Space:
        tapItem(item);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const qint64 next = itemBeside(item, static_cast<Qt::Key>(key));
        if (next >= 0)
            moveKeyboardTo(next);
        return true;
    }
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (const qint64 next = itemAPageAway(item, static_cast<Qt::Key>(key)); next != item)
            moveKeyboardTo(next);
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (const qint64 next = key == Qt::Key_Home ? 0 : itemCount_ - 1; next != item)
            moveKeyboardTo(next);
        return true;
    default:
        return false;
    }
}

void CollectionView::moveKeyboardTo(qint64 item) {
    scrollToItem(item);
    if (arrowKeysSelect_)
        tapItem(item);
    // A tap may have reloaded the cells: the one showing the item now takes the focus.
    if (CollectionViewCell* target = visible_.value(item))
        target->setFocus(Qt::OtherFocusReason);
}

qint64 CollectionView::itemAPageAway(qint64 item, Qt::Key key) const {
    if (!layout_ || item < 0 || item >= itemCount_)
        return item;
    // Line by line as the arrows go, so a tile keeps its column; the page is what the pinned header
    // leaves of the view.
    const Qt::Key arrow = key == Qt::Key_PageDown ? Qt::Key_Down : Qt::Key_Up;
    const qreal page = viewport()->height() - pinnedHeaderHeight();
    const QRectF from = layout_->layoutAttributesForItem(item).frame;
    qint64 reached = item;
    for (qint64 next = itemBeside(item, arrow); next >= 0; next = itemBeside(next, arrow)) {
        const QRectF frame = layout_->layoutAttributesForItem(next).frame;
        const QRectF both = from.united(frame);
        // At least one line, however small the view.
        if (both.height() > page && reached != item)
            break;
        reached = next;
    }
    return reached;
}

bool CollectionView::scrollSideways(Qt::Key key) {
    QScrollBar* bar = horizontalScrollBar();
    if (bar->maximum() <= 0)
        return false;
    // Two steps of overlap keep the column cut at the edge in sight on both sides of the scroll.
    const int step = std::max(bar->singleStep(), bar->pageStep() - 2 * bar->singleStep());
    bar->setValue(bar->value() + (key == Qt::Key_Right ? step : -step));
    return true;
}

void CollectionView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    // Kept for a row scrolled away, given back by the window as it comes up, or passed on by the layout
    // under way, which settles the keyboard itself.
    if (holding_ > 0 || layingOut_ || reason == Qt::ActiveWindowFocusReason ||
        reason == Qt::PopupFocusReason || reason == Qt::MouseFocusReason)
        return;
    const bool backwards = reason == Qt::BacktabFocusReason;
    // The view stands before its cells: Backtab from one of them goes on past it.
    if (backwards && lastFocus_ && viewport()->isAncestorOf(lastFocus_)) {
        ScreenOrderFocus::passOn(this, viewport(), false);
        return;
    }
    handOnKeyboard(backwards, reason);
}

bool CollectionView::handOnKeyboard(bool backwards, Qt::FocusReason reason) {
    if (current_ >= 0 && current_ < itemCount_) {
        // As a list does: back on the row the keyboard left, wherever the view was scrolled since.
        scrollToItem(current_);
        if (CollectionViewCell* cell = visible_.value(current_)) {
            cell->setFocus(reason);
            return true;
        }
    }
    const QList<QWidget*> stops = ScreenOrderFocus::chain(viewport());
    if (stops.isEmpty())
        return false;
    (backwards ? stops.last() : stops.first())->setFocus(reason);
    return true;
}

void CollectionView::setRowsShareOneTabStop(bool share) {
    oneTabStop_ = share;
    for (CollectionViewCell* cell : visible_.values() + pool_) {
        cell->setFocusPolicy(Qt::StrongFocus);
        for (QWidget* inside : cell->findChildren<QWidget*>())
            if (CollectionViewCell::isRowAction(inside))
                inside->setFocusPolicy(share ? Qt::ClickFocus : Qt::TabFocus);
    }
    updateTabStops();
    ScreenOrderFocus::apply(this, viewport());
}

bool CollectionView::focusBeforeView() {
    return ScreenOrderFocus::passOn(this, viewport(), false);
}

qint64 CollectionView::tabStopItem() const {
    if (current_ >= 0 && current_ < itemCount_)
        return visible_.contains(current_) ? current_ : -1;
    if (visible_.contains(selected_))
        return selected_;
    qint64 first = -1;
    for (auto it = visible_.cbegin(); it != visible_.cend(); ++it)
        if (first < 0 || it.key() < first)
            first = it.key();
    return first;
}

void CollectionView::updateTabStops() {
    if (!oneTabStop_ || layingOut_)
        return;
    const qint64 stop = tabStopItem();
    bool changed = false;
    for (auto it = visible_.cbegin(); it != visible_.cend(); ++it) {
        CollectionViewCell* cell = it.value();
        bool ownControls = false;
        for (QWidget* inside : cell->findChildren<QWidget*>()) {
            // The row stands for its action: arrows reach it, Return presses it, Tab passes it.
            if (CollectionViewCell::isRowAction(inside)) {
                if (inside->focusPolicy() != Qt::ClickFocus) {
                    inside->setFocusPolicy(Qt::ClickFocus);
                    changed = true;
                }
                continue;
            }
            if ((inside->focusPolicy() & Qt::TabFocus) && inside->isEnabled() && inside->isVisibleTo(cell))
                ownControls = true;
        }
        const Qt::FocusPolicy policy = it.key() == stop || ownControls ? Qt::StrongFocus : Qt::ClickFocus;
        if (cell->focusPolicy() != policy) {
            cell->setFocusPolicy(policy);
            changed = true;
        }
    }
    // A cell that became the stop takes its place in the Tab order, right after the view.
    if (changed)
        ScreenOrderFocus::apply(this, viewport());
}

void CollectionView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool acts = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    if ((acts || CollectionViewCell::isRowWalkKey(key)) && current_ >= 0 && current_ < itemCount_) {
        scrollToItem(current_);
        if (CollectionViewCell* cell = visible_.value(current_)) {
            cell->setFocus(Qt::OtherFocusReason);
            cellKeyPressed(cell, key, event->modifiers());
            event->accept();
            return;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void CollectionView::scrollContentsBy(int dx, int dy) {
    Q_UNUSED(dx);
    Q_UNUSED(dy);
    if (layout_ && layout_->shouldInvalidateLayoutForBoundsChange(bounds()))
        needsPrepare_ = true;
    layoutCells(false);
}

void CollectionView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    needsPrepare_ = true;
    layoutCells(false);
}

void CollectionView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    layoutCells(false);
}

void CollectionView::mouseMoveEvent(QMouseEvent* event) {
    if (moving_ >= 0)
        updateInteractiveMovement(contentPoint(event->globalPosition()));
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CollectionView::mouseReleaseEvent(QMouseEvent* event) {
    longPress_->stop();
    if (moving_ >= 0) {
        updateInteractiveMovement(contentPoint(event->globalPosition()));
        endInteractiveMovement();
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void CollectionView::prepare() {
    if (!needsPrepare_ || !layout_)
        return;
    needsPrepare_ = false;
    layout_->prepareLayout();
    updateScrollBars();
}

void CollectionView::updateScrollBars() {
    const QSizeF content = contentSize();
    const QSize port = viewport()->size();
    verticalScrollBar()->setPageStep(port.height());
    horizontalScrollBar()->setPageStep(port.width());
    // Sizes summed in single precision may overshoot by a fraction of a point; that never scrolls.
    verticalScrollBar()->setRange(0, std::max(0, qCeil(content.height() - 0.5) - port.height()));
    horizontalScrollBar()->setRange(0, std::max(0, qCeil(content.width() - 0.5) - port.width()));
}

CollectionViewCell* CollectionView::dequeueCell() {
    return pool_.isEmpty() ? makeCell() : pool_.takeLast();
}

CollectionViewCell* CollectionView::makeCell() {
    ++created_;
    return new CollectionViewCell(this, cellIdentifier_, viewport());
}

void CollectionView::prepareSpareCells(const QList<LayoutAttributes>& shown) {
    // A scroll can bring a line or two more on screen than the first screen held (a line cut at the
    // top, the header's place freed). Cells for the items just below are made and filled now and wait
    // in the pool, so that scrolling makes none.
    qreal tallest = 0;
    for (const LayoutAttributes& attributes : shown) {
        if (!attributes.header)
            tallest = std::max(tallest, attributes.frame.height());
    }
    if (tallest <= 0)
        return;
    const QRectF shownRect = bounds();
    const QRectF below(shownRect.left(), shownRect.bottom(), shownRect.width(), 2 * tallest);
    QList<qint64> coming;
    for (const LayoutAttributes& attributes : layout_->layoutAttributesForElementsInRect(below)) {
        if (!attributes.header && !visible_.contains(attributes.item))
            coming.append(attributes.item);
    }
    // Pooled cells were filled before and hold their views; only the cells the pool lacks are made.
    for (qsizetype i = pool_.size(); i < coming.size(); ++i) {
        CollectionViewCell* cell = makeCell();
        cell->setItem(coming.at(i));
        cell->setGeometry(layout_->layoutAttributesForItem(coming.at(i)).frame.toRect());
        if (dataSource_)
            dataSource_->configureCell(this, cell, coming.at(i));
        ++configured_;
        enqueueCell(cell);
    }
}

void CollectionView::enqueueCell(CollectionViewCell* cell) {
    cell->hide();
    cell->setItem(-1);
    cell->setSelected(false);
    pool_.append(cell);
}

void CollectionView::layoutCells(bool refill) {
    if (!layout_)
        return;
    if (layingOut_) {
        relayoutPending_ = true;
        refillPending_ = refillPending_ || refill;
        return;
    }
    layingOut_ = true;
    // New scroll ranges may show or hide a scroll bar, which narrows or widens the viewport; the items
    // are then laid out again for the new width. A few passes settle it.
    for (int pass = 0; pass < 4; ++pass) {
        relayoutPending_ = false;
        const int width = viewport()->width();
        if (width != laidOutWidth_) {
            laidOutWidth_ = width;
            if (dataSource_)
                dataSource_->viewportWidthChanged(this);
            needsPrepare_ = true;
            refill = true;
        }
        layoutPass(refill || refillPending_);
        refill = false;
        refillPending_ = false;
        if (!relayoutPending_ && viewport()->width() == laidOutWidth_)
            break;
    }
    layingOut_ = false;
    updateTabStops();
    ScreenOrderFocus::apply(this, viewport());
    // The keyboard came to the view while no item showed (a screen opening on it before its items came):
    // the first one that shows takes it.
    if (QApplication::focusWidget() == this && (current_ < 0 || current_ >= itemCount_))
        handOnKeyboard(false, Qt::OtherFocusReason);
    if (keyboardPending_ >= 0) {
        const qint64 pending = std::exchange(keyboardPending_, -1);
        if (pending == selected_)
            takeKeyboardFor(pending);
    }
    if (cellsRefilled_) {
        cellsRefilled_ = false;
        // Readers that keep the cells they read are told the list changed.
        QAccessibleEvent reordered(viewport(), QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&reordered);
    }
    emit cellsLaidOut();
}

void CollectionView::layoutPass(bool refill) {
    // The keyboard stays with the item, not with the cell that showed it; while another window holds it
    // (an alert), with the item it comes back to.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != window())
        focus = window()->focusWidget();
    // The view held it for the current item scrolled away; the item may come back with this pass.
    const bool heldForCurrent = focus == this && current_ >= 0;
    auto* focusedCell =
        focus ? qobject_cast<CollectionViewCell*>(ScreenOrderFocus::cellOf(focus, viewport())) : nullptr;
    const qint64 focusedItem = focusedCell ? focusedCell->item() : -1;
    prepare();
    const QPointF offset = contentOffset();
    const QList<LayoutAttributes> elements = layout_->layoutAttributesForElementsInRect(bounds());

    QHash<qint64, const LayoutAttributes*> wanted;
    wanted.reserve(elements.size());
    const LayoutAttributes* headerAttributes = nullptr;
    for (const LayoutAttributes& attributes : elements) {
        if (attributes.header)
            headerAttributes = &attributes;
        else
            wanted.insert(attributes.item, &attributes);
    }

    // Cells whose items left the screen (or all of them on a reload) are filled for the items coming in
    // where they stand, sparing a hide and a show of every subview; those left over wait in the pool.
    QList<CollectionViewCell*> leaving;
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (refill || !wanted.contains(it.key())) {
            leaving.append(it.value());
            it = visible_.erase(it);
        } else {
            ++it;
        }
    }
    for (const LayoutAttributes& attributes : elements) {
        if (attributes.header)
            continue;
        CollectionViewCell* cell = visible_.value(attributes.item);
        const QRect frame = attributes.frame.translated(-offset).toRect();
        if (!cell) {
            if (leaving.isEmpty()) {
                cell = dequeueCell();
            } else {
                cell = leaving.takeLast();
                cell->update();
            }
            cell->setItem(attributes.item);
            cell->setSelected(attributes.item == selected_);
            visible_.insert(attributes.item, cell);
            cellsRefilled_ = true;
            // Sized first: the data source fills it for the whole points it covers on screen.
            cell->setGeometry(frame);
            if (dataSource_)
                dataSource_->configureCell(this, cell, attributes.item);
            ++configured_;
        }
        if (attributes.item != moving_)
            cell->setGeometry(frame);
        cell->show();
    }
    for (CollectionViewCell* cell : std::as_const(leaving))
        enqueueCell(cell);
    if (refill)
        prepareSpareCells(elements);

    if (headerAttributes && headerRegistered_) {
        if (!header_) {
            header_ = new CollectionViewCell(this, HeaderReuseIdentifier, viewport());
            header_->setAccessibleName(tr("Column headers"));
            // Its titles may take the focus; the header itself is no item to stop at.
            header_->setFocusPolicy(Qt::NoFocus);
            refill = true;
        }
        header_->setGeometry(headerAttributes->frame.translated(-offset).toRect());
        if (refill && dataSource_)
            dataSource_->configureHeader(this, header_);
        header_->show();
        header_->raise();
    } else if (header_) {
        header_->hide();
    }
    if (CollectionViewCell* lifted = visible_.value(moving_))
        lifted->raise();
    if (focusedItem >= 0 && focusedCell->item() != focusedItem) {
        // Its row removed by a reload: the neighbour that took its place, or the new last row.
        current_ = std::min(focusedItem, itemCount_ - 1);
        if (CollectionViewCell* shown = visible_.value(current_)) {
            shown->setFocus(Qt::OtherFocusReason);
        } else {
            ++holding_;
            setFocus(Qt::OtherFocusReason);
            --holding_;
        }
    } else if (heldForCurrent) {
        if (CollectionViewCell* shown = visible_.value(current_))
            shown->setFocus(Qt::OtherFocusReason);
    }
}
