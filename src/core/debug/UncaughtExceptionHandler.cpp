/*
 * Turns an exception into a named report, logs it and asks the user whether to quit or continue.
 * handleCaughtException serves exceptions stopped at an event handler and can return to its
 * caller; handleUncaughtException serves the terminate handler and never returns. Both count the
 * failure, take the stack on the failing thread and run handleException on the main thread when
 * there is an application. That method records "Quit" in dismissed_, which decides what the entry
 * point does next.
 */
#include "core/debug/UncaughtExceptionHandler.h"

#include "core/debug/CrashAlert.h"
#include "core/debug/CrashHandlers.h"
#include "core/debug/DebugHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "platform/Dispatch.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QSemaphore>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
#include <memory>
#include <typeinfo>

namespace {

std::atomic<int> failureCount{0};
static_assert(std::atomic<int>::is_always_lock_free, "the counter is raised inside signal handlers");

QString demangled(const char* name) {
    if (!name)
        return QStringLiteral("Unknown exception");
    int status = 0;
    // The demangled name is allocated with malloc, so it is released with free. If demangling
    // fails the raw name is used.
    std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                         &std::free);
    return QString::fromLocal8Bit(status == 0 && readable ? readable.get() : name);
}

// Runs the report on the main thread; a failing background thread waits until it returns.
void runReport(UncaughtExceptionHandler& handler, const NamedException& report) {
    // A blocking queued call from the main thread to itself would deadlock, so there the report
    // runs directly, as it does without an application. Capturing by reference works because the
    // caller waits for the lambda to finish.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || Dispatch::isMainThread())
        handler.handleException(report);
    else
        QMetaObject::invokeMethod(
            app, [&] { handler.handleException(report); }, Qt::BlockingQueuedConnection);
}

// The user quit the application after choosing "Continue": the failed stack never returns, so the
// process ends here, with the settings written.
[[noreturn]] void finishQuietly() {
    UserDefaults::standard().synchronize();
    // _Exit() skips static destructors and atexit functions, and need not flush stdio, so buffered
    // output is written first.
    std::fflush(nullptr);
    std::_Exit(0);
}

// A failed background thread stays parked, which would keep the application's shutdown waiting on it, so
// the main thread ends the process when the application quits. Arranged before the report, so that a quit
// right after "Continue" is not missed.
void finishWhenTheApplicationQuits(QCoreApplication* app) {
    QObject::connect(
        app, &QCoreApplication::aboutToQuit, app, [] { finishQuietly(); }, Qt::DirectConnection);
}

[[noreturn]] void keepRunningWithoutFailedOperation() {
    if (Dispatch::isMainThread()) {
        // This nested loop keeps the application running on top of the failed stack. It returns
        // when the application quits.
        QEventLoop loop;
        loop.exec();
        finishQuietly();
    }
    // Nothing releases this semaphore. The thread must stay here because a terminate handler may
    // not return; its stack is not unwound, so locks it holds stay held.
    QSemaphore never;
    for (;;)
        never.acquire();
}

} // namespace

QStringList UncaughtExceptionHandler::backtrace() {
    void* frames[128];
    const int count = ::backtrace(frames, 128);
    QStringList lines;
    char** symbols = ::backtrace_symbols(frames, count);
    if (!symbols)
        return lines;
    // Skips the four innermost frames and keeps at most five: six frames yield numbers 4 and 5,
    // four or fewer yield none. Another call level around backtrace() shifts this window.
    for (int i = 4; i < count && i < 9; ++i)
        lines << QString::fromLocal8Bit(symbols[i]);
    // The symbols are one allocated block, so a single free is enough once the lines are copied.
    std::free(symbols);
    return lines;
}

int UncaughtExceptionHandler::countFailure() {
    // Returns the number this very increment produced, so failures on several threads each get
    // their own.
    return ++failureCount;
}

void UncaughtExceptionHandler::resetFailureCountForTesting() {
    failureCount = 0;
}

NamedException UncaughtExceptionHandler::reportFor(std::exception_ptr exception,
                                                   const QStringList& callStack) {
    QString name = QStringLiteral("std::terminate");
    QString reason = QStringLiteral("terminate called without an active exception");
    QVariantMap userInfo;
    if (exception) {
        // Rethrowing is how the type is found. NamedException is caught first because it is also a
        // std::exception, and the general clause would lose its name and user info.
        try {
            std::rethrow_exception(exception);
        } catch (const NamedException& e) {
            name = e.name();
            reason = e.reason();
            userInfo = e.userInfo();
        } catch (const std::exception& e) {
            name = demangled(typeid(e).name());
            reason = QString::fromLocal8Bit(e.what());
        } catch (...) {
            // No object is available here, so the type comes from the C++ runtime; it can be null
            // for an exception from another language.
            const std::type_info* type = abi::__cxa_current_exception_type();
            name = demangled(type ? type->name() : nullptr);
            reason = QStringLiteral("Unknown exception");
        }
    }
    // Replaces an entry the exception already carried under this key.
    userInfo.insert(QLatin1String(AddressesKey), callStack);
    NamedException report(name, reason, userInfo);
    report.setCallStackSymbols(callStack);
    return report;
}

bool UncaughtExceptionHandler::handleCaughtException(std::exception_ptr exception) {
    // Past the limit no report or alert is made, and false tells the caller not to go on.
    if (countFailure() > kMaximumFailures)
        return false;
    UncaughtExceptionHandler handler;
    // The backtrace is taken before runReport changes threads, so it shows the failing thread.
    runReport(handler, reportFor(exception, backtrace()));
    return !handler.dismissed();
}

void UncaughtExceptionHandler::handleUncaughtException(std::exception_ptr exception) {
    if (countFailure() > kMaximumFailures)
        CrashHandlers::endWithoutHandler();
    QCoreApplication* app = QCoreApplication::instance();
    if (app && !Dispatch::isMainThread())
        finishWhenTheApplicationQuits(app);
    UncaughtExceptionHandler handler;
    runReport(handler, reportFor(exception, backtrace()));
    // Without an application there is no answer, which counts as "Quit".
    if (!handler.dismissed())
        keepRunningWithoutFailedOperation();
    // Reached after "Quit" only if a replaced process ender returned. The signal handlers are
    // removed by then, so this abort adds no crash entry.
    std::abort();
}

void UncaughtExceptionHandler::handleException(const NamedException& exception) {
    validateAndSaveCriticalApplicationData();
    // Logged before the alert, so the entry exists even if the alert is never answered.
    DebugHelper::singleton().logException(exception, true);

    struct Reply {
        bool answered = false;
        int index = 0;
        QPointer<QEventLoop> loop;
    };
    // Shared with the answer callback, which may outlive this call if the application quits first.
    // The loop pointer then clears itself, and a late answer touches nothing that is gone.
    auto reply = std::make_shared<Reply>();
    const QString title = LocalizedStrings::getLocalizedString(QStringLiteral("Unhandled exception"));
    const QString message = LocalizedStrings::getMessageWithFormat(
        QStringLiteral("You can try to continue but the application may be unstable.\n\n"
                       "Debug details follow:\n%@\n%@"),
        exception.reason(), exception.callStackSymbols().join(QLatin1Char('\n')));
    CrashAlert::present(title, message,
                        {LocalizedStrings::getLocalizedString(QStringLiteral("Quit")),
                         LocalizedStrings::getLocalizedString(QStringLiteral("Continue"))},
                        [reply](int index) {
                            // Only the first answer counts.
                            if (reply->answered)
                                return;
                            reply->answered = true;
                            reply->index = index;
                            if (reply->loop)
                                reply->loop->quit();
                        });
    // The application keeps working while the alert waits for its answer.
    if (!reply->answered && QCoreApplication::instance()) {
        // Entered only when the presenter has not answered yet; a quit() before exec() would have
        // no effect and the wait would not end.
        QEventLoop loop;
        reply->loop = &loop;
        loop.exec();
    }
    // No answer (no event loop, or the application quit meanwhile) ends the process like "Quit".
    alertView(nullptr, reply->answered ? reply->index : 0);
    if (dismissed_) {
        // Must come before endProcess(), or its abort would be logged as a second crash.
        CrashHandlers::removeUncaughtExceptionHandlers();
        CrashHandlers::endProcess();
    }
}

void UncaughtExceptionHandler::alertView(QObject*, int buttonIndex) {
    // Index 0 is "Quit" by its place in the button list above; reordering that list changes what
    // this test means.
    if (buttonIndex == 0)
        dismissed_ = true;
}
