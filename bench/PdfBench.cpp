// The PDF report of a generated grid of 10 columns: 10,000 and 100,000 rows through the report template
// and the pagination kit, offscreen. The first report of the process (fonts and the template resource
// loaded on first use) is timed apart from warm ones; peak memory and the PDF's size are counters.
//
// --write-html=<file> --rows=<n> writes the same report as one HTML document (every row in one table) for
// a browser to print, as bench/peers/chromium-pdf.sh does.
#include "BenchMain.h"
#include "PeakMemory.h"
#include "reports/pdf/DoralinGenerator.h"
#include "reports/pdf/DoralinGeneratorDataSource.h"
#include "reports/pdf/DoralinGeneratorDelegate.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <benchmark/benchmark.h>
#include <kainjow/mustache.hpp>

namespace {

constexpr int ColumnCount = 10;
// The product with ColumnCount, 1000, goes out twice: as the tableWidth parameter and as the last
// argument of createReportWithName1, so both follow a change here.
constexpr double ColumnWidth = 100;

// The text depends only on row and column, so the PDF and the HTML show the same cells. Callers
// count columns from 1: in row 3, column 1 gives 3 * 7 + 1 = 22 and column 2 gives "item 3-2".
QString cellText(quint64 row, int column) {
    return column % 2 ? QString::number(qint64(row) * 7 + column)
                      : QStringLiteral("item %1-%2").arg(row).arg(column);
}

// Values shared by both outputs: the generator asks for them tag by tag, while writeHtml copies
// them all into its context.
const QVariantMap& parameters() {
    static const QVariantMap values{{"title", "Generated rows"},
                                    {"currentDate", "15 Dec 2026, 10:00"},
                                    {"htmlColorHex", "1F4E79"},
                                    {"headerColorHex", "FFFFFF"},
                                    {"rowalternateColorHex", "EEF3F8"},
                                    {"tableWidth", QString::asprintf("%f", ColumnCount * ColumnWidth)}};
    return values;
}

// The template as the export fills it in.
QString templateText() {
    QFile file(QStringLiteral(":/report.mustache"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString header;
    QString content;
    for (int c = 1; c <= ColumnCount; ++c) {
        header += QString::asprintf("<th style=\"width:%fpx;\">\r\n", ColumnWidth) +
                  QStringLiteral("Column %1 \r\n</th>\r\n").arg(c);
        // Only %1 is replaced here; the double braces stay as a mustache tag, whose name must
        // match the keys that the items are filled with.
        content += QString::asprintf("<td style=\"width:%fpx;\">\r\n", ColumnWidth) +
                   QStringLiteral("{{Column%1}}\r\n</td>\r\n").arg(c);
    }
    // The placeholders are swapped as plain text before rendering, because mustache does not
    // expand tags found inside a value: the Column tags would otherwise be printed literally.
    return QString::fromUtf8(file.readAll())
        .replace(QStringLiteral("{{{Header}}}"), header)
        .replace(QStringLiteral("{{{Content}}}"), content);
}

// Rows made as they are asked for, as the export's formatted rows are.
class Report : public DoralinGeneratorDataSource, public DoralinGeneratorDelegate {
public:
    explicit Report(quint64 rows) : rows_(rows) {}

    // Answers the generator's requests: a list of row maps for "items", otherwise the parameter of
    // that name, or an invalid QVariant if there is none.
    QVariant reportsGenerator(DoralinGenerator*, const QString&, const QString& tag, quint64, quint64 offset,
                              quint64 itemsCount) override {
        if (tag != QLatin1String("items"))
            return parameters().value(tag);
        QVariantList items;
        // The end is clipped to the row count: with 1,000 rows, offset 950 and a count of 100 give
        // rows 950 to 999, and an offset at or past the end gives an empty list.
        for (quint64 row = offset; row < qMin(offset + itemsCount, rows_); ++row) {
            QVariantMap item;
            for (int c = 1; c <= ColumnCount; ++c)
                item.insert(QStringLiteral("Column%1").arg(c), cellText(row, c));
            items.append(item);
        }
        return items;
    }
    void reportsGenerator(DoralinGenerator*, const QByteArray& bytes) override {
        pdf = bytes;
        // Quitting affects only a loop that is already running, so run() relies on the result
        // arriving after it has entered exec().
        loop.quit();
    }
    void reportsGeneratorDidFail(DoralinGenerator*, const QString& message) override {
        failure = message;
        loop.quit();
    }

    // Milliseconds from the start call to the delivered document.
    double run() {
        // The clock starts before templateText(), so filling in the template counts towards the
        // time.
        QElapsedTimer timer;
        timer.start();
        QString error;
        // This object both supplies the data and receives the result, so it has to live until one
        // of the two final callbacks has come. An error reported through the last pointer skips
        // the loop.
        DoralinGenerator::sharedGenerator()->createReportWithName1(QStringLiteral("Generated rows"),
                                                                   templateText(), 100, rows_, 1, this, this,
                                                                   &error, ColumnCount * ColumnWidth);
        if (!error.isEmpty())
            failure = error;
        else
            loop.exec();
        return timer.nsecsElapsed() / 1e6;
    }

    QByteArray pdf;
    // Empty means success; errors from the start call and from the later callback both end up
    // here.
    QString failure;

private:
    quint64 rows_;
    QEventLoop loop;
};

void report(benchmark::State& state, bool first) {
    const auto rows = quint64(state.range(0));
    // Shared by the first-call and warm benchmarks, so a report made by either one rules out a
    // later first-call figure.
    static bool firstDone = false;
    if (first && firstDone) {
        state.SkipWithError("only the process's first report is a first call; run it alone or first");
        return;
    }
    double pdfMb = 0;
    for (auto _ : state) {
        Report made(rows);
        const double ms = made.run();
        // Set before the failure check, since even a failed attempt may have loaded what a first
        // call pays for.
        firstDone = true;
        if (!made.failure.isEmpty()) {
            state.SkipWithError(made.failure.toStdString().c_str());
            return;
        }
        // The library expects seconds, and run() returns milliseconds. The file written below
        // falls outside this manual time.
        state.SetIterationTime(ms / 1000);
        pdfMb = made.pdf.size() / 1048576.0;
        if (qEnvironmentVariableIsSet("PELLORIN_PDF_OUT")) {
            QFile out(qEnvironmentVariable("PELLORIN_PDF_OUT"));
            if (out.open(QIODevice::WriteOnly))
                out.write(made.pdf);
        }
    }
    state.counters["rows"] = double(rows);
    state.counters["pdf_MB"] = pdfMb;
    state.counters["peak_rss_MB"] = peakRssMb();
}

void BM_PdfReportFirstCall(benchmark::State& state) {
    report(state, true);
}
// Registered ahead of the warm runs because benchmarks run in registration order. The fixed single
// iteration keeps warm reports out of the average.
BENCHMARK(BM_PdfReportFirstCall)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PdfReportWarm(benchmark::State& state) {
    report(state, false);
}
// 1,000 rows too, for a browser that takes minutes over 10,000.
BENCHMARK(BM_PdfReportWarm)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PdfReportWarm)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PdfReportWarm)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The whole report as one page of HTML: every section shown, every row in the table.
bool writeHtml(const QString& path, quint64 rows) {
    using namespace kainjow::mustache;
    data context;
    // A true value makes mustache render a section once, so header, content and footer all appear
    // on the single page.
    for (const char* section : {"documentHeader", "pageHeader", "pageContent", "pageFooter"})
        context.set(section, data(true));
    context.set("pageNumber", "1");
    for (auto it = parameters().constBegin(); it != parameters().constEnd(); ++it)
        context.set(it.key().toStdString(), it.value().toString().toStdString());
    data items(data::type::list);
    for (quint64 row = 0; row < rows; ++row) {
        data item;
        for (int c = 1; c <= ColumnCount; ++c)
            item.set(QStringLiteral("Column%1").arg(c).toStdString(), cellText(row, c).toStdString());
        // Odd rows counted from 0 are marked, so the first row is plain and the second is
        // alternate.
        item.set("alternateRow", data(row % 2 == 1));
        items.push_back(item);
    }
    context.set("items", items);
    mustache page(templateText().toStdString());
    const std::string html = page.render(context);
    QFile out(path);
    // Validity is tested first, so a template error leaves an existing output file untouched.
    if (!page.is_valid() || !out.open(QIODevice::WriteOnly))
        return false;
    out.write(html.data(), qint64(html.size()));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication, which picks its platform plugin while being constructed.
    useOffscreenUnlessPlatformChosen();
    QApplication app(argc, argv);
    QString htmlPath;
    quint64 htmlRows = 10000;
    for (const QString& argument : QCoreApplication::arguments()) {
        if (argument.startsWith(QLatin1String("--write-html=")))
            htmlPath = argument.mid(13);
        else if (argument.startsWith(QLatin1String("--rows=")))
            htmlRows = argument.mid(7).toULongLong();
    }
    if (!htmlPath.isEmpty())
        return writeHtml(htmlPath, htmlRows) ? 0 : 1;
    return runSelectedBenchmarks(argc, argv);
}
