#pragma once

#include "framework/data/QueryEditorRecords.h"
#include "framework/data/TableDataController.h"

// The filter editor: edits the filters of the list that opened it; its search button reloads that list.
// The form edits a copy of a filter, which is written back only when it is valid.
class FilterDataController : public TableDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit FilterDataController(QObject* parent = nullptr);

    // The rows are the list's filters.
    void loadData(const ParentPtr& parent) override;
    GMGridDataPtr getGMGridData(qint64 index) override;
    Q_INVOKABLE void addRow();
    Q_INVOKABLE void editRow() override;
    // The form's save: fills Column and SQL, checks the row and keeps it; false leaves the list as it was.
    Q_INVOKABLE bool saveRow(const QVariant& row);
    // Removes the filter the selection shows.
    Q_INVOKABLE bool deleteRow();
    // The rows are the list's own array: a drag's new order is the order the list sends.
    Q_INVOKABLE void itemsReorderd();
    void searchTouched(QObject* button) override;
    void searchData(const QString& text) override;

private:
    QList<FilterPtr>* listFilters() const;
    void takeRowsFromList();

    QueryEditorRecords<Filter> records_;
};
