#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>
#include <functional>

// A benchmark program draws offscreen unless the caller chose a platform.
inline void useOffscreenUnlessPlatformChosen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Runs the benchmarks the command line selects; what the program's main returns.
inline int runSelectedBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The main of a benchmark program on a GUI application: `prepare` registers what the benchmarks need
// once the application exists.
inline int runGuiBenchmarks(int argc, char** argv, const std::function<void()>& prepare = {}) {
    useOffscreenUnlessPlatformChosen();
    QApplication app(argc, argv);
    if (prepare)
        prepare();
    return runSelectedBenchmarks(argc, argv);
}
