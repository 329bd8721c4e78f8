#pragma once

#include "platform/ui/TableViewDataSource.h"

class FenmarchTableView;
class FmSection;

// Answers a form table's questions about counts, cells, titles and editing from the form's root; every
// index it is given counts the visible sections and rows only.
class FenmarchDataSource : public TableViewDataSource {
public:
    explicit FenmarchDataSource(FenmarchTableView* tableView) : tableView_(tableView) {}

    qint64 numberOfSectionsInTableView(TableView* tableView) override;
    qint64 numberOfRowsInSection(TableView* tableView, qint64 section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    QString titleForHeaderInSection(TableView* tableView, qint64 section) override;
    QString titleForFooterInSection(TableView* tableView, qint64 section) override;
    bool canMoveRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void commitEditingStyle(TableView* tableView, TableViewCellEditingStyle style,
                            const IndexPath& indexPath) override;
    void moveRowAtIndexPath(TableView* tableView, const IndexPath& from, const IndexPath& to) override;

private:
    FmSection* section(qint64 visibleIndex) const;

    FenmarchTableView* tableView_;
};
