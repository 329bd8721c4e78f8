// Exports of a grid's table through the report data source and the export controller, as the pool runs
// them: CSV of 10,000 and 100,000 rows x 10 columns and XLS of 10,000, in rows per second. A tenth of the
// texts need quoting (a comma, a quote or a line break) and every third column holds numbers.
#include "BenchMain.h"
#include "core/bridge/ResponseTable.h"
#include "framework/data/TableDataController.h"
#include "reports/ReportController.h"
#include "reports/TableReportDataSource.h"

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

// A grid's controller holding a generated table of the benchmark's row count and the export controller
// on its data source, as the grid's share button makes them.
struct ExportedGrid {
    explicit ExportedGrid(const benchmark::State& state) : rows(int(state.range(0))) {
        controller.table = makeExportTable(rows);
        source = std::make_shared<TableReportDataSource>(&controller);
        report = std::make_shared<ReportController>(nullptr, source);
    }
    // The rows exported a second and the size of the last export in MB, under `sizeCounter`.
    void count(benchmark::State& state, const char* sizeCounter) const {
        state.counters["rows_per_second"] =
            benchmark::Counter(double(rows) * double(state.iterations()), benchmark::Counter::kIsRate);
        state.counters[sizeCounter] = double(bytes) / (1024 * 1024);
    }

    const int rows;
    TableDataController controller;
    std::shared_ptr<TableReportDataSource> source;
    std::shared_ptr<ReportController> report;
    qsizetype bytes = 0;
};

// One export of the whole table as CSV text, from the snapshot to the bytes the file or mail gets.
void BM_ExportCsv(benchmark::State& state) {
    ExportedGrid grid(state);
    for (auto _ : state) {
        grid.report->takeSnapshot();
        const QByteArray csv = grid.report->toCSV().toUtf8();
        grid.bytes = csv.size();
        benchmark::DoNotOptimize(csv.constData());
    }
    grid.count(state, "csv_MB");
}
BENCHMARK(BM_ExportCsv)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same grid as an XLS workbook through the controller: formatted rows, the workbook written to its
// temporary folder and read back.
void BM_ExportXls(benchmark::State& state) {
    ExportedGrid grid(state);
    for (auto _ : state) {
        grid.report->takeSnapshot();
        QString error;
        const QByteArray xls = grid.report->toExcelData(&error);
        if (xls.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        grid.bytes = xls.size();
        benchmark::DoNotOptimize(xls.constData());
    }
    grid.count(state, "xls_MB");
}
BENCHMARK(BM_ExportXls)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

// The data source reads the grid's table on the main thread; the theme and fonts need a GUI application.
int main(int argc, char** argv) {
    return runGuiBenchmarks(argc, argv);
}
