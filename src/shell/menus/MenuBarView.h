#pragma once

#include "platform/ui/CollectionView.h"
#include "shell/menus/MenuItem.h"
#include "shell/popover/SimplePopupViewController.h"

#include <QColor>
#include <QImage>
#include <QPointer>

class ViewController;

// A 30-point menu bar across the top of a screen, below the safe area. An item with children opens
// them as a vertical menu in a drop-down just below it; every item's handler runs when it is tapped.
// The bar holds at most one drop-down.
class MenuBarView : public CollectionView,
                    public CollectionViewDataSource,
                    public SimplePopoverControllerDelegate {
    Q_OBJECT
public:
    static inline const QString CellIdentifier = QStringLiteral("cvCell");
    static constexpr int barHeight = 30;
    static constexpr double imageBox = 30;

    // Adds the bar to the controller's view.
    MenuBarView(ViewController* viewController, const QList<MenuItemPtr>& menuItems, const QColor& color);
    MenuBarView(ViewController* viewController, const QList<MenuItemPtr>& menuItems);
    ~MenuBarView() override;

    QColor backgroundColor() const { return backgroundColor_; }
    const QList<MenuItemPtr>& menuItems() const { return menuItems_; }
    void setMenuItems(const QList<MenuItemPtr>& items);
    ViewController* viewController() const { return viewController_.data(); }
    // The open drop-down; null when none.
    SimplePopupViewController* popover() const { return popover_.data(); }

    // Lays the bar out again across its parent.
    void resetFrame();
    // Closes the open drop-down with a fade.
    void dismissPopup();
    // The drop-down has left the screen: the bar forgets it.
    void SimplePopoverControllerDidDismissPopover(SimplePopupViewController* popup) override;

    // An item's image as the bar shows it: tinted and drawn at 30 x 30.
    static QImage barImage(const QString& name);

    // CollectionViewDataSource.
    qint64 numberOfItems(CollectionView* view) override;
    void configureCell(CollectionView* view, CollectionViewCell* cell, qint64 item) override;
    QSizeF sizeForItem(CollectionView* view, qint64 item) override;
    void didSelectItem(CollectionView* view, qint64 item) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void openDropDown(const MenuItemPtr& item, qint64 index);

    QColor backgroundColor_;
    QList<MenuItemPtr> menuItems_;
    QPointer<ViewController> viewController_;
    QPointer<SimplePopupViewController> popover_;
};
