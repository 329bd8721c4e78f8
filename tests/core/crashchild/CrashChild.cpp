#include "core/crashchild/CrashChild.h"

#include "core/debug/CrashAlert.h"
#include "core/debug/DebugHelper.h"
#include "core/errors/NamedException.h"
#include "platform/Dispatch.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char* kScenarioVariable = "PELLORIN_CRASH_CHILD";
constexpr const char* kAnswersVariable = "PELLORIN_CRASH_CHILD_ANSWERS";
constexpr const char* kDebugVariable = "PELLORIN_CRASH_CHILD_DEBUG";
constexpr const char* kMarker = "CHILD ";

// Unbuffered, so every line is out before a crash.
void say(const QString& text) {
    const QByteArray line = kMarker + text.toLocal8Bit() + '\n';
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, line.constData(), line.size());
}

// Real faults, not raise(): the handler must cope with what the processor delivers. Undefined on purpose,
// so the undefined-behaviour checks must not stop the child before its signal comes.
__attribute__((no_sanitize("undefined"))) void causeFault(const QString& name) {
    if (name == "SIGSEGV") {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    } else if (name == "SIGFPE") {
        // Both volatile: a constant dividend lets the compiler turn the division into a comparison.
        volatile int dividend = 7;
        volatile int zero = 0;
        say(QString::number(dividend / zero));
    } else if (name == "SIGILL") {
        __builtin_trap();
    } else if (name == "SIGBUS") {
        // Reading a mapped page past the end of its file.
        const QByteArray path = QDir::tempPath().toLocal8Bit() + "/bus-XXXXXX";
        QByteArray pattern = path;
        const int fd = ::mkstemp(pattern.data());
        [[maybe_unused]] const int grown = ::ftruncate(fd, 4096);
        auto* page = static_cast<volatile char*>(::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0));
        [[maybe_unused]] const int shrunk = ::ftruncate(fd, 0);
        say(QString::number(page[0]));
    } else if (name == "SIGABRT") {
        std::abort();
    }
}

// A background thread fails; after each "Continue" the next one does, until the handlers stop reporting.
void failOnThread(int number) {
    std::thread([number] {
        throw NamedException(QStringLiteral("Child failure"),
                             QStringLiteral("thread failure %1").arg(number));
    }).detach();
}

void runScenario(const QString& scenario) {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);

    const bool debug = qEnvironmentVariable(kDebugVariable) != QLatin1String("0");
    UserDefaults::standard().setObject(QStringLiteral("debug"), debug);
    DebugHelper::installUncaughtExceptionHandlers();
    if (debug)
        DebugHelper::singleton().logToFile();
    say(QStringLiteral("LOG ") + DebugHelper::singleton().logFile());

    const QStringList answers = qEnvironmentVariable(kAnswersVariable).split(QLatin1Char(','));
    static int alerts = 0;
    CrashAlert::setPresenter([answers, scenario](const QString& title, const QString& message,
                                                 const QStringList& buttons, CrashAlert::Answer answer) {
        const QString reason = message.section(QLatin1Char('\n'), 3, 3);
        say(QStringLiteral("ALERT %1|%2|%3|main=%4")
                .arg(title, reason, buttons.join(QLatin1Char('/')))
                .arg(Dispatch::isMainThread() ? 1 : 0));
        const QString choice = answers.value(alerts, answers.last());
        ++alerts;
        // Answered from the event loop, as a person would; what follows "Continue" runs after the answer.
        QTimer::singleShot(0, [answer, choice, scenario] {
            if (choice != QLatin1String("continue")) {
                answer(0);
                return;
            }
            answer(1);
            if (scenario == QLatin1String("thread-repeat")) {
                QTimer::singleShot(0, [] { failOnThread(alerts + 1); });
            } else {
                QTimer::singleShot(0, [] {
                    say(QStringLiteral("alive"));
                    QCoreApplication::quit();
                });
            }
        });
    });

    if (scenario.startsWith(QLatin1String("fault:"))) {
        causeFault(scenario.mid(6));
        say(QStringLiteral("survived"));
        return;
    } else if (scenario == QLatin1String("throw-main")) {
        QTimer::singleShot(
            0, [] { throw NamedException(QStringLiteral("Child failure"), QStringLiteral("main failure")); });
    } else if (scenario == QLatin1String("throw-thread") || scenario == QLatin1String("thread-repeat")) {
        failOnThread(1);
    }
    QCoreApplication::exec();
    say(QStringLiteral("returned"));
}

// Registered only in the child, so ordinary runs never list it.
const bool scenarioRegistered = [] {
    const QString scenario = qEnvironmentVariable(kScenarioVariable);
    if (scenario.isEmpty())
        return false;
    ::testing::RegisterTest("CrashChild", "run", nullptr, nullptr, __FILE__, __LINE__,
                            [scenario]() -> ::testing::Test* {
                                struct Child : ::testing::Test {
                                    QString name;
                                    void TestBody() override { runScenario(name); }
                                };
                                auto* test = new Child;
                                test->name = scenario;
                                return test;
                            });
    return true;
}();

} // namespace

CrashChildResult runCrashChild(const QString& scenario, const QString& answers, bool debug) {
    CrashChildResult result;
    // The child's private home, and with it its debug.log, lives in here and goes with it.
    QTemporaryDir temp;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kScenarioVariable), scenario);
    environment.insert(QString::fromLatin1(kAnswersVariable), answers);
    environment.insert(QString::fromLatin1(kDebugVariable),
                       debug ? QStringLiteral("1") : QStringLiteral("0"));
    environment.insert(QStringLiteral("TMPDIR"), temp.path());
    // The child ends on purpose by a fault or an abrupt exit: under AddressSanitizer, its handlers leave
    // the signals to the child's own and it checks for no leaks on the way out.
    QStringList sanitizer{QStringLiteral("handle_segv=0"),   QStringLiteral("handle_sigbus=0"),
                          QStringLiteral("handle_sigfpe=0"), QStringLiteral("handle_sigill=0"),
                          QStringLiteral("handle_abort=0"),  QStringLiteral("detect_leaks=0")};
    if (environment.contains(QStringLiteral("ASAN_OPTIONS")))
        sanitizer.prepend(environment.value(QStringLiteral("ASAN_OPTIONS")));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), sanitizer.join(QLatin1Char(':')));

    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    // Exceptions must reach the terminate handler, not the test framework's catch.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=CrashChild.run"),
                                                          QStringLiteral("--gtest_catch_exceptions=0")});
    result.finished = child.waitForFinished(60000);
    if (!result.finished) {
        child.kill();
        child.waitForFinished(5000);
        return result;
    }
    result.signalled = child.exitStatus() == QProcess::CrashExit;
    result.code = child.exitCode();

    QString logPath;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        if (!line.startsWith(kMarker))
            continue;
        const QByteArray text = line.mid(qstrlen(kMarker));
        if (text.startsWith("LOG "))
            logPath = QString::fromLocal8Bit(text.mid(4));
        else
            result.output += text + '\n';
    }
    QFile log(logPath);
    if (!logPath.isEmpty() && log.open(QIODevice::ReadOnly))
        result.log = log.readAll();
    return result;
}

::testing::AssertionResult endedBy(const CrashChildResult& child, int signalNumber) {
    if (!child.finished)
        return ::testing::AssertionFailure() << "the child did not end in time";
    if (child.signalled != (signalNumber != 0) || child.code != signalNumber)
        return ::testing::AssertionFailure()
               << "the child ended " << (child.signalled ? "by signal " : "with code ") << child.code;
    return ::testing::AssertionSuccess();
}
