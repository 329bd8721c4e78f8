/*
 * Declares the delegate half of a form table, which handles taps, editing styles, heights and
 * section views, while the data source supplies counts, cells and changes to the rows. The table
 * creates it, owns it and detaches it on destruction.
 */
#pragma once

#include "platform/ui/TableViewDelegate.h"

class FenmarchTableView;
class FmSection;

// Passes a form table's taps to the tapped rows and answers its questions about editing, heights and
// section views from the form's root and its appearance; indexes count visible sections and rows only.
class FenmarchTableDelegate : public TableViewDelegate {
public:
    // Must do no more than store the pointer: the table passes itself from its own initializer
    // list, before its constructor body has run.
    explicit FenmarchTableDelegate(FenmarchTableView* tableView) : tableView_(tableView) {}

    std::optional<IndexPath> willSelectRowAtIndexPath(TableView* tableView,
                                                      const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void accessoryButtonTappedForRowWithIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView* tableView,
                                                            const IndexPath& indexPath) override;
    bool shouldIndentWhileEditingRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    // Called with visible paths; returning the source path refuses the proposed place.
    IndexPath targetIndexPathForMoveFromRowAtIndexPath(TableView* tableView, const IndexPath& source,
                                                       const IndexPath& proposed) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, qint64 section) override;
    double heightForFooterInSection(TableView* tableView, qint64 section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, qint64 section) override;
    QWidget* viewForFooterInSection(TableView* tableView, qint64 section) override;
    void willDisplayCell(TableView* tableView, TableViewCell* cell, const IndexPath& indexPath) override;

private:
    // Null when there is no root, so callers check before use.
    FmSection* section(qint64 visibleIndex) const;

    // Not owned; the table outlives its delegate.
    FenmarchTableView* tableView_;
};
