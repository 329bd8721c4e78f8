// A column grid of 100,000 rows x 10 columns from a table reply, offscreen: time from the read reply to
// the first paint, one full scroll from top to bottom, and memory of the grid against the reply records.
#include "core/bridge/MatrixResponse.h"
#include "framework/data/FrameworkClasses.h"
#include "framework/data/TableDataController.h"
#include "framework/screens/BridgeScreenData.h"
#include "platform/Device.h"
#include "platform/MainWindow.h"
#include "platform/NavigationController.h"
#include "shell/ShellClasses.h"
#include "shell/controllers/MainCollectionViewController.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>

namespace {

constexpr int ColumnCount = 10;
constexpr int RowCount = 100000;

QByteArray makeReply(int rows) {
    QByteArray json;
    json.reserve(qsizetype(rows) * 360);
    json +=
        R"({"Success":true,"Id":"result-1","Tables":[{"Name":"Generated","CurrentPage":1,"TotalPages":1,"Columns":[)";
    for (int c = 0; c < ColumnCount; ++c) {
        if (c)
            json += ',';
        json += R"({"Name":"Column)" + QByteArray::number(c) + R"(","Header":"Column )" +
                QByteArray::number(c) + R"(","Length":12,"Order":)" + QByteArray::number(c + 1) +
                R"(,"Hide":"N"})";
    }
    json += R"(],"Rows":[)";
    for (int r = 0; r < rows; ++r) {
        if (r)
            json += ',';
        json += R"({"Order":)" + QByteArray::number(r) + R"(,"Columns":[)";
        for (int c = 0; c < ColumnCount; ++c) {
            if (c)
                json += ',';
            json += R"({"Column":)" + QByteArray::number(c + 1) + R"(,"Value":)";
            json += c % 2 ? QByteArray::number(qint64(r) * 7 + c)
                          : R"(")" + QByteArray("item ") + QByteArray::number(r) + '-' +
                                QByteArray::number(c) + '"';
            json += '}';
        }
        json += "]}";
    }
    json += "]}]}";
    return json;
}

size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

double peakRssMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

std::shared_ptr<BridgeScreenData> screen() {
    auto definition = std::make_shared<BridgeScreenData>();
    definition->id = QStringLiteral("SCREEN_BENCH");
    definition->dataController = QStringLiteral("TableDataController");
    definition->rowView = QStringLiteral("ColumnsRowViewController");
    definition->disclosure = true;
    return definition;
}

struct Reply {
    MatrixResponsePtr response;
    size_t recordBytes = 0;
};

const Reply& reply() {
    static Reply read = [] {
        const QByteArray text = makeReply(RowCount);
        Reply made;
        const size_t before = heapInUse();
        made.response = std::make_shared<MatrixResponse>();
        made.response->FromJSON(text);
        made.recordBytes = heapInUse() - before;
        return made;
    }();
    return read;
}

// A grid screen in a window, shown and drawn once with no rows, as it is before the reply arrives.
struct Screen {
    MainWindow window;
    MainCollectionViewController* grid = nullptr;
    Screen() {
        window.resize(1024, 768);
        grid = new MainCollectionViewController;
        grid->setScreen(screen());
        window.navigationController()->setRootViewController(grid);
        window.show();
        QCoreApplication::processEvents();
        window.repaint();
    }
    // What the table controller's reply handler does with a read reply.
    void deliver(const MatrixResponsePtr& response) {
        BaseDataController* data = grid->dataController.get();
        data->response = response;
        data->table = response->Tables.first();
        data->rows.reserve(data->table->Rows.size());
        for (const ResponseRowPtr& row : data->table->Rows)
            data->rows.append(QVariant::fromValue(row));
        grid->afterLoad();
        window.repaint();
    }
};

void BM_FirstPaintAfterReply(benchmark::State& state) {
    const Reply& read = reply();
    size_t gridBytes = 0;
    for (auto _ : state) {
        auto screen = std::make_unique<Screen>();
        const size_t before = heapInUse();
        const auto start = std::chrono::steady_clock::now();
        screen->deliver(read.response);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        gridBytes = heapInUse() - before;
        state.SetIterationTime(elapsed.count());
        state.counters["first_paint_ms"] = elapsed.count() * 1000;
        state.counters["cells"] = double(screen->grid->collectionView()->createdCells());
    }
    state.counters["reply_records_MB"] = double(read.recordBytes) / (1024 * 1024);
    state.counters["grid_added_MB"] = double(gridBytes) / (1024 * 1024);
    state.counters["peak_rss_MB"] = peakRssMb();
}
BENCHMARK(BM_FirstPaintAfterReply)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FullScrollTopToBottom(benchmark::State& state) {
    const Reply& read = reply();
    Screen screen;
    screen.deliver(read.response);
    CollectionView* view = screen.grid->collectionView();
    QScrollBar* bar = view->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(0);
        const quint64 configured = view->configuredCells();
        const quint64 created = view->createdCells();
        const auto start = std::chrono::steady_clock::now();
        int steps = 0;
        for (int y = 0; y <= bar->maximum(); y += bar->pageStep(), ++steps) {
            bar->setValue(y);
            view->viewport()->repaint();
            // Each step is one scroll event; the loop runs between them.
            QCoreApplication::processEvents();
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        state.counters["scroll_ms"] = elapsed.count() * 1000;
        state.counters["pages"] = steps;
        state.counters["cells_filled"] = double(view->configuredCells() - configured);
        state.counters["cells_made"] = double(view->createdCells() - created);
    }
    state.counters["peak_rss_MB"] = peakRssMb();
}
BENCHMARK(BM_FullScrollTopToBottom)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerFrameworkClasses();
    registerShellClasses();
    Device::setOverrideForTesting(QSizeF(1024, 768));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
