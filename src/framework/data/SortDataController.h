#pragma once

#include "framework/data/QueryEditorRecords.h"
#include "framework/data/TableDataController.h"

// The sort editor: edits the sorts of the list that opened it; its search button reloads that list.
// The form edits a copy of a sort, which is written back only when it is valid.
class SortDataController : public TableDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit SortDataController(QObject* parent = nullptr);

    // The rows are the list's sorts.
    void loadData(const ParentPtr& parent) override;
    GMGridDataPtr getGMGridData(qint64 index) override;
    // A new sort starts ascending.
    Q_INVOKABLE void addRow();
    Q_INVOKABLE void editRow() override;
    // The sort at that index of the rows shown.
    Q_INVOKABLE void editRow(qint64 index);
    // The form's save: fills Column, checks the row and keeps it; false leaves the list as it was.
    Q_INVOKABLE bool saveRow(const QVariant& row);
    // Removes the sort the selection shows.
    Q_INVOKABLE bool deleteRow();
    // The rows are the list's own array: a drag's new order is the order the list sends.
    Q_INVOKABLE void itemsReorderd();
    void searchTouched(QObject* button) override;
    void searchData(const QString& text) override;

private:
    QList<SortPtr>* listSorts() const;
    void takeRowsFromList();
    void openCopy(const SortPtr& shown);

    QueryEditorRecords<Sort> records_;
};
