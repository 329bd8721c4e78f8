/*
 * Shows a row of menu items as a collection view that is its own data source: the view asks this
 * class for the count, sizes and cell contents, and a tap comes back to didSelectItem. An item
 * with children opens a popup around a vertical menu, which is given the bar so that it can call
 * dismissPopup after a tap. popover_ ties this together: it is set when a drop-down opens, and
 * cleared when its dismissal is reported or another one replaces it.
 */
#include "shell/menus/MenuBarView.h"

#include "core/helpers/DeviceHelper.h"
#include "platform/MainWindow.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/HorizontalFlowLayout.h"
#include "platform/ui/ViewController.h"
#include "shell/menus/MenuCell.h"
#include "shell/menus/VerticalMenuViewController.h"
#include "shell/popover/SimplePopupViewController.h"
#include "shell/theme/Theme.h"
#include "shell/theme/ThemedImage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// The inset is left and right only: the items are as high as the bar, so a top or bottom margin
// would not fit.
std::shared_ptr<HorizontalFlowLayout> barLayout() {
    auto layout = std::make_shared<HorizontalFlowLayout>();
    layout->setSectionInset(QMarginsF(5, 0, 5, 0));
    layout->setMinimumInteritemSpacing(20);
    layout->setMinimumLineSpacing(20);
    return layout;
}

} // namespace

// The controller must not be null: its view is needed as the parent before the body runs.
MenuBarView::MenuBarView(ViewController* viewController, const QList<MenuItemPtr>& menuItems,
                         const QColor& color)
    : CollectionView(barLayout(), viewController->view()), backgroundColor_(color), menuItems_(menuItems),
      viewController_(viewController) {
    setObjectName(QStringLiteral("menuBar"));
    setAccessibleName(tr("Menu bar"));
    setCellReuseIdentifier(CellIdentifier);
    setDataSource(this);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBackgroundBrush(backgroundColor_);
    resetFrame();
    // The bar spans its parent's width as the window is resized.
    parentWidget()->installEventFilter(this);
    show();
    reloadData();
}

MenuBarView::MenuBarView(ViewController* viewController, const QList<MenuItemPtr>& menuItems)
    : MenuBarView(viewController, menuItems, QColor(Qt::darkGray)) {}

// The bar is its own data source, and that base is destroyed before CollectionView, so the view
// has to let go of it here.
MenuBarView::~MenuBarView() {
    setDataSource(nullptr);
}

// An open drop-down is not closed here; it keeps its own list of the children it shows.
void MenuBarView::setMenuItems(const QList<MenuItemPtr>& items) {
    menuItems_ = items;
    reloadData();
}

void MenuBarView::resetFrame() {
    const QWidget* parent = parentWidget();
    if (!parent)
        return;
    const QPointF safe = DeviceHelper::safeArea();
    setGeometry(QRectF(0, safe.y(), parent->width(), barHeight).toRect());
}

void MenuBarView::dismissPopup() {
    if (popover_)
        popover_->dismissPopoverAnimated(true);
}

// Only the current drop-down is handled: one that openDropDown has replaced no longer matches
// popover_ and is deleted there. Deletion is deferred because the popup may still be running the
// code that made this call.
void MenuBarView::SimplePopoverControllerDidDismissPopover(SimplePopupViewController* popup) {
    if (popup && popup == popover_) {
        popover_.clear();
        popup->deleteLater();
    }
}

QImage MenuBarView::barImage(const QString& name) {
    if (name.isEmpty())
        return QImage();
    const QImage tinted = ThemedImage::maskImage(name, Theme::current()->buttonTitleColor());
    return tinted.isNull() ? tinted : ThemedImage::resizeImage(tinted, QSizeF(imageBox, imageBox));
}

qint64 MenuBarView::numberOfItems(CollectionView* view) {
    Q_UNUSED(view);
    return menuItems_.size();
}

// The width is the text's advance plus the image box if there is an image: a 42-point text with an
// image gives 72 x 30. An index out of range gives an empty size.
QSizeF MenuBarView::sizeForItem(CollectionView* view, qint64 item) {
    Q_UNUSED(view);
    if (item < 0 || item >= menuItems_.size())
        return QSizeF();
    const MenuItemPtr& menuItem = menuItems_.at(item);
    const QFontMetricsF metrics(Theme::current()->RowLabelHeaderFont());
    const float width = static_cast<float>(metrics.horizontalAdvance(menuItem->text)) +
                        (menuItem->image.isEmpty() ? 0.0f : static_cast<float>(imageBox));
    return QSizeF(width, barHeight);
}

void MenuBarView::configureCell(CollectionView* view, CollectionViewCell* cell, qint64 item) {
    Q_UNUSED(view);
    // An index out of range becomes a null item, for which fill only empties the cell.
    const MenuItemPtr menuItem = item >= 0 && item < menuItems_.size() ? menuItems_.at(item) : nullptr;
    MenuCell::fill(cell, menuItem, sizeForItem(this, item),
                   {Theme::current()->RowLabelHeaderFont(), Qt::AlignCenter, backgroundColor_, imageBox,
                    &barImage, QAccessible::Button});
}

void MenuBarView::didSelectItem(CollectionView* view, qint64 item) {
    Q_UNUSED(view);
    if (item < 0 || item >= menuItems_.size())
        return;
    // A copy of the pointer, not a reference into the list: the handler may call setMenuItems and
    // would otherwise free the item while it runs. The drop-down opens before the handler is
    // called.
    const MenuItemPtr menuItem = menuItems_.at(item);
    if (!menuItem->childs.isEmpty())
        openDropDown(menuItem, item);
    if (menuItem->menuItemHandler)
        menuItem->menuItemHandler(menuItem);
}

void MenuBarView::openDropDown(const MenuItemPtr& item, qint64 index) {
    CollectionViewCell* cell = cellForItem(index);
    if (!cell)
        return;
    // One drop-down at a time: a replaced one leaves the screen with it.
    if (SimplePopupViewController* earlier = popover_.data()) {
        // Cleared before the dismissal, so that a report coming back from it does not match and
        // the popup is deleted from one place only.
        popover_.clear();
        earlier->dismissPopover();
        earlier->deleteLater();
    }
    auto* menu = new VerticalMenuViewController(item->childs, this, backgroundColor_);
    // The role is read when a cell is filled, so this comes before the popup is presented. The
    // menu's size is already known, as its constructor works it out.
    menu->setAnnouncedAsMenu(true);
    auto* popup = new SimplePopupViewController(menu, menu->menuSize(), false, this);
    popup->setDelegate(this);
    popover_ = popup;
    // Just below the item, in the coordinates of the window's root view where the popup goes.
    const QPoint below = cell->mapToGlobal(QPoint(0, cell->height()));
    MainWindow* window = MainWindow::firstWindow();
    QWidget* root = window ? window->rootView() : nullptr;
    popup->presentPopoverFromPoint(root ? QPointF(root->mapFromGlobal(below)) : QPointF(below));
}

bool MenuBarView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == parentWidget())
        resetFrame();
    return CollectionView::eventFilter(watched, event);
}

void MenuBarView::wheelEvent(QWheelEvent* event) {
    // With nothing to scroll vertically, the wheel event goes to the horizontal bar, so an
    // ordinary wheel moves an overlong menu sideways.
    if (verticalScrollBar()->maximum() == 0 && horizontalScrollBar()->maximum() > 0) {
        QCoreApplication::sendEvent(horizontalScrollBar(), event);
        return;
    }
    CollectionView::wheelEvent(event);
}
