// A query run answering 100,000 rows x 10 columns, offscreen, beside the reader that turns the reply's
// text into records in the same run: the studio's handling of the reply until its Table button shows
// (against the reader's time), Table to the result grid's first paint (the first time, and the best of
// three more once the heap has grown), and memory against the reader's (the tab, the studio's data
// controller and the grid share the reader's rows).
#include "BenchMain.h"
#include "GeneratedRows.h"
#include "PeakMemory.h"
#include "core/bridge/BridgeResponse.h"
#include "core/bridge/MatrixResponse.h"
#include "framework/data/FrameworkClasses.h"
#include "platform/Device.h"
#include "platform/MainWindow.h"
#include "platform/NavigationController.h"
#include "query/QueryModule.h"
#include "query/QueryRun.h"
#include "query/QueryScreens.h"
#include "query/QueryStudioContentViewController.h"
#include "query/QueryStudioViewController.h"
#include "shell/ShellClasses.h"
#include "shell/controllers/MainCollectionViewController.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int ColumnCount = 10;
constexpr int RowCount = 100000;

const QByteArray& replyText() {
    static const QByteArray text = generatedTableReply(
        RowCount, ColumnCount, [](int r, int c) { return QByteArray::number(qint64(r) * 7 + c); });
    return text;
}

MatrixResponsePtr smallReply() {
    auto reply = std::make_shared<MatrixResponse>();
    reply->FromJSON(
        generatedTableReply(1, ColumnCount, [](int r, int c) { return QByteArray::number(r + c); }));
    return reply;
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double ratio(double value, double yardstick) {
    return yardstick > 0 ? value / yardstick : 0;
}

// The studio on a window, over a plain first screen, with its first tab shown.
struct Studio {
    MainWindow window;
    QueryStudioViewController* studio = new QueryStudioViewController;
    Studio() {
        window.resize(1024, 768);
        auto* home = new BaseViewController;
        window.navigationController()->setRootViewController(home);
        studio->setScreen(
            QueryScreens::GetScreen(QStringLiteral("SCREEN_QUERY_STUDIO"), QStringLiteral("APP_MYSQL")));
        window.navigationController()->pushViewController(studio);
        window.show();
        while (!studio->contentController())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        window.repaint();
    }
    // The reply of a modal run of the tab shown, as the bridge client hands it over.
    std::shared_ptr<BridgeResponse> replyFor(const MatrixResponsePtr& reply) const {
        auto run = std::make_shared<QueryRun>();
        run->page = studio->fromTab();
        auto request = std::make_shared<BridgeRequest>();
        request->requestType = BridgeRequest::Matrix;
        request->tag = QVariant::fromValue(run);
        auto response = std::make_shared<BridgeResponse>();
        response->matrixResponse = reply;
        response->bridgeRequest = request;
        return response;
    }
};

// Once: the process's peak memory is a high-water mark, so a second pass would only measure the first.
void BM_ReplyToTableAndFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        // The yardstick: the reader's records from the reply's text, and the memory they take.
        const QByteArray& text = replyText();
        const size_t heapBefore = heapInUse();
        auto reply = std::make_shared<MatrixResponse>();
        const auto readStart = std::chrono::steady_clock::now();
        reply->FromJSON(text);
        const double readerMs = msSince(readStart);
        const size_t readerBytes = heapInUse() - heapBefore;
        const double readerPeakMb = peakRssMb();

        Studio screen;
        QueryStudioContentViewController* tab = screen.studio->contentController();
        // A small result first, so that what the process makes once (icons, fonts, the grid's classes) is
        // made before the figures; its time is the cold one.
        screen.studio->requestCompleted(screen.replyFor(smallReply()));
        const auto coldStart = std::chrono::steady_clock::now();
        tab->TableButtonTouch();
        screen.window.repaint();
        const double coldFirstPaintMs = msSince(coldStart);
        screen.window.navigationController()->popViewControllerAnimated(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        const size_t heapBeforeStudio = heapInUse();
        const auto replyStart = std::chrono::steady_clock::now();
        screen.studio->requestCompleted(screen.replyFor(reply));
        QCoreApplication::processEvents();
        const bool tableShown = tab->tableButton()->isVisible();
        const double replyMs = msSince(replyStart);

        const auto tableStart = std::chrono::steady_clock::now();
        tab->TableButtonTouch();

        auto* grid = qobject_cast<MainCollectionViewController*>(
            screen.window.navigationController()->topViewController());
        screen.window.repaint();
        const double firstPaintMs = msSince(tableStart);
        const size_t studioBytes = heapInUse() - heapBeforeStudio;
        // Again, with the heap grown: what the first time spent on taking memory from the system is left out.
        double warmMs = 0;
        for (int again = 0; again < 3; ++again) {
            screen.window.navigationController()->popViewControllerAnimated(false);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const auto start = std::chrono::steady_clock::now();
            tab->TableButtonTouch();
            screen.window.repaint();
            const double ms = msSince(start);
            warmMs = again == 0 ? ms : std::min(warmMs, ms);
        }

        state.SetIterationTime((replyMs + firstPaintMs) / 1000);
        state.counters["reader_ms"] = readerMs;
        state.counters["reply_to_table_ms"] = replyMs;
        state.counters["reply_to_table_ratio"] = ratio(replyMs, readerMs);
        state.counters["table_to_first_paint_ms"] = firstPaintMs;
        state.counters["table_to_first_paint_again_ms"] = warmMs;
        state.counters["small_table_to_first_paint_ms"] = coldFirstPaintMs;
        state.counters["table_shown"] = tableShown ? 1 : 0;
        // 1 when the grid shows the reader's own table: no copy of the rows was made.
        state.counters["rows_shared"] =
            grid && grid->dataController && grid->dataController->table == reply->Tables.first() ? 1 : 0;
        state.counters["reader_MB"] = double(readerBytes) / (1024 * 1024);
        state.counters["studio_and_grid_added_MB"] = double(studioBytes) / (1024 * 1024);
        state.counters["added_memory_ratio"] = ratio(double(studioBytes), double(readerBytes));
        state.counters["reader_peak_rss_MB"] = readerPeakMb;
        state.counters["peak_rss_MB"] = peakRssMb();
        state.counters["peak_rss_ratio"] = ratio(peakRssMb(), readerPeakMb);
    }
}
BENCHMARK(BM_ReplyToTableAndFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return runGuiBenchmarks(argc, argv, [] {
        registerFrameworkClasses();
        registerShellClasses();
        registerQueryModule();
        Device::setOverrideForTesting(QSizeF(1024, 768));
    });
}
