// Writing a grid as an .xls workbook: a 10,000 x 10 text grid and a 65,535-row one, each built from
// ready texts and saved to a file, the first workbook of the process apart from warm ones. Where
// LibreOffice is installed (bench/peers/install-peers.sh), the same 10,000 rows as CSV converted to .xls by
// LibreOffice headless in the same run, first with a fresh profile and then warm, and the ratios.
#include "reports/xls/XlsWorkbook.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Both loops of the workbook writer and the grid builder run to this count, so headers and rows
// have the same width.
constexpr int ColumnCount = 10;
constexpr int SmallRows = 10000;
// With the header in row 0 this fills the 65,536 rows that an .xls sheet can hold, so it can't
// grow.
constexpr int LargeRows = 65535;

struct TextGrid {
    QStringList headers;
    QList<QStringList> rows;
};

// Builds the grid for a row count on the first call and returns the kept one afterwards.
// References into a std::map survive later insertions, so a caller may hold one grid while another
// size is built. Empty headers mark a grid that hasn't been built yet.
const TextGrid& textGrid(int rows) {
    static std::map<int, TextGrid> grids;
    TextGrid& grid = grids[rows];
    if (grid.headers.isEmpty()) {
        for (int c = 0; c < ColumnCount; ++c)
            grid.headers.append(QStringLiteral("Column %1").arg(c));
        grid.rows.reserve(rows);
        for (int r = 0; r < rows; ++r) {
            QStringList row;
            // Even columns hold text and odd ones digits: row 3 gives "item 3-2" in column 2 and 3
            // * 7 + 1 = "22" in column 1. None of the texts contains a comma or a quote, which
            // writePeerCsv relies on.
            for (int c = 0; c < ColumnCount; ++c)
                row.append(c % 2 ? QString::number(qint64(r) * 7 + c)
                                 : QStringLiteral("item %1-%2").arg(r).arg(c));
            grid.rows.append(row);
        }
    }
    return grid;
}

// Created on first use and removed with its contents when statics are destroyed at exit, so
// workbooks, CSV and office profile must not be needed after the process.
QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// What the report controller does with a grid: widths, bold header, a label per cell, save.
double writeWorkbookSeconds(const TextGrid& grid, const QString& path) {
    // The time covers construction, all labels and the save. The end is read in the return
    // expression, before the workbook is destroyed, so its destruction isn't counted.
    const auto start = std::chrono::steady_clock::now();
    XlsWorkbook workbook(QStringLiteral("Generated"));
    for (int c = 0; c < ColumnCount; ++c)
        workbook.setColumnWidth(c, quint16(115 * 256 / 10));
    const int bold = workbook.addBoldFormat(QStringLiteral("Verdana"));
    for (int c = 0; c < ColumnCount; ++c)
        workbook.label(0, c, grid.headers[c], bold);
    for (qsizetype r = 0; r < grid.rows.size(); ++r) {
        const QStringList& row = grid.rows[r];
        // Data starts one row down because row 0 holds the headers; grid row 65534 lands in sheet
        // row 65535, the last one.
        for (int c = 0; c < ColumnCount; ++c)
            workbook.label(int(r + 1), c, row[c]);
    }
    // A failed save ends the process, so it can't enter the results as a fast time.
    QString error;
    if (!workbook.save(path, &error))
        qFatal("%s", qPrintable(error));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Mean seconds per iteration by key, filled by recordMean during the run and read by printRatio
// after it.
std::map<std::string, double> measured;

// The library may call a benchmark several times with growing iteration counts; each call
// overwrites the entry, so the last and longest run stands. 0.5 s over 10 iterations is stored as
// 0.05.
void recordMean(benchmark::State& state, const std::string& name, double total) {
    if (state.iterations() > 0)
        measured[name] = total / double(state.iterations());
}

// The grid is fetched before the loop, and with manual time just the seconds passed to
// SetIterationTime count, so building the texts stays out of the result.
void runOurs(benchmark::State& state, const std::string& name, int rows) {
    const TextGrid& grid = textGrid(rows);
    const QString path = scratch().filePath(QStringLiteral("ours-%1.xls").arg(rows));
    double total = 0;
    for (auto _ : state) {
        const double seconds = writeWorkbookSeconds(grid, path);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    // Read after the loop, outside the timing: the size of the file that the last iteration left.
    state.counters["bytes"] = double(QFile(path).size());
    recordMean(state, name, total);
}

// Registered first, so it is the process's first workbook: cold allocator, first page faults.
void BM_XlsFirstWorkbook10000(benchmark::State& state) {
    textGrid(SmallRows);
    runOurs(state, "first10000", SmallRows);
}
// Exactly one iteration, since a second would already be warm and pull the mean down.
BENCHMARK(BM_XlsFirstWorkbook10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_XlsWorkbook10000(benchmark::State& state) {
    runOurs(state, "warm10000", SmallRows);
}
BENCHMARK(BM_XlsWorkbook10000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_XlsWorkbook65535(benchmark::State& state) {
    runOurs(state, "warm65535", LargeRows);
}
// Its mean is recorded but has no LibreOffice counterpart, so main prints no ratio for it.
BENCHMARK(BM_XlsWorkbook65535)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Writes the same header and rows as the workbook gets, joined without quoting. The QFile closes
// as the function returns, so the data is flushed before soffice opens the path.
QString writePeerCsv() {
    const TextGrid& grid = textGrid(SmallRows);
    const QString path = scratch().filePath(QStringLiteral("peer.csv"));
    QFile csv(path);
    if (!csv.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    csv.write(grid.headers.join(u',').toUtf8() + '\n');
    for (const QStringList& row : grid.rows)
        csv.write(row.join(u',').toUtf8() + '\n');
    return path;
}

// One LibreOffice conversion of the CSV to .xls, as a separate headless process.
double libreOfficeSeconds(const QString& soffice, const QString& csv, const QString& profile) {
    // Process start and exit are part of the time, as each conversion launches soffice anew.
    const auto start = std::chrono::steady_clock::now();
    QProcess office;
    // UserInstallation takes a URL, hence fromLocalFile. A profile of its own keeps the run apart
    // from the user's LibreOffice settings.
    office.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                           QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                           QStringLiteral("--infilter=CSV:44,34,76,1"), QStringLiteral("--convert-to"),
                           QStringLiteral("xls"), QStringLiteral("--outdir"), scratch().path(), csv});
    // Waits up to ten minutes. A program that fails to start also makes waitForFinished return
    // false and ends the bench here.
    if (!office.waitForFinished(600000) || office.exitCode() != 0)
        qFatal("LibreOffice failed: %s", office.readAllStandardError().constData());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Registers at run time because the peer depends on soffice being on the PATH. The BENCHMARK
// macros have registered before main, so these run after our own and leave the first workbook
// first.
void registerLibreOfficePeer() {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        std::fprintf(stderr,
                     "LibreOffice (soffice) not found: the peer is skipped (bench/peers/install-peers.sh)\n");
        return;
    }
    // Both conversions share this directory: the first run fills it and the second finds it
    // filled, so their registration order matters.
    const QString profile = scratch().filePath(QStringLiteral("office-profile"));
    // The first run has a fresh profile: the first conversion a person would wait for.
    const auto conversion = [soffice, profile](const char* key) {
        // Captures by value, as the benchmark runs after this function has returned; the key is a
        // string literal and outlives it.
        return [soffice, profile, key](benchmark::State& state) {
            const QString csv = writePeerCsv();
            double total = 0;
            for (auto _ : state) {
                const double seconds = libreOfficeSeconds(soffice, csv, profile);
                state.SetIterationTime(seconds);
                total += seconds;
            }
            recordMean(state, key, total);
        };
    };
    benchmark::RegisterBenchmark("BM_LibreOfficeFirstCsvToXls10000", conversion("officeFirst10000"))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_LibreOfficeCsvToXls10000", conversion("officeWarm10000"))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
}

// Prints nothing when either side was not measured, as when the peer is absent or a filter left it
// out. Means of 5 s and 0.02 s print as 5000 ms, 20.00 ms and 250x.
void printRatio(const char* what, const std::string& office, const std::string& ours) {
    if (measured.count(office) && measured.count(ours) && measured[ours] > 0)
        std::printf("%s: LibreOffice %.0f ms, ours %.2f ms, ours %.0fx faster\n", what,
                    measured[office] * 1000, measured[ours] * 1000, measured[office] / measured[ours]);
}

} // namespace

// Registration has to precede the run, and the ratios follow it because the means exist only then.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    registerLibreOfficePeer();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRatio("10,000 x 10, first call", "officeFirst10000", "first10000");
    printRatio("10,000 x 10, warm", "officeWarm10000", "warm10000");
    return 0;
}
