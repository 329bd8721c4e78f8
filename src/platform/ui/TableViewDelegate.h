#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewDataSource.h"

#include <optional>

class QWidget;

// What a table tells and asks of its delegate about selection, editing, heights and section views; every
// call is optional. A height below 0 lets the table choose.
class TableViewDelegate {
public:
    static constexpr double AutomaticDimension = -1;

    virtual ~TableViewDelegate() = default;

    // The row to select in its place, or none to refuse the selection.
    virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView* tableView,
                                                              const IndexPath& indexPath) {
        (void)tableView;
        return indexPath;
    }
    virtual void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
    }
    virtual void accessoryButtonTappedForRowWithIndexPath(TableView* tableView, const IndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
    }
    virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView* tableView,
                                                                    const IndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
        return TableViewCellEditingStyle::Delete;
    }
    virtual bool shouldIndentWhileEditingRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
        return true;
    }
    // Where a dragged row may go when the person proposes a place.
    virtual IndexPath targetIndexPathForMoveFromRowAtIndexPath(TableView* tableView, const IndexPath& source,
                                                               const IndexPath& proposed) {
        (void)tableView;
        (void)source;
        return proposed;
    }
    virtual double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
        return AutomaticDimension;
    }
    virtual double heightForHeaderInSection(TableView* tableView, qint64 section) {
        (void)tableView;
        (void)section;
        return AutomaticDimension;
    }
    virtual double heightForFooterInSection(TableView* tableView, qint64 section) {
        (void)tableView;
        (void)section;
        return AutomaticDimension;
    }
    // A view of the delegate's in place of the section's title; the table takes it as its child.
    virtual QWidget* viewForHeaderInSection(TableView* tableView, qint64 section) {
        (void)tableView;
        (void)section;
        return nullptr;
    }
    virtual QWidget* viewForFooterInSection(TableView* tableView, qint64 section) {
        (void)tableView;
        (void)section;
        return nullptr;
    }
    virtual void willDisplayCell(TableView* tableView, TableViewCell* cell, const IndexPath& indexPath) {
        (void)tableView;
        (void)cell;
        (void)indexPath;
    }
};
