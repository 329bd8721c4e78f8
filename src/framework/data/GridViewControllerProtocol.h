#pragma once

#include "framework/screens/Parent.h"
#include "framework/screens/ScreenData.h"

#include <QObject>
#include <QString>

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
};
