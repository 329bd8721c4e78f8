/*
 * Shows one tab's controller view at a time below a horizontal strip of tab cells. The tab list is
 * the model: adding or closing a tab changes the list, renumbers it, reloads the cells and queues
 * a delayed selection, which ends in loadPage. That method swaps the views and records the shown
 * tab as a controller, a TabPage and a position. The TabPage is its identity, and the position is
 * worked out again from it when the list changes. Cells are filled by configureCell and coloured
 * by drawCell, while button taps go out through the parent controller's MultiTabProtocol.
 */
#include "shell/tabs/MultiTabView.h"

#include "core/helpers/DeviceHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "platform/ui/CellAccessible.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewportAccessible.h"
#include "platform/ui/HorizontalFlowLayout.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewTag.h"
#include "shell/controls/UIImageButton.h"
#include "shell/theme/Theme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

namespace {

// With no insets or spacing, the widths from sizeForItem add up to the strip's own width: four
// tabs of 150 exactly fill a strip of 600, leaving nothing to scroll.
std::shared_ptr<HorizontalFlowLayout> stripLayout() {
    auto layout = std::make_shared<HorizontalFlowLayout>();
    layout->setSectionInset(QMarginsF());
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    return layout;
}

// A child widget normally lets its parent's background show through, so the palette colour alone
// would not be seen; the auto-fill flag makes Qt paint it.
void setWindowColor(QWidget* widget, const QColor& color) {
    widget->setBackgroundRole(QPalette::Window);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

MultiTabView::MultiTabView(ViewController* parent, const QPointF& position, bool displayAddButton,
                           bool stickyFirstTab)
    : CollectionView(stripLayout(), parent->view()), addButton_(displayAddButton),
      sticky1Tab_(stickyFirstTab), originalPosition_(position), parentController_(parent) {
    setObjectName(QStringLiteral("tabStrip"));
    setAccessibleName(tr("Tabs"));
    setCellReuseIdentifier(CellIdentifier);
    // Readers announce the strip as tabs and each cell as a page's tab, not as a list and its rows.
    CollectionViewportAccessible::setRole(this, QAccessible::PageTabList);
    setDataSource(this);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWindowColor(viewport(), Theme::current()->toolbarColor());

    const QPointF safe = DeviceHelper::safeArea();
    const double width = parentView()->width();
    setGeometry(stripFrame(width));
    if (addButton_) {
        // The button is a child of the parent view, not of the strip, so it doesn't scroll with
        // the tabs. In a parent 800 wide without insets the strip ends at 770 and the button
        // starts there.
        const QRect frame(static_cast<int>(width - addButtonWidth - safe.x()),
                          static_cast<int>(position.y() + safe.y()), addButtonWidth, stripHeight);
        auto* button = new UIImageButton(
            QStringLiteral("addtab"), [this](UIImageButton* sender) { newTab(sender); }, this, 1, frame,
            parentView());
        button->setObjectName(QStringLiteral("addTabButton"));
        button->setAccessibleName(tr("New tab"));
        button->setToolTip(tr("New tab"));
        setWindowColor(button, Theme::current()->toolbarColor());
        button->show();
        addImageButton_ = button;
    }
    // The desktop's window resizes stand for rotations: the strip follows its parent's size.
    parentView()->installEventFilter(this);
    // There are no tabs yet, so the strip starts hidden; the add button is a separate widget and
    // stays visible.
    showHideMe();
}

MultiTabView::MultiTabView(ViewController* parent) : MultiTabView(parent, QPointF(0, 0), true, true) {}

MultiTabView::~MultiTabView() {
    // The strip is its own data source. The tab list is destroyed before the CollectionView base
    // is, so the base must have let go of it by then.
    setDataSource(nullptr);
    // The parent view owns the button, so it would otherwise stay behind when only the strip is
    // deleted. If the parent deleted it first, the QPointer is null and this does nothing.
    delete addImageButton_.data();
}

// Looked up at each use, not stored: the result is null when the controller doesn't implement the
// protocol or has been destroyed, and callers must test for that.
MultiTabProtocol* MultiTabView::protocol() const {
    return dynamic_cast<MultiTabProtocol*>(parentController_.data());
}

QWidget* MultiTabView::parentView() const {
    return parentWidget();
}

QRect MultiTabView::stripFrame(double parentWidth) const {
    const QPointF safe = DeviceHelper::safeArea();
    const float width =
        static_cast<float>((addButton_ ? parentWidth - addButtonWidth : parentWidth) - safe.x());
    return QRectF(originalPosition_.x() + safe.x(), originalPosition_.y() + safe.y(), width, stripHeight)
        .toRect();
}

// The top comes from the strip's present geometry, so the strip must be placed before this is
// called. With a strip 30 high at the top of an 800 by 600 parent, pages get 800 by 570 starting
// at y 30.
QRect MultiTabView::pageFrame() const {
    const QWidget* parent = parentView();
    const double left = originalPosition_.x() + DeviceHelper::safeArea().x();
    const double top = y() + height();
    return QRectF(left, top, parent->width() - DeviceHelper::safeArea().x(), parent->height() - top).toRect();
}

void MultiTabView::addPage(ViewController* controller, const QString& title) {
    if (!controller)
        return;
    const QString shown = title.isEmpty() ? LocalizedStrings::New() : title;
    QWidget* view = controller->view();
    // The view stays hidden until loadPage shows it, so the earlier tab's page remains the visible
    // one during the delay.
    view->hide();
    view->setGeometry(pageFrame());
    // The list's size before the append is the new tab's position, so a third tab gets 2.
    auto page = std::make_shared<TabPage>(controller, shown, static_cast<quint64>(tabPages_.size()));
    tabPages_.append(page);
    renumber();
    showHideMe();
    reloadData();
    selectLater(page, selectAfterAddingMs);
}

void MultiTabView::deletePage(qint64 position) {
    if (position < 0 || position >= tabPages_.size())
        return;
    // The guard counts tabs and ignores the position: a strip with a sticky tab keeps its last
    // remaining one.
    if (tabPages_.size() <= 1 && sticky1Tab_)
        return;
    // A copy, not a reference into the list: it keeps the tab and its controller alive through
    // tabClosed and the removal, even if the owner changes the list in that call.
    const TabPagePtr closing = tabPages_.at(position);
    if (MultiTabProtocol* owner = protocol())
        owner->tabClosed(closing);
    // The owner may have closed tabs itself meanwhile; the tab is found again by identity.
    const qint64 at = tabPages_.indexOf(closing);
    if (at < 0)
        return;
    tabPages_.removeAt(at);
    renumber();

    // Picks the tab to show next; renumber has just set currentIndex_ to -1 if the shown tab was
    // the one closed. Take tabs A, B, C and no pending choice. Closing C while it is shown gives
    // position 1, which is B. Closing A while it is shown gives -1, clamped to 0, where B now
    // stands. Closing A while C is shown keeps C, now at position 1.
    TabPagePtr next;
    const TabPagePtr pending = pending_.lock();
    if (currentIndex_ >= 0) {
        next = tabPage_;
    } else if (pending && tabPages_.contains(pending)) {
        // A tab already chosen to be shown next stays the choice.
        next = pending;
    } else if (!tabPages_.isEmpty()) {
        // The shown tab was closed (or none was shown): the one before it, or the first.
        next = tabPages_.at(std::clamp<qint64>(at - 1, 0, tabPages_.size() - 1));
    }
    showHideMe();
    reloadData();
    // When a tab follows, the closed page stays up until loadPage replaces it, which avoids an
    // empty gap. With no tab left nothing would replace it, so it is taken down at once.
    if (next)
        selectLater(next, selectAfterClosingMs);
    else
        removeCurrentPage();
}

// Holds the tab weakly, so a queued selection can't keep a closed tab and its controller alive.
// The position is looked up when the timer fires: a tab queued at 3 is selected at 2 if one before
// it closed meanwhile. Passing the strip as the timer's context drops the call if the strip is
// destroyed.
void MultiTabView::selectLater(const TabPagePtr& page, int delayMs) {
    const std::weak_ptr<TabPage> wanted = page;
    pending_ = page;
    QTimer::singleShot(delayMs, this, [this, wanted] {
        const TabPagePtr target = wanted.lock();
        // A later call may have put another tab in pending_, and that choice must survive this
        // timer.
        if (target && pending_.lock() == target)
            pending_.reset();
        const qint64 at = target ? tabPages_.indexOf(target) : -1;
        if (at >= 0)
            selectTab(at);
    });
}

// Must run after a tab is added or removed, and in deletePage before the next tab is chosen. When
// A leaves A, B, C with C shown, both C's index and currentIndex_ go from 2 to 1.
void MultiTabView::renumber() {
    for (qint64 i = 0; i < tabPages_.size(); ++i)
        tabPages_.at(i)->index = static_cast<quint64>(i);
    // A closed shown tab has no position any more; its view stays until the next tab is shown.
    currentIndex_ = tabPage_ ? tabPages_.indexOf(tabPage_) : -1;
}

void MultiTabView::selectTab(qint64 item) {
    if (item < 0 || item >= tabPages_.size())
        return;
    // Selecting the cell and showing the page are separate steps. Running loadPage twice for one
    // tab does no harm to the page: the second run finds it shown and skips the view swap, though
    // the owner hears tabSelected again.
    selectItem(item);
    loadPage(item);
}

void MultiTabView::selectLastTab() {
    if (!tabPages_.isEmpty())
        selectTab(tabPages_.size() - 1);
}

void MultiTabView::loadPage(qint64 position) {
    if (position < 0 || position >= tabPages_.size())
        return;
    const TabPagePtr page = tabPages_.at(position);
    // The tab shown chosen again (a delayed selection catching up) keeps its page up: hiding it would
    // take the focus, and the keyboard accessory with it, from whatever is being typed there.
    const bool alreadyShown = tabPage_ == page && currentPage_ && currentPage_ == page->tabpageController();
    // Both fields are tested because currentPage_ goes null by itself when the controller is
    // destroyed, while tabPage_ still names a tab that has to be cleared.
    if (!alreadyShown && (currentPage_ || tabPage_)) {
        // Read before removeCurrentPage sets currentIndex_ to -1, as the old cell still has to be
        // drawn unselected.
        const qint64 previous = currentIndex_;
        removeCurrentPage();
        drawCell(previous, false);
    }
    currentPage_ = page->tabpageController();
    if (currentPage_ && !alreadyShown) {
        QWidget* view = currentPage_->view();
        // Qt hides a widget when its parent changes, so show has to come after this.
        view->setParent(parentView());
        view->show();
    }
    currentIndex_ = position;
    tabPage_ = page;
    drawCell(position, true);
    // Told last, so an owner that asks the strip for its current tab from this call gets the new
    // one.
    if (MultiTabProtocol* owner = protocol())
        owner->tabSelected(page);
}

// Takes the page off the screen without closing its tab: the tab stays in the list and can be
// shown again.
void MultiTabView::removeCurrentPage() {
    if (currentPage_ && currentPage_->isViewLoaded()) {
        QWidget* view = currentPage_->view();
        // A widget without a parent is a top-level window, so it is hidden before it is detached.
        view->hide();
        view->setParent(nullptr);
    }
    currentPage_ = nullptr;
    // For a tab already removed from the list this can be the last reference, which deletes its
    // controller; the view must not be needed after this point.
    tabPage_.reset();
    currentIndex_ = -1;
}

// Empties the strip without sending tabClosed. The page comes down first, while its controller
// still exists, and queued selections later find their tab gone from the list.
void MultiTabView::resetTabs() {
    removeCurrentPage();
    tabPages_.clear();
    reloadData();
    showHideMe();
}

// For use after the shown tab's title was changed. A cell that isn't there now gets the title when
// configureCell fills it.
void MultiTabView::refreshTitle() {
    if (!tabPage_)
        return;
    const qint64 at = tabPages_.indexOf(tabPage_);
    if (CollectionViewCell* cell = cellForItem(at)) {
        if (auto* label = viewWithTag<QLabel>(cell, labelTag))
            label->setText(tabPage_->title);
    }
}

void MultiTabView::showHideMe() {
    setHidden(tabPages_.isEmpty());
}

void MultiTabView::resetContentFrame() {
    QWidget* parent = parentView();
    if (!parent)
        return;
    const QPointF safe = DeviceHelper::safeArea();
    const double width = parent->width();
    // The strip goes first, because pageFrame below reads its geometry.
    setGeometry(stripFrame(width));
    if (addImageButton_) {
        addImageButton_->setGeometry(static_cast<int>(width - addButtonWidth - safe.x()),
                                     static_cast<int>(originalPosition_.y() + safe.y()), addButtonWidth,
                                     stripHeight);
    }
    const QRect frame = pageFrame();
    // Hidden tabs are resized too, so a tab selected later already has the right size.
    for (const TabPagePtr& page : tabPages_) {
        ViewController* controller = page->tabpageController();
        if (controller && controller->isViewLoaded() && controller->view()->geometry() != frame)
            controller->view()->setGeometry(frame);
    }
    // Tab widths depend on the strip's width, so the cells are laid out again.
    if (!tabPages_.isEmpty()) {
        reloadData();
        if (tabPage_)
            drawCell(tabPages_.indexOf(tabPage_), true);
    }
}

void MultiTabView::newTab(QObject* sender) {
    Q_UNUSED(sender);
    // The strip adds nothing by itself: the owner answers by calling addPage, and without one the
    // tap has no effect.
    if (MultiTabProtocol* owner = protocol())
        owner->newTab();
}

void MultiTabView::deleteTab(UIImageButton* button) {
    // The button carries its tab, not a position, so the right tab is reported even after others
    // have moved. A closed tab or a button without data gives null.
    const TabPagePtr page = button ? button->extraData().value<std::weak_ptr<TabPage>>().lock() : nullptr;
    if (!page)
        return;
    if (MultiTabProtocol* owner = protocol())
        owner->deleteTab(page);
}

UIImageButton* MultiTabView::closeButtonForTab(qint64 position) const {
    CollectionViewCell* cell = cellForItem(position);
    return cell ? viewWithTag<UIImageButton>(cell, closeButtonTag) : nullptr;
}

qint64 MultiTabView::numberOfItems(CollectionView* view) {
    Q_UNUSED(view);
    return tabPages_.size();
}

QSizeF MultiTabView::sizeForItem(CollectionView* view, qint64 item) {
    Q_UNUSED(view);
    Q_UNUSED(item);
    // At least 1, to avoid dividing by zero. In a strip of 770, five tabs get 154 each; ten would
    // get 77, so they are raised to 100 and their total of 1000 scrolls.
    const float count = static_cast<float>(std::max<qint64>(1, tabPages_.size()));
    const float width = std::max(static_cast<float>(this->width()) / count, minimumTabWidth);
    return QSizeF(width, stripHeight);
}

// Cells are reused for different tabs. The label and close button are found by tag and created
// only once, while whatever depends on the tab or its position has to be set on each call, in both
// branches.
void MultiTabView::configureCell(CollectionView* view, CollectionViewCell* cell, qint64 item) {
    Q_UNUSED(view);
    if (item < 0 || item >= tabPages_.size())
        return;
    const std::shared_ptr<Theme> theme = Theme::current();
    CellAccessible::setRole(cell, QAccessible::PageTab);
    auto* label = viewWithTag<QLabel>(cell, labelTag);
    if (!label) {
        label = new QLabel(cell);
        setViewTag(label, labelTag);
        label->setFont(theme->MetroRowLabelFont());
        label->setAlignment(Qt::AlignCenter);
        // Inside a scroll area the text would take the base's text colour.
        label->setForegroundRole(QPalette::WindowText);
        // Clicks on the title fall through to the cell, which is what selects the tab.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setAutoFillBackground(false);
    }
    auto* close = viewWithTag<UIImageButton>(cell, closeButtonTag);
    if (!close) {
        close = new UIImageButton(
            QStringLiteral("closetab"), [this](UIImageButton* sender) { deleteTab(sender); }, this,
            closeButtonTag, QRect(0, 0, closeButtonSize, closeButtonSize), cell);
    }
    const QSizeF size = sizeForItem(this, item);
    const TabPagePtr& page = tabPages_.at(item);
    if (item == 0 && sticky1Tab_) {
        // The sticky first tab has no close button.
        close->setGeometry(QRect());
        close->hide();
        label->setGeometry(QRectF(QPointF(0, 0), size).toRect());
    } else {
        // Set in from the tab's corner and centred on its height; the title keeps clear of it.
        const int top = (stripHeight - closeButtonSize) / 2;
        close->setGeometry(closeButtonInset, top, closeButtonSize, closeButtonSize);
        // The reused cell may have served the sticky tab, which hid this button.
        close->show();
        close->raise();
        // 8 + 15 + 4 = 27, so in a tab 154 wide the title gets 127.
        const int left = closeButtonInset + closeButtonSize + closeButtonInset / 2;
        label->setGeometry(QRectF(QPointF(left, 0), QSizeF(size.width() - left, size.height())).toRect());
    }
    label->show();
    page->index = static_cast<quint64>(item);
    // Weak, so a cell kept for reuse doesn't hold a closed tab alive; deleteTab reads it back.
    close->setExtraData(QVariant::fromValue(std::weak_ptr<TabPage>(page)));
    close->setAccessibleName(tr("Close %1").arg(page->title));
    close->setToolTip(close->accessibleName());
    label->setText(page->title);
    // The shown tab keeps its look when its cell is filled again (after scrolling, say).
    drawCell(item, tabPage_ && tabPage_ == page);
}

// The selected cell takes the same colour as the strip's background, and the others a dimmed one.
// Without a cell there is nothing to draw, as configureCell applies the look when it fills one.
void MultiTabView::drawCell(qint64 item, bool selected) {
    CollectionViewCell* cell = cellForItem(item);
    if (!cell)
        return;
    const std::shared_ptr<Theme> theme = Theme::current();
    cell->setBackgroundColor(selected ? theme->toolbarColor() : theme->dimmedToolbarColor());
    if (auto* label = viewWithTag<QLabel>(cell, labelTag)) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, selected ? theme->labelColor() : theme->toolbarColor());
        label->setPalette(palette);
    }
}

void MultiTabView::didSelectItem(CollectionView* view, qint64 item) {
    Q_UNUSED(view);
    drawCell(item, true);
    loadPage(item);
}

void MultiTabView::didDeselectItem(CollectionView* view, qint64 item) {
    Q_UNUSED(view);
    drawCell(item, false);
}

bool MultiTabView::eventFilter(QObject* watched, QEvent* event) {
    // Qt sends a resize event once the widget has its new size, so the parent's width and height
    // can be read here. The event is still passed on.
    if (event->type() == QEvent::Resize && watched == parentView())
        resetContentFrame();
    return CollectionView::eventFilter(watched, event);
}

void MultiTabView::wheelEvent(QWheelEvent* event) {
    // The hidden scroll bar still holds the scroll range, so it can take the event and move the
    // strip. Ten tabs of 100 in a strip of 770 leave a range of 230; when all tabs fit, the base
    // handles the wheel.
    if (verticalScrollBar()->maximum() == 0 && horizontalScrollBar()->maximum() > 0) {
        QCoreApplication::sendEvent(horizontalScrollBar(), event);
        return;
    }
    CollectionView::wheelEvent(event);
}
