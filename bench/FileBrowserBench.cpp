// The local file dialog over a documents folder of 10,000 entries (500 folders, 9,500 files, some names
// with accents), offscreen in a tablet window: time from the request to open the dialog to its first paint
// with every entry listed, and the time of one search keystroke (the search field's text changes, the
// grid is filtered and painted again), typed letter by letter.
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

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int EntryCount = 10000;
constexpr int FolderCount = 500;

void fillDocuments() {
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

void BM_SearchKeystroke(benchmark::State& state) {
    Opener opener;
    opener.screen->showLocalFileBrowser(false, QString(), QStringLiteral("csv"), QString(), QString(),
                                        nullptr);
    QCoreApplication::processEvents();
    FileBrowserViewController* dialog = opener.dialog();
    if (!dialog || dialog->collectionView()->numberOfItems() != EntryCount) {
        state.SkipWithError("the dialog did not list every entry");
        return;
    }
    // Typed a letter at a time, then cleared: every keystroke filters all entries again.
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
BENCHMARK(BM_SearchKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
    fillDocuments();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
