// One line of build output shown in the Build tab until painted: the tab's view, which breaks the line
// and lets events run while it goes in, beside a bare QPlainTextEdit given the same text at once. The
// counter "longestTurn" is the longest the event loop waited on the view (for the bare view, all of it).
#include "BenchMain.h"
#include "modules/visualstudio/BuildOutputView.h"

#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void BuildTabView(benchmark::State& state) {
    const QString line(qsizetype(state.range(0)), QLatin1Char('x'));
    BuildOutputView view;
    view.resize(800, 600);
    view.show();
    // The first paint of the window is not the output's.
    view.viewport()->grab();
    double longestTurn = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(&view, &BuildOutputView::outputShown, &loop, &QEventLoop::quit);
        // A zero timer measures how long each turn of the event loop waits.
        Clock::time_point last = Clock::now();
        QTimer ticker;
        ticker.setInterval(0);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const Clock::time_point now = Clock::now();
            longestTurn = std::max(longestTurn, msBetween(last, now));
            last = now;
        });
        ticker.start();
        view.showOutput(line);
        if (view.isFilling())
            loop.exec();
        view.viewport()->grab();
        longestTurn = std::max(longestTurn, msBetween(last, Clock::now()));
    }
    state.counters["longestTurn"] = longestTurn;
}

void BarePlainTextEdit(benchmark::State& state) {
    const QString line(qsizetype(state.range(0)), QLatin1Char('x'));
    QPlainTextEdit view;
    view.setReadOnly(true);
    view.resize(800, 600);
    view.show();
    view.viewport()->grab();
    double longestTurn = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        view.setPlainText(line);
        view.viewport()->grab();
        longestTurn = std::max(longestTurn, msBetween(start, Clock::now()));
    }
    state.counters["longestTurn"] = longestTurn;
}

} // namespace

BENCHMARK(BuildTabView)
    ->Arg(64 * 1024)
    ->Arg(256 * 1024)
    ->Arg(8 * 1024 * 1024 - 1)
    ->Unit(benchmark::kMillisecond);
// Larger lines take the bare view minutes.
BENCHMARK(BarePlainTextEdit)->Arg(64 * 1024)->Arg(256 * 1024)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    return runGuiBenchmarks(argc, argv);
}
