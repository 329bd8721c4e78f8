#pragma once

#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/ViewController.h"
#include "shell/menus/MenuItem.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QSizeF>

class CollectionView;

// A vertical list of menu items, all of one size, shown in a popover or a menu bar's drop-down. It
// measures itself at creation (menuSize) so that the caller can size the popup around it. After a
// choice, the closing object (a menu bar or a screen controller) closes the popup.
class VerticalMenuViewController : public ViewController, public CollectionViewDataSource {
    Q_OBJECT
public:
    static inline const QString CellIdentifier = QStringLiteral("cvCell");
    // Room of an item's image; larger images are shrunk to imageSize inside it.
    static constexpr double imageBox = 30;
    static constexpr double imageSize = 20;
    static constexpr double minimumItemHeight = 30;
    static constexpr double spacing = 5;

    // menuBar: what closes the menu after a choice (a MenuBarView or a BaseViewController), or null.
    VerticalMenuViewController(const QList<MenuItemPtr>& menuItems, QObject* menuBar,
                               const QColor& backgroundColor, QObject* parent = nullptr);
    VerticalMenuViewController(const QList<MenuItemPtr>& menuItems, QObject* menuBar,
                               QObject* parent = nullptr);
    ~VerticalMenuViewController() override;

    QColor bgColor() const { return bgColor_; }
    const QList<MenuItemPtr>& menuItems() const { return menuItems_; }
    QObject* menuBar() const { return menuBar_.data(); }
    CollectionView* collectionView() const { return collectionView_.data(); }
    // The size the whole menu needs, and the size of every item; single precision, as measured.
    QSizeF menuSize() const { return menuSize_; }
    QSizeF maxItemSize() const { return maxItemSize_; }

    // A screen reader hears the items as a menu's entries rather than a list's rows; set before the
    // view loads.
    bool announcedAsMenu() const { return announcedAsMenu_; }
    void setAnnouncedAsMenu(bool menu) { announcedAsMenu_ = menu; }

    void calculateSize();
    void setupCollectionView();

    // The image of an item as its cell shows it: tinted, shrunk to 20 x 20 when larger, centred in a
    // 30 x 30 box. Null for an empty or unknown name.
    static QImage menuImage(const QString& name);

    // CollectionViewDataSource.
    qint64 numberOfItems(CollectionView* view) override;
    void configureCell(CollectionView* view, CollectionViewCell* cell, qint64 item) override;
    QSizeF sizeForItem(CollectionView* view, qint64 item) override;
    void didSelectItem(CollectionView* view, qint64 item) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeMenu();

    QColor bgColor_;
    QList<MenuItemPtr> menuItems_;
    QPointer<QObject> menuBar_;
    QPointer<CollectionView> collectionView_;
    QSizeF menuSize_;
    QSizeF maxItemSize_;
    bool announcedAsMenu_ = false;
};
