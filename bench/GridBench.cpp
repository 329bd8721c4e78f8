// A column grid of 100,000 rows x 10 columns from a table reply, offscreen: time from the read reply to
// the first paint, full scrolls from top to bottom (the first one after the first paint and a warm one,
// each beside a page of plain labels painted with the same texts in the same run), what a scroll makes
// (screen definitions, widgets), and memory of the grid against the reply records.
#include "BenchMain.h"
#include "GeneratedRows.h"
#include "PeakMemory.h"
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
#include <QChildEvent>
#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>

namespace {

constexpr int ColumnCount = 10;
constexpr int RowCount = 100000;

QByteArray makeReply(int rows) {
    return generatedTableReply(rows, ColumnCount,
                               [](int r, int c) { return QByteArray::number(qint64(r) * 7 + c); });
}

std::shared_ptr<BridgeScreenData> screen() {
    auto definition = std::make_shared<BridgeScreenData>();
    definition->id = QStringLiteral("SCREEN_BENCH");
    definition->dataController = QStringLiteral("TableDataController");
    definition->rowView = QStringLiteral("ColumnsRowViewController");
    definition->disclosure = true;
    // Rows open a child screen, as list screens do: the row image comes from its definition.
    definition->childscreen = QStringLiteral("SCREEN_BENCH_CHILD");
    definition->toSegue = QStringLiteral("Menu");
    return definition;
}

// Counts the widgets made while it is installed on the application.
class WidgetCounter : public QObject {
public:
    WidgetCounter() { qApp->installEventFilter(this); }
    ~WidgetCounter() override { qApp->removeEventFilter(this); }
    quint64 made = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent*>(event)->child()->isWidgetType())
            ++made;
        return QObject::eventFilter(watched, event);
    }
};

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

// Processor time of the calling thread: unlike the wall clock it leaves out the waits for the
// painter's helper threads, which a busy machine stretches.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
}

struct Pass {
    double ms = 0;
    double cpuMs = 0;
    int pages = 0;
    double msPerPage() const { return pages ? ms / pages : 0; }
    double cpuMsPerPage() const { return pages ? cpuMs / pages : 0; }
};

double ratio(double value, double yardstick) {
    return yardstick > 0 ? value / yardstick : 0;
}

// One full scroll of the grid, a page a step; each step is one scroll event and one paint.
Pass scrollOnce(CollectionView* view) {
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(0);
    QCoreApplication::processEvents();
    Pass pass;
    const auto start = std::chrono::steady_clock::now();
    const double cpu = threadCpuMs();
    for (int y = 0; y <= bar->maximum(); y += bar->pageStep(), ++pass.pages) {
        bar->setValue(y);
        view->viewport()->repaint();
        QCoreApplication::processEvents();
    }
    pass.cpuMs = threadCpuMs() - cpu;
    pass.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return pass;
}

// The yardstick: a viewport-sized page of plain labels, one per cell of a row, re-texted with the rows
// of each page and painted, as many pages as the grid's scroll.
class LabelPage {
public:
    LabelPage(QSize size, int rowsPerPage) : rowsPerPage_(rowsPerPage) {
        widget_.resize(size);
        auto* grid = new QGridLayout(&widget_);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        for (int r = 0; r < rowsPerPage; ++r) {
            for (int c = 0; c < ColumnCount; ++c) {
                auto* label = new QLabel(&widget_);
                label->setFixedHeight(30);
                grid->addWidget(label, r, c);
                labels_.append(label);
            }
        }
        widget_.show();
        QCoreApplication::processEvents();
    }
    Pass paint(const ResponseTable& table, int pages) {
        Pass pass;
        const qsizetype count = table.Rows.size();
        const auto start = std::chrono::steady_clock::now();
        const double cpu = threadCpuMs();
        for (; pass.pages < pages; ++pass.pages) {
            for (int r = 0; r < rowsPerPage_; ++r) {
                const ResponseRowPtr& row = table.Rows.at((qsizetype(pass.pages) * rowsPerPage_ + r) % count);
                const QVariantMap values = row->ToDictionary(table.Columns);
                for (int c = 0; c < ColumnCount; ++c)
                    labels_.at(r * ColumnCount + c)
                        ->setText(values.value(table.Columns.at(c).Name).toString());
            }
            widget_.repaint();
            QCoreApplication::processEvents();
        }
        pass.cpuMs = threadCpuMs() - cpu;
        pass.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        return pass;
    }

private:
    QWidget widget_;
    QList<QLabel*> labels_;
    int rowsPerPage_;
};

void BM_FullScrollTopToBottom(benchmark::State& state) {
    const Reply& read = reply();
    for (auto _ : state) {
        Screen screen;
        screen.deliver(read.response);
        CollectionView* view = screen.grid->collectionView();
        const quint64 definitions = ScreenData::definitionsMade();
        const quint64 configured = view->configuredCells();
        quint64 widgetsMade = 0;
        Pass first;
        Pass warm;
        {
            const WidgetCounter widgets;
            first = scrollOnce(view);
            warm = scrollOnce(view);
            widgetsMade = widgets.made;
        }
        const quint64 definitionsMade = ScreenData::definitionsMade() - definitions;

        const int rowsPerPage = view->viewport()->height() / 30;
        LabelPage labels(view->viewport()->size(), rowsPerPage);
        const Pass labelsFirst = labels.paint(*read.response->Tables.first(), first.pages);
        const Pass labelsWarm = labels.paint(*read.response->Tables.first(), warm.pages);

        state.SetIterationTime(warm.ms / 1000);
        state.counters["pages"] = warm.pages;
        state.counters["first_ms_per_page"] = first.msPerPage();
        state.counters["warm_ms_per_page"] = warm.msPerPage();
        state.counters["labels_first_ms_per_page"] = labelsFirst.msPerPage();
        state.counters["labels_warm_ms_per_page"] = labelsWarm.msPerPage();
        state.counters["first_ratio"] = ratio(first.msPerPage(), labelsFirst.msPerPage());
        state.counters["warm_ratio"] = ratio(warm.msPerPage(), labelsWarm.msPerPage());
        state.counters["first_cpu_ms_per_page"] = first.cpuMsPerPage();
        state.counters["warm_cpu_ms_per_page"] = warm.cpuMsPerPage();
        state.counters["labels_first_cpu_ms_per_page"] = labelsFirst.cpuMsPerPage();
        state.counters["labels_warm_cpu_ms_per_page"] = labelsWarm.cpuMsPerPage();
        state.counters["first_cpu_ratio"] = ratio(first.cpuMsPerPage(), labelsFirst.cpuMsPerPage());
        state.counters["warm_cpu_ratio"] = ratio(warm.cpuMsPerPage(), labelsWarm.cpuMsPerPage());
        // Both scrolls together, after the first paint: the targets are none.
        state.counters["definitions_made"] = double(definitionsMade);
        state.counters["widgets_made"] = double(widgetsMade);
        state.counters["cells_filled"] = double(view->configuredCells() - configured);
    }
    state.counters["peak_rss_MB"] = peakRssMb();
}
BENCHMARK(BM_FullScrollTopToBottom)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return runGuiBenchmarks(argc, argv, [] {
        registerFrameworkClasses();
        registerShellClasses();
        Device::setOverrideForTesting(QSizeF(1024, 768));
    });
}
