#pragma once

#include "core/bridge/ResponseTable.h"
#include "reports/ReportProtocol.h"

#include <QHash>
#include <QPointer>
#include <memory>

class BaseDataController;
class TableDataController;

// The export's view of a grid: the title of its screen, and the columns and rows of the table its data
// controller holds now (the current page). Image columns ("QDGUDP" names) are never exported.
class TableReportDataSource : public ReportProtocol {
public:
    explicit TableReportDataSource(TableDataController* dataController);
    ~TableReportDataSource() override;

    // The grid's data controller; kept alive when its screen holds it in a shared pointer.
    TableDataController* tableDataController() const { return tableDataController_.data(); }
    // Column key -> column Name of the exported columns, rebuilt by reportColumns.
    const OrderedDictionary& mustacheColumns() const { return mustacheColumns_; }

    QString reportTitle() override;
    quint64 reportRowsCount() override;
    OrderedDictionary reportColumns() override;
    QList<double> reportColumnWidths() override;
    QVariantMap reportRow(quint64 index) override;
    QVariantMap reportRowFormatted(quint64 index) override;

    // The prefix of the grid's image columns.
    static bool isExportedColumn(const ResponseColumn& column);
    // Points added to each grid column width.
    static constexpr double kWidthMargin = 15;

private:
    // The data controller's table, taken on the main thread; the rows are read from this one, so a page
    // that arrives while an export runs cannot change what it writes.
    ResponseTablePtr currentTable();

    // Cell Column (a column's Order) -> the keys its value goes to, for the table the keys were made from.
    QHash<quint64, QStringList> keysByOrder_;
    ResponseTablePtr keyedTable_;

    QPointer<TableDataController> tableDataController_;
    std::shared_ptr<BaseDataController> keepAlive_;
    OrderedDictionary mustacheColumns_;
    ResponseTablePtr table_;
};
