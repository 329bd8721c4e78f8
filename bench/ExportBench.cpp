// Exports of a grid's table through the report data source and the export controller, as the pool runs
// them: CSV of 10,000 and 100,000 rows x 10 columns and XLS of 10,000, in rows per second. A tenth of the
// texts need quoting (a comma, a quote or a line break) and every third column holds numbers.
#include "core/bridge/ResponseTable.h"
#include "framework/data/TableDataController.h"
#include "reports/ReportController.h"
#include "reports/TableReportDataSource.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int ExportColumns = 10;

ResponseTablePtr makeExportTable(int rows) {
    auto table = std::make_shared<ResponseTable>();
    table->Name = QStringLiteral("Generated");
    for (int c = 0; c < ExportColumns; ++c) {
        ResponseColumn column;
        column.Name = QStringLiteral("column%1").arg(c);
        column.Header = QStringLiteral("Column %1").arg(c);
        column.Length = 12;
        column.Order = quint64(c + 1);
        column.Hide = QStringLiteral("N");
        table->Columns.append(column);
    }
    table->Rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        auto row = std::make_shared<ResponseRow>();
        row->Order = quint64(r);
        for (int c = 0; c < ExportColumns; ++c) {
            ResponseRowColumn cell;
            cell.Column = quint64(c + 1);
            if (c % 3 == 2)
                cell.Value = r * 10 + c;
            else if (r % 10 == 0)
                cell.Value = QStringLiteral("row %1, \"cell\" %2").arg(r).arg(c);
            else
                cell.Value = QStringLiteral("row %1 cell %2").arg(r).arg(c);
            row->Columns.append(cell);
        }
        table->Rows.append(row);
    }
    return table;
}

// One export of the whole table as CSV text, from the snapshot to the bytes the file or mail gets.
void BM_ExportCsv(benchmark::State& state) {
    const int rows = int(state.range(0));
    TableDataController controller;
    controller.table = makeExportTable(rows);
    auto source = std::make_shared<TableReportDataSource>(&controller);
    auto report = std::make_shared<ReportController>(nullptr, source);
    qsizetype bytes = 0;
    for (auto _ : state) {
        report->takeSnapshot();
        const QByteArray csv = report->toCSV().toUtf8();
        bytes = csv.size();
        benchmark::DoNotOptimize(csv.constData());
    }
    state.counters["rows_per_second"] =
        benchmark::Counter(double(rows) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["csv_MB"] = double(bytes) / (1024 * 1024);
}
BENCHMARK(BM_ExportCsv)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same grid as an XLS workbook through the controller: formatted rows, the workbook written to its
// temporary folder and read back.
void BM_ExportXls(benchmark::State& state) {
    const int rows = int(state.range(0));
    TableDataController controller;
    controller.table = makeExportTable(rows);
    auto source = std::make_shared<TableReportDataSource>(&controller);
    auto report = std::make_shared<ReportController>(nullptr, source);
    qsizetype bytes = 0;
    for (auto _ : state) {
        report->takeSnapshot();
        QString error;
        const QByteArray xls = report->toExcelData(&error);
        if (xls.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        bytes = xls.size();
        benchmark::DoNotOptimize(xls.constData());
    }
    state.counters["rows_per_second"] =
        benchmark::Counter(double(rows) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["xls_MB"] = double(bytes) / (1024 * 1024);
}
BENCHMARK(BM_ExportXls)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The data source reads the grid's table on the main thread; the theme and fonts need a GUI application.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
