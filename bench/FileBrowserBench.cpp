// The local file dialog over a documents folder of 10,000 entries (500 folders, 9,500 files, some names
// with accents), offscreen in a tablet window: time from the request to open the dialog to its first paint
// with every entry listed, and the time of one search keystroke (the search field's text changes, the
// grid is filtered and painted again), typed letter by letter. The same two figures for the remote dialog
// over a bridge machine's folder of 10,000 entries, answered by the fake bridge on loopback: from the
// request to open the dialog (so the call, the reply's reading and the drawing) to the first paint, and
// one search keystroke over every cell of the rows.
#include "BenchMain.h"
#include "core/bridge/BridgeCaller.h"
#include "core/files/FileManager.h"
#include "files/FileBrowserViewController.h"
#include "files/FilesModule.h"
#include "framework/data/FrameworkClasses.h"
#include "platform/Device.h"
#include "platform/MainWindow.h"
#include "platform/NavigationController.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationViewController.h"
#include "platform/ui/SearchBar.h"
#include "shell/ShellClasses.h"
#include "shell/controllers/BaseViewController.h"

#include "support/FakeBridge.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

constexpr int EntryCount = 10000;
constexpr int FolderCount = 500;

// Once, for the local benchmarks only.
void fillDocuments() {
    static bool filled = false;
    if (filled)
        return;
    filled = true;
    const QDir documents(FileManager::documentsDirectory());
    for (int i = 0; i < EntryCount; ++i) {
        if (i < FolderCount) {
            documents.mkdir(QStringLiteral("Folder %1").arg(i, 5, 10, QLatin1Char('0')));
            continue;
        }
        const QString name = i % 10 == 0 ? QStringLiteral("Résumé %1.txt").arg(i)
                                         : QStringLiteral("report-%1.csv").arg(i, 5, 10, QLatin1Char('0'));
        QFile file(documents.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write("a;b\n");
    }
}

// A tablet window whose first screen opens the dialogs.
struct Opener {
    MainWindow window;
    BaseViewController* screen = new BaseViewController;
    Opener() {
        window.resize(1024, 768);
        window.navigationController()->setRootViewController(screen);
        window.show();
        QCoreApplication::processEvents();
        window.repaint();
    }
    FileBrowserViewController* dialog() const {
        return dynamic_cast<FileBrowserViewController*>(screen->fbViewcontroller.data());
    }
};

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_ListingToFirstPaint(benchmark::State& state) {
    fillDocuments();
    for (auto _ : state) {
        Opener opener;
        const auto start = std::chrono::steady_clock::now();
        opener.screen->showLocalFileBrowser(true, QStringLiteral("grid.csv"), QStringLiteral("csv"),
                                            QString(), QStringLiteral("Save CSV"), nullptr);
        QCoreApplication::processEvents();
        opener.window.repaint();
        const double elapsed = msSince(start);
        const FileBrowserViewController* dialog = opener.dialog();
        if (!dialog || dialog->collectionView()->numberOfItems() != EntryCount) {
            state.SkipWithError("the dialog did not list every entry");
            return;
        }
        state.SetIterationTime(elapsed / 1000);
        state.counters["first_paint_ms"] = elapsed;
        state.counters["cells"] = double(dialog->collectionView()->createdCells());
    }
}
BENCHMARK(BM_ListingToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Types a search a letter at a time, then clears it, timing each keystroke through to the repaint.
void typeSearchKeystrokes(benchmark::State& state, FileBrowserViewController* dialog, Opener& opener) {
    const QString typed = QStringLiteral("RESUME 12");
    QLineEdit* field = dialog->searchBar()->field();
    qsizetype length = 0;
    double worst = 0;
    for (auto _ : state) {
        length = length >= typed.size() ? 0 : length + 1;
        const auto start = std::chrono::steady_clock::now();
        field->setText(typed.left(length));
        opener.window.repaint();
        const double elapsed = msSince(start);
        worst = std::max(worst, elapsed);
        state.SetIterationTime(elapsed / 1000);
    }
    state.counters["worst_keystroke_ms"] = worst;
    state.counters["entries"] = EntryCount;
}

void BM_SearchKeystroke(benchmark::State& state) {
    fillDocuments();
    Opener opener;
    opener.screen->showLocalFileBrowser(false, QString(), QStringLiteral("csv"), QString(), QString(),
                                        nullptr);
    QCoreApplication::processEvents();
    FileBrowserViewController* dialog = opener.dialog();
    if (!dialog || dialog->collectionView()->numberOfItems() != EntryCount) {
        state.SkipWithError("the dialog did not list every entry");
        return;
    }
    // Every keystroke filters all entries again.
    typeSearchKeystrokes(state, dialog, opener);
}
BENCHMARK(BM_SearchKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// A folder of the bridge machine: 300 folders, then files, some names with accents.
QJsonObject remoteListing() {
    QJsonArray columns;
    const QStringList names{QStringLiteral("Type"), QStringLiteral("Name"), QStringLiteral("Path")};
    for (qsizetype i = 0; i < names.size(); ++i)
        columns.append(QJsonObject{{"Name", names[i]}, {"Header", names[i]}, {"Order", int(i + 1)}});
    QJsonArray rows;
    for (int i = 0; i < EntryCount; ++i) {
        const bool folder = i < 300;
        const QString name = folder        ? QStringLiteral("Folder %1").arg(i, 5, 10, QLatin1Char('0'))
                             : i % 10 == 0 ? QStringLiteral("Résumé %1.txt").arg(i)
                                           : QStringLiteral("build-%1.log").arg(i, 5, 10, QLatin1Char('0'));
        const QJsonArray cells{
            QJsonObject{{"Column", 1}, {"Value", folder ? QStringLiteral("Folder") : QStringLiteral("File")}},
            QJsonObject{{"Column", 2}, {"Value", name}},
            QJsonObject{{"Column", 3}, {"Value", QStringLiteral("D:\\Builds\\") + name}}};
        rows.append(QJsonObject{{"Order", i}, {"Columns", cells}});
    }
    const QJsonObject table{
        {"Name", "Contents"}, {"CurrentPage", 1}, {"TotalPages", 1}, {"Columns", columns}, {"Rows", rows}};
    return QJsonObject{{"Success", true}, {"Message", ""}, {"Tables", QJsonArray{table}}};
}

// A bridge on loopback that lists the folder, on a thread of its own as a real bridge is another process,
// and a session on it. The moment it hears a request is kept for the split of the figure.
struct RemoteMachine {
    QThread thread;
    QObject inThread;
    std::unique_ptr<FakeBridge> bridge;
    std::atomic<std::chrono::steady_clock::rep> heard{0};
    bool ready = false;
    RemoteMachine() {
        // Written once: the bridge's own writing of the reply is no part of the figure.
        FakeBridge::Behaviour answer;
        answer.body = FakeBridge::BodyKind::Raw;
        answer.rawBody = QJsonDocument(remoteListing()).toJson(QJsonDocument::Compact);
        inThread.moveToThread(&thread);
        thread.start();
        QMetaObject::invokeMethod(
            &inThread,
            [this, answer] {
                bridge = std::make_unique<FakeBridge>();
                bridge->setBehaviour(answer);
                QObject::connect(bridge.get(), &FakeBridge::requestReceived, [this] {
                    heard = std::chrono::steady_clock::now().time_since_epoch().count();
                });
                ready = bridge->start();
            },
            Qt::BlockingQueuedConnection);
        if (ready)
            BridgeCaller::setBridgeUrl(BridgeAddress{false, QStringLiteral("127.0.0.1"), bridge->port(), 30});
        BridgeCaller::setToken(QStringLiteral("bench-session-token"));
    }
    ~RemoteMachine() {
        QMetaObject::invokeMethod(
            &inThread, [this] { bridge.reset(); }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
    // Milliseconds from start to the moment the bridge heard the last request.
    double heardAfter(std::chrono::steady_clock::time_point start) const {
        const std::chrono::steady_clock::time_point at{std::chrono::steady_clock::duration(heard.load())};
        return std::chrono::duration<double, std::milli>(at - start).count();
    }
};

// Runs the event loop until the remote dialog shows every entry, or gives up after ten seconds.
FileBrowserViewController* waitForRemoteListing(const Opener& opener) {
    QTimer giveUp;
    giveUp.setSingleShot(true);
    giveUp.start(10000);
    while (giveUp.isActive()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        FileBrowserViewController* dialog = opener.dialog();
        if (dialog && dialog->collectionView() && dialog->collectionView()->numberOfItems() == EntryCount)
            return dialog;
    }
    return nullptr;
}

void BM_RemoteReplyToFirstPaint(benchmark::State& state) {
    RemoteMachine machine;
    if (!machine.ready) {
        state.SkipWithError("the fake bridge did not start");
        return;
    }
    for (auto _ : state) {
        Opener opener;
        const auto start = std::chrono::steady_clock::now();
        opener.screen->showFileBrowser(false, QStringLiteral("*.*"), QStringLiteral("ROOT"), QString(),
                                       QStringLiteral("Open"), nullptr);
        const FileBrowserViewController* dialog = waitForRemoteListing(opener);
        if (!dialog) {
            state.SkipWithError("the remote dialog did not list every entry");
            return;
        }
        opener.window.repaint();
        const double elapsed = msSince(start);
        state.SetIterationTime(elapsed / 1000);
        state.counters["first_paint_ms"] = elapsed;
        // From the moment the bridge has the request: the reply's transfer, reading and drawing.
        state.counters["reply_to_paint_ms"] = elapsed - machine.heardAfter(start);
        state.counters["cells"] = double(dialog->collectionView()->createdCells());
    }
}
BENCHMARK(BM_RemoteReplyToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RemoteSearchKeystroke(benchmark::State& state) {
    RemoteMachine machine;
    Opener opener;
    opener.screen->showFileBrowser(false, QStringLiteral("*.*"), QStringLiteral("ROOT"), QString(),
                                   QStringLiteral("Open"), nullptr);
    FileBrowserViewController* dialog = machine.ready ? waitForRemoteListing(opener) : nullptr;
    if (!dialog) {
        state.SkipWithError("the remote dialog did not list every entry");
        return;
    }
    // Every cell of every row (type, name, path) is searched on each keystroke.
    typeSearchKeystrokes(state, dialog, opener);
}
BENCHMARK(BM_RemoteSearchKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv) {
    useOffscreenUnlessPlatformChosen();
    // The entries go into a home folder of the run's own.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("HOME", home.path().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("PellorinBench"));
    registerFrameworkClasses();
    registerShellClasses();
    registerFilesModule();
    Device::setOverrideForTesting(QSizeF(1024, 768));
    return runSelectedBenchmarks(argc, argv);
}
