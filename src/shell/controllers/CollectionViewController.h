#pragma once

#include "framework/data/GridViewControllerProtocol.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "shell/controllers/BaseViewController.h"

#include <QPointer>
#include <QRectF>
#include <optional>

#include "platform/ui/PickerWheel.h"
class RowViewContoller;
#include "platform/ui/SearchBar.h"

// The grid of every list, tile and menu screen: a virtual collection view drawn by the screen's row
// view, with a search bar, selection, swipe-to-edit and the reload cycle.
class CollectionViewController : public BaseViewController,
                                 public GridViewControllerProtocol,
                                 public CollectionViewDataSource {
    Q_OBJECT
public:
    static inline const QString CellIdentifier = QStringLiteral("CELL_CONTENT");

    explicit CollectionViewController(QObject* parent = nullptr);
    ~CollectionViewController() override;

    qint64 selectedRow = -1;
    CollectionView* collectionView() const { return pstcollectionView_.data(); }
    SearchBar* searchBar() const { return searchBar_.data(); }
    RowViewContoller* rowViewContoller() const { return rowViewContoller_.get(); }
    PickerWheel* pagePicker() const { return pagePicker_.data(); }

    void initProperties() override;
    virtual void createGrid();
    virtual QRectF gridviewContentSize() const;
    // The width rows are laid out in: the grid's viewport once it is on screen (a vertical scroll bar
    // narrows it), else the grid's frame.
    double rowAreaWidth() const;
    void setBackGround() override;
    void customViewWillAppear() override;
    virtual void localLoadData(bool load);
    virtual void loadData();
    void afterLoad() override;
    void refreshGrid() override;
    void refreshView() override;
    void orientationChanged() override;
    void clearHeaders();
    // The window turned to the other idiom: insets and gaps chosen by idiom follow, and the grid is
    // drawn again.
    virtual void idiomChanged();
    // Draws the rows with a new row view of that class.
    void changeRowViewController(const QString& rowViewClass) override;
    // A fresh row view of the current class, so rows are drawn again in the current theme.
    Q_INVOKABLE void reloadRowViewController();
    void viewWillDisappear(bool animated) override;

    void selectRow(qint64 index);
    void unselectRow(qint64 index);
    virtual void tapOnItem(qint64 index);
    virtual void tapOnDisclosure(qint64 index);
    virtual GMGridDataPtr getGMGridData(qint64 index);
    void displayPageNumber() override {}
    // A call that failed (a page that could not be had) leaves the page number on the rows shown.
    void requestCompleted(const std::shared_ptr<BridgeResponse>& response) override;
    void showHideSearchBar() override;
    // The selected row's first control, when the row shows.
    QWidget* keyboardComesBackTo() const override;

    // Search bar.
    void searchBarTextDidChange(const QString& text);
    void searchBarCancelButtonClicked();

    // GridViewControllerProtocol.
    ScreenDataPtr screen() const override { return BaseViewController::screen; }
    ParentPtr parentLink() const override { return BaseViewController::parentLink; }
    bool refresh() const override { return BaseViewController::refresh; }
    qint64 selectedIndex() const override { return selectedRow; }
    void setSelectedIndex(qint64 index) override { selectedRow = index; }
    ParentPtr createParent() const override;
    void performSegueWithIdentifier(const QString& identifier, QObject* sender) override;
    void poptoscreen(const QString& screenId) override;
    qint64 rowViewPageSize() const override;
    bool isTileRowView() const override;
    QObject* bridgeDelegate() override { return this; }
    QString navigationTitle() const override { return title(); }
    bool isButtonInTopBar(QObject* button) const override;
    void dismissPopup() override;
    void popFromNavigation() override;
    void showHud() override { BaseViewController::showHud(); }
    void hideHud() override { BaseViewController::hideHud(); }
    QObject* mailViewController() override { return this; }
    bool rowViewInherits(const QString& className) const override;

    // CollectionViewDataSource.
    qint64 numberOfItems(CollectionView* view) override;
    void configureCell(CollectionView* view, CollectionViewCell* cell, qint64 item) override;
    QSizeF sizeForItem(CollectionView* view, qint64 item) override;
    void viewportWidthChanged(CollectionView* view) override;
    void configureHeader(CollectionView* view, CollectionViewCell* header) override;
    void didSelectItem(CollectionView* view, qint64 item) override;
    void didDeselectItem(CollectionView* view, qint64 item) override;
    // Return on a row presses its Open, which Tab passes: the list is one stop.
    bool activateItem(CollectionView* view, qint64 item) override;
    void willMoveItem(CollectionView* view, qint64 from, qint64 to) override;
    void didMoveItem(CollectionView* view, qint64 from, qint64 to) override;
    void didSwipe(CollectionView* view, qint64 item, Swipe direction) override;

protected:
    void loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void setPagePicker(PickerWheel* picker);
    void makeRowView(const QString& rowViewClass);
    // The rows shown: the search matches while a search is active.
    qint64 rowCount() const;
    void internalSelectRow();
    void flash(qint64 index, const QColor& end);
    // The selected row's record by its key values, so that a reload finds it again wherever it went.
    void rememberSelectedRecord();
    // After a reload: the selection moves to its record's new place, or goes when the record is gone.
    // Rows without key values keep the selection by its place.
    void followSelectedRecord();
    // Before the reload that follows an add: the key values of the rows listed, so that the reload can
    // tell which row the add brought; empty for rows without key values.
    void rememberRowsBeforeAdd();
    // The one row of the reload whose key values were not listed before the add; -1 when none or more.
    qint64 rowAdded() const;
    // The rows are those listed before the add, in the same order.
    bool rowsAsBeforeAdd() const;
    // After a confirmed delete of the row at that place: the keyboard, left on the bars that asked (or
    // nowhere), goes to the row that took its place, else the one before it, else to Add.
    void keyboardAfterDelete(qint64 deleted);

    QPointer<CollectionView> pstcollectionView_;
    QPointer<SearchBar> searchBar_;
    std::unique_ptr<RowViewContoller> rowViewContoller_;
    QPointer<PickerWheel> pagePicker_;
    // The row the key values were taken from, and the values; empty for rows without key values.
    qint64 keyedRow_ = -1;
    // A form saved a record: the row selected after the reload takes the keyboard, wherever it was.
    bool savedRowTakesKeyboard_ = false;
    QVariantList selectedKey_;
    std::optional<QList<QVariantList>> keysBeforeAdd_;
};
