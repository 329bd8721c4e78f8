/*
 * Shows a list of menu items one size fits all: the constructor measures the texts and fixes a
 * common cell size and the menu's size, so a popup can be sized before the view exists. Loading
 * the view then creates the list, with this controller as its data source. A tap runs the item's
 * handler and afterwards asks the object passed as menuBar, either a menu bar or a screen, to
 * dismiss the popup. The items are measured only once, in the constructor.
 */
#include "shell/menus/VerticalMenuViewController.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/FlowLayout.h"
#include "shell/controllers/BaseViewController.h"
#include "shell/menus/MenuBarView.h"
#include "shell/menus/MenuCell.h"
#include "shell/theme/Theme.h"
#include "shell/theme/ThemedImage.h"

#include <QEvent>
#include <QFontMetricsF>
#include <algorithm>

VerticalMenuViewController::VerticalMenuViewController(const QList<MenuItemPtr>& menuItems, QObject* menuBar,
                                                       const QColor& backgroundColor, QObject* parent)
    : ViewController(parent), bgColor_(backgroundColor), menuItems_(menuItems), menuBar_(menuBar) {
    calculateSize();
}

VerticalMenuViewController::VerticalMenuViewController(const QList<MenuItemPtr>& menuItems, QObject* menuBar,
                                                       QObject* parent)
    : VerticalMenuViewController(menuItems, menuBar, QColor(Qt::darkGray), parent) {}

VerticalMenuViewController::~VerticalMenuViewController() {
    // The cells' data source goes first; the view (and the list in it) follows in the base.
    if (collectionView_)
        collectionView_->setDataSource(nullptr);
}

// The widest item, image box included, sets the width of all cells, and the tallest text sets
// their height unless minimumItemHeight is larger. Three items of height h give a menu 3h + 10
// high plus two gaps. List entries must not be null.
void VerticalMenuViewController::calculateSize() {
    const QFontMetricsF metrics(Theme::current()->popupMenuFont());
    float itemHeight = static_cast<float>(minimumItemHeight);
    float itemWidth = 0;
    for (const MenuItemPtr& item : menuItems_) {
        const QSizeF text = metrics.size(Qt::TextSingleLine, item->text);
        itemHeight = std::max(itemHeight, static_cast<float>(text.height()));
        const float width =
            static_cast<float>(text.width()) + (item->image.isEmpty() ? 0.0f : static_cast<float>(imageBox));
        itemWidth = std::max(itemWidth, width);
    }
    const auto count = static_cast<float>(menuItems_.size());
    // Gaps lie between items, so there is one fewer than items. Without the check an empty menu
    // would get a negative gap; with it the menu is 10 x 10.
    const float gaps = count > 0 ? static_cast<float>(spacing) * (count - 1) : 0.0f;
    maxItemSize_ = QSizeF(itemWidth, itemHeight);
    menuSize_ = QSizeF(itemWidth + 10.0f, count * itemHeight + 10.0f + gaps);
}

void VerticalMenuViewController::loadView() {
    auto* view = new QWidget;
    view->resize(menuSize_.toSize());
    setView(view);
}

void VerticalMenuViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setupCollectionView();
}

void VerticalMenuViewController::setupCollectionView() {
    auto layout = std::make_shared<FlowLayout>();
    layout->setSectionInset(QMarginsF());
    layout->setMinimumInteritemSpacing(spacing);
    layout->setMinimumLineSpacing(spacing);
    auto* list = new CollectionView(layout, view());
    list->setObjectName(QStringLiteral("menuList"));
    list->setAccessibleName(tr("Menu"));
    list->setCellReuseIdentifier(CellIdentifier);
    // Set before reloadData, which needs the source to fill the list.
    list->setDataSource(this);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setBackgroundBrush(bgColor_);
    list->setGeometry(QRectF(QPointF(0, 0), menuSize_).toRect());
    view()->resize(menuSize_.toSize());
    // The list follows the view's size, so a menu cut to a small window scrolls.
    view()->installEventFilter(this);
    collectionView_ = list;
    list->show();
    list->reloadData();
}

// The resize is only observed: the event still goes on to the base class. The cells keep their
// measured size; only the visible part of the list changes.
bool VerticalMenuViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && collectionView_ && isViewLoaded() && watched == view())
        collectionView_->resize(view()->size());
    return ViewController::eventFilter(watched, event);
}

// Only an image larger than imageSize in either direction is resized; a smaller one keeps its
// size. Both are then centred in the same box, so images of different sizes line up down the menu.
QImage VerticalMenuViewController::menuImage(const QString& name) {
    if (name.isEmpty())
        return QImage();
    QImage image = ThemedImage::maskImage(name, Theme::current()->buttonTitleColor());
    // A name that yields no image ends here, before its size is used.
    if (image.isNull())
        return image;
    const QSizeF size = image.deviceIndependentSize();
    if (size.width() > imageSize || size.height() > imageSize)
        image = ThemedImage::resizeImage(image, QSizeF(imageSize, imageSize));
    return MenuCell::centredInBox(image, QSizeF(imageBox, imageBox));
}

qint64 VerticalMenuViewController::numberOfItems(CollectionView* view) {
    Q_UNUSED(view);
    return menuItems_.size();
}

// The same size for each item, matching the one menuSize_ was computed from; sizes per item would
// no longer add up to the menu's height.
QSizeF VerticalMenuViewController::sizeForItem(CollectionView* view, qint64 item) {
    Q_UNUSED(view);
    Q_UNUSED(item);
    return maxItemSize_;
}

// An index out of range leaves an emptied cell. announcedAsMenu_ is read at each fill, so changing
// it does not affect cells that are already filled.
void VerticalMenuViewController::configureCell(CollectionView* view, CollectionViewCell* cell, qint64 item) {
    Q_UNUSED(view);
    const MenuItemPtr menuItem = item >= 0 && item < menuItems_.size() ? menuItems_.at(item) : nullptr;
    MenuCell::fill(cell, menuItem, maxItemSize_,
                   {Theme::current()->popupMenuFont(), Qt::AlignLeft | Qt::AlignVCenter, bgColor_, imageBox,
                    &menuImage, announcedAsMenu_ ? QAccessible::MenuItem : QAccessible::ListItem});
}

void VerticalMenuViewController::didSelectItem(CollectionView* view, qint64 item) {
    Q_UNUSED(view);
    if (item < 0 || item >= menuItems_.size())
        return;
    // The handler may close the popup that holds this menu; the item outlives it here.
    const MenuItemPtr menuItem = menuItems_.at(item);
    // The handler runs while the menu is still open and may destroy this controller. The guard
    // then turns null, and closeMenu, which reads a member, is skipped.
    const QPointer<VerticalMenuViewController> self(this);
    if (menuItem->menuItemHandler)
        menuItem->menuItemHandler(menuItem);
    if (self)
        self->closeMenu();
}

// The closer is told apart by its type. If it is null or of neither type, both casts give null and
// the menu stays open.
void VerticalMenuViewController::closeMenu() {
    QObject* closer = menuBar_.data();
    if (auto* bar = qobject_cast<MenuBarView*>(closer))
        bar->dismissPopup();
    else if (auto* screen = qobject_cast<BaseViewController*>(closer))
        screen->dismissPopup();
}
