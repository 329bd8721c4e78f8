// A 10 MB .sql file in a query tab, offscreen, beside a bare QPlainTextEdit of the window's size given the
// same text in the same run: opening the file into a new tab until it is shown and painted, a keystroke in
// the middle of the text, and a keyword from the SQL key strip, each with its ratio to the bare editor.
#include "BenchMain.h"
#include "core/files/FileInfo.h"
#include "framework/data/FrameworkClasses.h"
#include "platform/Device.h"
#include "platform/MainWindow.h"
#include "platform/NavigationController.h"
#include "query/QueryModule.h"
#include "query/QueryScreens.h"
#include "query/QueryStudioContentViewController.h"
#include "query/QueryStudioViewController.h"
#include "shell/ShellClasses.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr qsizetype FileBytes = 10 * 1024 * 1024;
constexpr int Keystrokes = 400;

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double ratio(double value, double yardstick) {
    return yardstick > 0 ? value / yardstick : 0;
}

// A script of numbered INSERT lines, 10 MB of UTF-8.
struct ScriptFile {
    QTemporaryDir folder;
    FileInfoPtr file = std::make_shared<FileInfo>();
    ScriptFile() {
        QByteArray text;
        text.reserve(FileBytes + 100);
        for (int line = 0; text.size() < FileBytes; ++line)
            text += "INSERT INTO orders (id, customer, note) VALUES (" + QByteArray::number(line) +
                    ", 'Müller', 'delivered to the back door');\n";
        auto parent = std::make_shared<FileInfo>();
        parent->fullName = folder.path();
        parent->isDir = true;
        file->name = QStringLiteral("orders.sql");
        file->parent = parent;
        file->fullName = folder.path() + QStringLiteral("/orders.sql");
        QFile out(file->fullName);
        out.open(QIODevice::WriteOnly);
        out.write(text);
    }
};

const ScriptFile& script() {
    static const ScriptFile made;
    return made;
}

// A typed "x", as the window system delivers it.
void typeX(QWidget* editor) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(editor, &press);
    QCoreApplication::sendEvent(editor, &release);
}

// What a person waits for after a keystroke: the edit, then the paint of what it changed, which the
// editor asks for and the event loop does.
template <typename Edit> double msPerEdit(Edit edit) {
    QCoreApplication::processEvents();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Keystrokes; ++i) {
        edit();
        QCoreApplication::processEvents();
    }
    return msSince(start) / Keystrokes;
}

void toMiddle(QPlainTextEdit* editor) {
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(editor->document()->characterCount() / 2);
    editor->setTextCursor(cursor);
    editor->centerCursor();
}

struct Figures {
    double bareOpenMs = 0;
    double openMs = 0;
    double bareKeyMs = 0;
    double keyMs = 0;
    double keywordMs = 0;
    Figures& operator+=(const Figures& more) {
        bareOpenMs += more.bareOpenMs;
        openMs += more.openMs;
        bareKeyMs += more.bareKeyMs;
        keyMs += more.keyMs;
        keywordMs += more.keywordMs;
        return *this;
    }
    Figures operator/(double n) const {
        return {bareOpenMs / n, openMs / n, bareKeyMs / n, keyMs / n, keywordMs / n};
    }
};

void BM_OpenTypeAndInsertKeyword(benchmark::State& state) {
    const ScriptFile& file = script();
    Figures sum;
    for (auto _ : state) {
        // The yardstick: the file read and shown in a bare editor of the window's size.
        QPlainTextEdit bare;
        bare.resize(1024, 768);
        bare.show();
        QCoreApplication::processEvents();
        const auto bareStart = std::chrono::steady_clock::now();
        QFile in(file.file->fullName);
        in.open(QIODevice::ReadOnly);
        bare.setPlainText(QString::fromUtf8(in.readAll()));
        bare.repaint();
        const double bareOpenMs = msSince(bareStart);
        toMiddle(&bare);
        const double bareKeyMs = msPerEdit([&] { typeX(&bare); });
        bare.hide();

        MainWindow window;
        window.resize(1024, 768);
        window.navigationController()->setRootViewController(new BaseViewController);
        auto* studio = new QueryStudioViewController;
        studio->setScreen(
            QueryScreens::GetScreen(QStringLiteral("SCREEN_QUERY_STUDIO"), QStringLiteral("APP_MYSQL")));
        window.navigationController()->pushViewController(studio);
        window.show();
        while (!studio->contentController())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        window.repaint();

        const auto openStart = std::chrono::steady_clock::now();
        studio->openQuery(file.file);
        window.repaint();
        const double openMs = msSince(openStart);

        QueryStudioContentViewController* tab = studio->contentController();
        QPlainTextEdit* query = tab->query();
        toMiddle(query);
        const double keyMs = msPerEdit([&] { typeX(query); });
        SarvikKeyboardControls* accessory = tab->keyboardControls();
        accessory->setActiveTextField(query);
        const double keywordMs = msPerEdit([&] { accessory->clickedSql(QStringLiteral("WHERE")); });

        state.SetIterationTime(openMs / 1000);
        sum += Figures{bareOpenMs, openMs, bareKeyMs, keyMs, keywordMs};
    }
    // Averages over the iterations, and the ratios of the averages.
    const Figures mean = sum / double(state.iterations());
    state.counters["file_MB"] = double(FileBytes) / (1024 * 1024);
    state.counters["bare_open_ms"] = mean.bareOpenMs;
    state.counters["open_ms"] = mean.openMs;
    state.counters["open_ratio"] = ratio(mean.openMs, mean.bareOpenMs);
    state.counters["bare_keystroke_ms"] = mean.bareKeyMs;
    state.counters["keystroke_ms"] = mean.keyMs;
    state.counters["keystroke_ratio"] = ratio(mean.keyMs, mean.bareKeyMs);
    state.counters["keyword_ms"] = mean.keywordMs;
    state.counters["keyword_ratio"] = ratio(mean.keywordMs, mean.bareKeyMs);
}
BENCHMARK(BM_OpenTypeAndInsertKeyword)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return runGuiBenchmarks(argc, argv, [] {
        registerFrameworkClasses();
        registerShellClasses();
        registerQueryModule();
        Device::setOverrideForTesting(QSizeF(1024, 768));
    });
}
