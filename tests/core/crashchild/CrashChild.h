#pragma once

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

// Runs a crash scenario in a child copy of this test binary, so a real crash ends the child, not the runner.
// The child registers the scenario's test only when asked through the environment.
struct CrashChildResult {
    bool finished = false;  // false when the child did not end in time
    bool signalled = false; // ended by a signal
    int code = 0;           // the signal number when signalled, else the exit code
    QByteArray output;      // the child's "CHILD ..." lines, one per line, without the marker
    QByteArray log;         // the child's debug.log
};

// Scenario names are those of CrashChild.cpp; answers ("quit", "continue", comma separated) script the
// child's alerts, the last one repeating.
CrashChildResult runCrashChild(const QString& scenario, const QString& answers = QStringLiteral("quit"),
                               bool debug = true);

// Passes when the child ended in time, by the given signal, or with exit code 0 when signalNumber is 0.
::testing::AssertionResult endedBy(const CrashChildResult& child, int signalNumber);
