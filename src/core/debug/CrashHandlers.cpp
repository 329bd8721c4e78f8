/*
 * Routes fatal failures to the code that reports them. Signals are logged here and raised again,
 * while uncaught exceptions go to UncaughtExceptionHandler, which calls back to remove the
 * handlers and end the process. The install mutex guards the installed flag and the saved
 * terminate handler.
 */
#include "core/debug/CrashHandlers.h"

#include "core/debug/SignalSafeLog.h"
#include "core/debug/UncaughtExceptionHandler.h"

#include <csignal>
#include <cstdlib>
#include <exception>
#include <execinfo.h>
#include <mutex>
#include <pthread.h>
#include <unistd.h>

namespace {

constexpr int kFatalSignals[] = {SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS};

std::mutex installMutex;
bool installed = false;
std::terminate_handler previousTerminate = nullptr;

// Lets the handler run after a stack overflow on the installing (main) thread.
alignas(16) char alternateStack[64 * 1024];

std::function<void()>& processEnder() {
    static std::function<void()> ender;
    return ender;
}

void setFatalSignalsToDefault() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : kFatalSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

} // namespace

namespace CrashHandlers {

void installUncaughtExceptionHandlers(bool logCrashes) {
    const std::lock_guard lock(installMutex);
    // Runs before the installed check, so a repeated call can still switch crash logging on or
    // off.
    SignalSafeLog::prepare(logCrashes ? STDERR_FILENO : -1);
    if (installed)
        return;
    installed = true;

    // The first backtrace() loads the unwinder, which allocates; do it now rather than in a handler.
    void* frame[1];
    ::backtrace(frame, 1);

    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_handler = handleSignal;
    // Without this flag a stack overflow would leave the handler no stack to run on.
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // A second fault while the entry is written ends the process at once.
    for (const int signalNumber : kFatalSignals)
        sigaddset(&action.sa_mask, signalNumber);
    for (const int signalNumber : kFatalSignals)
        ::sigaction(signalNumber, &action, nullptr);

    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);

    previousTerminate = std::set_terminate(handleUncaughtException);
}

void removeUncaughtExceptionHandlers() {
    const std::lock_guard lock(installMutex);
    if (!installed)
        return;
    // SIGPIPE stays ignored after removal, so closed sockets still show up as failed writes.
    installed = false;
    std::set_terminate(previousTerminate);
    setFatalSignalsToDefault();
}

void handleUncaughtException() {
    UncaughtExceptionHandler::handleUncaughtException(std::current_exception());
}

void handleSignal(int signalNumber) {
    // Signals share the failure count with exceptions. Past the limit the entry is skipped, but
    // the process still ends.
    if (UncaughtExceptionHandler::countFailure() <= UncaughtExceptionHandler::kMaximumFailures)
        SignalSafeLog::writeSignalEntry(signalNumber);

    // The signal is blocked while its handler runs, so it needs both the default action and
    // unblocking before raise() can end the process. If raise() returns, the exit status follows
    // the shell convention: SIGABRT, 6, gives 134.
    setFatalSignalsToDefault();
    sigset_t pending;
    sigemptyset(&pending);
    sigaddset(&pending, signalNumber);
    ::pthread_sigmask(SIG_UNBLOCK, &pending, nullptr);
    ::raise(signalNumber);
    ::_exit(128 + signalNumber);
}

void setProcessEnder(std::function<void()> ender) {
    processEnder() = std::move(ender);
}

void endProcess() {
    // A replaced step may return, so callers must cope with endProcess() coming back.
    if (processEnder()) {
        processEnder()();
        return;
    }
    std::abort();
}

void endWithoutHandler() {
    std::terminate_handler previous = nullptr;
    {
        // The lock ends with this block because removeUncaughtExceptionHandlers() takes the same
        // non-recursive mutex.
        const std::lock_guard lock(installMutex);
        previous = previousTerminate;
    }
    removeUncaughtExceptionHandlers();
    if (previous)
        previous();
    std::abort();
}

} // namespace CrashHandlers
