#pragma once

#include "platform/ui/IndexPath.h"

#include <QString>

class TableView;
class TableViewCell;

// How a row is edited while the table is in editing mode.
enum class TableViewCellEditingStyle { None = 0, Delete = 1, Insert = 2 };

// What a table asks of whoever owns its rows; the optional calls have defaults.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual qint64 numberOfSectionsInTableView(TableView* tableView) {
        (void)tableView;
        return 1;
    }
    virtual qint64 numberOfRowsInSection(TableView* tableView, qint64 section) = 0;
    // A cell for the row, dequeued for reuse or new; the table shows it and keeps it for reuse.
    virtual TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) = 0;
    virtual QString titleForHeaderInSection(TableView* tableView, qint64 section) {
        (void)tableView;
        (void)section;
        return {};
    }
    virtual QString titleForFooterInSection(TableView* tableView, qint64 section) {
        (void)tableView;
        (void)section;
        return {};
    }
    virtual bool canEditRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
        return true;
    }
    virtual bool canMoveRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
        return false;
    }
    // The person confirmed an edit (a delete) of the row; the data source changes its rows and tells the
    // table (deleteRowsAtIndexPaths) when the row went away.
    virtual void commitEditingStyle(TableView* tableView, TableViewCellEditingStyle style,
                                    const IndexPath& indexPath) {
        (void)tableView;
        (void)style;
        (void)indexPath;
    }
    // The person dragged a row to another place; the table already shows it there.
    virtual void moveRowAtIndexPath(TableView* tableView, const IndexPath& from, const IndexPath& to) {
        (void)tableView;
        (void)from;
        (void)to;
    }
};
