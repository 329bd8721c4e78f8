/*
 * Serves an export from one held copy of the grid's table pointer. Calls on the main thread take
 * the controller's present table through currentTable, while reportRow reads the table already
 * taken. reportColumns numbers the exported columns and builds the lookups that reportRow and
 * reportColumnWidths depend on, so it belongs before any row is read. reportRowFormatted only
 * turns the values of reportRow into text.
 */
#include "reports/TableReportDataSource.h"

#include "core/helpers/Strings.h"
#include "framework/data/TableDataController.h"
#include "platform/Dispatch.h"
#include "shell/controllers/CollectionViewController.h"
#include "shell/rows/ColumnsRowViewController.h"

// The weak pointer is tested first because shared_from_this throws when no shared pointer owns the
// controller; such a controller is followed by the QPointer alone, which turns null when it is
// deleted.
TableReportDataSource::TableReportDataSource(TableDataController* dataController)
    : tableDataController_(dataController) {
    // A controller its screen owns through a shared pointer stays alive as long as this source.
    if (dataController && !dataController->weak_from_this().expired())
        keepAlive_ = dataController->shared_from_this();
}

TableReportDataSource::~TableReportDataSource() = default;

bool TableReportDataSource::isExportedColumn(const ResponseColumn& column) {
    return !column.Name.startsWith(QLatin1String("QDGUDP"));
}

// Off the main thread this returns the table taken last, or null if none was, and leaves the
// controller's table member unread. A deleted controller also leaves the last table in place.
ResponseTablePtr TableReportDataSource::currentTable() {
    if (tableDataController_ && Dispatch::isMainThread())
        table_ = tableDataController_->table;
    return table_;
}

QString TableReportDataSource::reportTitle() {
    const auto* grid = tableDataController_
                           ? qobject_cast<ViewController*>(tableDataController_->viewController())
                           : nullptr;
    return grid ? grid->title() : QString();
}

quint64 TableReportDataSource::reportRowsCount() {
    const ResponseTablePtr table = currentTable();
    return table ? static_cast<quint64>(table->Rows.size()) : 0;
}

OrderedDictionary TableReportDataSource::reportColumns() {
    OrderedDictionary headers;
    mustacheColumns_ = OrderedDictionary();
    keysByOrder_.clear();
    const ResponseTablePtr table = currentTable();
    // Remembers which table the Order lookup belongs to, so reportRow can tell when a later table
    // has replaced it.
    keyedTable_ = table;
    if (!table)
        return headers;
    qint64 number = 0;
    QHash<QString, QStringList> keysByName;
    for (const ResponseColumn& column : table->Columns) {
        if (!isExportedColumn(column))
            continue;
        // Skipped columns use up no number: with A, an image column and B, the keys are Column1
        // for A and Column2 for B.
        const QString key = QStringLiteral("Column%1").arg(++number);
        headers.setObject(column.Header, key);
        mustacheColumns_.setObject(column.Name, key);
        keysByName[column.Name].append(key);
    }
    // A cell belongs to every column of its Order, and a value to every key of its column's name, as in
    // ResponseRow::ToDictionary; worked out once here rather than once per row.
    for (const ResponseColumn& column : table->Columns) {
        // Two columns named A with Orders 0 and 3 give both Orders the keys of both columns, so a
        // cell of either fills both. Image columns have no keys and find nothing here.
        const auto keys = keysByName.constFind(column.Name);
        if (keys != keysByName.constEnd())
            keysByOrder_[column.Order].append(*keys);
    }
    return headers;
}

QList<double> TableReportDataSource::reportColumnWidths() {
    if (mustacheColumns_.count() == 0)
        reportColumns();
    QHash<QString, double> widths;
    if (TableDataController* controller = tableDataController_.data()) {
        auto* grid = dynamic_cast<CollectionViewController*>(controller->viewController());
        auto* columnsView =
            grid ? dynamic_cast<ColumnsRowViewController*>(grid->rowViewContoller()) : nullptr;
        if (columnsView && columnsView->columnWidth)
            widths = *columnsView->columnWidth;
        else
            widths = ColumnsRowViewController::getColumnWidths(controller, grid ? grid->rowAreaWidth() : 0);
    }
    QList<double> out;
    out.reserve(mustacheColumns_.count());
    // Widths are looked up by column name, and an unknown name counts as 0: a grid width of 120
    // gives 135, a missing one 15.
    for (const QString& key : mustacheColumns_)
        out.append(widths.value(mustacheColumns_.objectForKey(key).toString(), 0) + kWidthMargin);
    return out;
}

QVariantMap TableReportDataSource::reportRow(quint64 index) {
    QVariantMap out;
    // The held table comes first, without a refresh, so the rows stay those of one page during an
    // export.
    const ResponseTablePtr table = table_ ? table_ : currentTable();
    if (!table || index >= static_cast<quint64>(table->Rows.size()))
        return out;
    const ResponseRowPtr& row = table->Rows.at(static_cast<qsizetype>(index));
    if (!row)
        return out;
    // The Order lookup is valid only for the table it was built from; with another one the values
    // are matched by column name below.
    if (table == keyedTable_) {
        const ResponseCells& cells = row->Columns;
        // Cells are taken in stored order, so for a shared key the last cell decides.
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const auto keys = keysByOrder_.constFind(cells.column(i));
            if (keys == keysByOrder_.constEnd())
                continue;
            // Empty cells give no value, and clear an earlier cell's, as ToDictionary does.
            const bool empty = cells.isEmptyValue(i);
            const QVariant value = empty ? QVariant() : cells.value(i);
            for (const QString& key : *keys) {
                if (empty)
                    out.remove(key);
                else
                    out.insert(key, value);
            }
        }
        return out;
    }
    const QVariantMap values = row->ToDictionary(table->Columns);
    for (const QString& key : mustacheColumns_) {
        const auto found = values.constFind(mustacheColumns_.objectForKey(key).toString());
        if (found != values.constEnd())
            out.insert(key, found.value());
    }
    return out;
}

QVariantMap TableReportDataSource::reportRowFormatted(quint64 index) {
    QVariantMap row = reportRow(index);
    for (auto it = row.begin(); it != row.end(); ++it)
        it.value() = Strings::getString(it.value());
    return row;
}
