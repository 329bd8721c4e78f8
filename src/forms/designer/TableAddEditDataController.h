#pragma once

#include "forms/designer/TableColumn.h"
#include "forms/designer/TableDesignerMap.h"
#include "framework/data/TableDataController.h"

#include <QMutex>
#include <QStringList>

class TableViewController;

// The designer's column list, kept in memory from the one column call on: column add, edit and delete
// with their checks, and the script call whose text opens in the query studio.
class TableAddEditDataController : public TableDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TableAddEditDataController(QObject* parent = nullptr);

    // The map of the screen it shows; null before it has one.
    const TableDesignerMap* map() const;
    TableViewController* tableViewController() const;
    // The tables list's last button was edit.
    bool isTableEdit() const;
    // A cell of the row selected on that screen (this one or an ancestor); empty when none.
    QString cellIn(const QString& screenId, const QString& column) const;

    // The columns are fetched once; later loads only redraw.
    void loadData(const ParentPtr& parent) override;
    bool isAsyncLoad() const override { return !response; }
    Q_INVOKABLE QVariantList tableParameters();
    // "Add Table" or "Edit Table".
    Q_INVOKABLE QString getTitle() override;

    // While a column form is built (on the pool): the data types, "None" first, fetched once; an edited
    // column's own type is added when the server does not list it.
    QStringList getDataTypes();
    // The designer whose column form is being built, and whether that form adds a column.
    static TableAddEditDataController* building();
    bool isColumnEdit() const { return lastClickedButton == 2; }

    Q_INVOKABLE void addRow();
    Q_INVOKABLE QVariant getnewRow();
    Q_INVOKABLE void editRow() override;
    Q_INVOKABLE bool deleteRow();
    // Checks the column and writes it into the list; false with the failed checks shown.
    Q_INVOKABLE bool saveRow(const QVariant& column);
    Q_INVOKABLE void scriptTouched(QObject* button);

private:
    void showColumnForm(const TableColumnPtr& column);
    TableColumnPtr columnOfRow(const ResponseRowPtr& row) const;
    // The column row the user selected among those shown; null when none is.
    ResponseRowPtr selectedColumnRow() const;
    // A column saved while a search filters the grid stays shown although the search may not match it.
    void keepShownDuringSearch(const ResponseRowPtr& row);
    void writeColumn(ResponseRow& row, const TableColumn& column) const;

    mutable QMutex mutex_;
    bool dataTypesFetched_ = false;
    QStringList dataTypes_;
    QString editedType_;
};
