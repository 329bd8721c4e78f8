#pragma once

#include "framework/data/GridMenuEntry.h"
#include "framework/screens/Parent.h"
#include "framework/screens/ScreenData.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

// What data controllers and row views call on the grid screen that owns them. The shell's grid view
// controller implements it; tests use a small double.
class GridViewControllerProtocol {
public:
    virtual ~GridViewControllerProtocol() = default;

    virtual ScreenDataPtr screen() const = 0;
    // The link this screen received from the screen that opened it (null on the first screen).
    virtual ParentPtr parentLink() const = 0;
    // True while the screen loads or reloads; cleared by afterLoad.
    virtual bool refresh() const = 0;
    // The selected row's index, or -1.
    virtual qint64 selectedIndex() const = 0;
    // A new link from this screen: its parent, its screen, the selected row and its data controller.
    virtual ParentPtr createParent() const = 0;
    // Redraws after rows arrived.
    virtual void afterLoad() = 0;
    virtual void performSegueWithIdentifier(const QString& identifier, QObject* sender) = 0;
    // Pops back to the screen with that id up the chain of screens that opened this one; to the first
    // screen when this screen has the id itself or no screen up the chain has it.
    virtual void poptoscreen(const QString& screenId) = 0;
    // The page size of the current row view: rows or tiles setting, -1 for all rows.
    virtual qint64 rowViewPageSize() const = 0;
    // True when the current row view draws tiles.
    virtual bool isTileRowView() const = 0;
    // The object that receives bridge-call notifications (requestStarted/requestCompleted).
    virtual QObject* bridgeDelegate() = 0;
    virtual QString navigationTitle() const = 0;
    // Clears (-1) or moves the selection without selecting a cell.
    virtual void setSelectedIndex(qint64 index) { (void)index; }
    // Draws the rows shown again (after a search, say) without loading.
    virtual void refreshGrid() {}
    // Reloads from the first page.
    virtual void refreshView() {}
    // Shows the page number of the rows shown (again after a page that could not be had).
    virtual void displayPageNumber() {}

    // ---- what the shared toolbar hooks ask of the screen ----
    // True for a button that sits in the navigation bar rather than the bottom toolbar.
    virtual bool isButtonInTopBar(QObject* button) const {
        (void)button;
        return false;
    }
    virtual void showHideSearchBar() {}
    virtual void showPagerPopup() {}
    virtual void showAddEditDeletePopup() {}
    // Pager words "First", "Previous", "Next", "Laset": closes the popup, clears the selection, pages.
    virtual void navigatePage(const QString& word) { (void)word; }
    virtual void dismissPopup() {}
    // Pops this screen off its navigation stack (an editor pushed on a phone).
    virtual void popFromNavigation() {}
    virtual void showHud() {}
    virtual void hideHud() {}
    // The object the mail composer reports to.
    virtual QObject* mailViewController() { return nullptr; }
    // The screen's form (the definition's detailViewController) bound to the row.
    virtual void ShowDetail(const QVariant& row) { (void)row; }
    // The form of that class, with the title when not null.
    virtual void ShowDetail(const QVariant& row, const QString& detailType, const QString& title) {
        (void)row;
        (void)detailType;
        (void)title;
    }
    // The read-only detail of a result row, pushed.
    virtual void ShowRowDetail(const QVariant& row) { (void)row; }
    // True when the current row view is of that class or a subclass.
    virtual bool rowViewInherits(const QString& className) const {
        (void)className;
        return false;
    }
    virtual void changeRowViewController(const QString& rowViewClass) { (void)rowViewClass; }
    // A menu of the entries anchored on the toolbar button with that number.
    virtual void showButtonMenu(const QList<GridMenuEntry>& entries, quint32 buttonNumber) {
        (void)entries;
        (void)buttonNumber;
    }
};
