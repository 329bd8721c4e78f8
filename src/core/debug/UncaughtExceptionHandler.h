#pragma once

#include "core/errors/NamedException.h"

#include <QStringList>
#include <exception>

class QObject;

// Reports one failure in the "Unhandled exception" alert and waits for "Quit" or "Continue" while the
// application keeps running. A new handler is made for every failure; at most ten are reported.
class UncaughtExceptionHandler {
public:
    static constexpr int kMaximumFailures = 10;
    static constexpr const char* SignalExceptionName = "UncaughtExceptionHandlerSignalExceptionName";
    static constexpr const char* SignalKey = "UncaughtExceptionHandlerSignalKey";
    static constexpr const char* AddressesKey = "UncaughtExceptionHandlerAddressesKey";

    virtual ~UncaughtExceptionHandler() = default;

    // Symbolized frames 4 to 8 of the calling thread: the failing code, past the handlers' own frames.
    static QStringList backtrace();

    // Raises the failure counter and returns its new value; safe inside a signal handler.
    static int countFailure();
    static void resetFailureCountForTesting();

    // An exception caught where the application can go on (the boundary of an event handler). Reports
    // it on the main thread and returns true after "Continue"; false when it should end the process
    // (more than ten failures, or "Quit" with the process-ending step replaced by a test).
    static bool handleCaughtException(std::exception_ptr exception);
    // An exception that nothing caught (the terminate handler). After "Continue" the failed thread never
    // resumes: the main thread goes on in a new event loop, any other thread stays parked; the process
    // ends when the application quits.
    [[noreturn]] static void handleUncaughtException(std::exception_ptr exception);

    // The report of the failure, a new exception carrying the failure's name, reason and call stack.
    static NamedException reportFor(std::exception_ptr exception, const QStringList& callStack);

    // Logs the exception, shows the alert and waits for the answer; after "Quit" removes the handlers
    // and ends the process. Runs on the main thread.
    void handleException(const NamedException& exception);
    // Button 0 ("Quit") sets dismissed; other buttons do nothing.
    void alertView(QObject* alert, int buttonIndex);
    // Called at the start of every report. Records are saved with their forms, so there is nothing to do.
    virtual void validateAndSaveCriticalApplicationData() {}

    bool dismissed() const { return dismissed_; }

private:
    bool dismissed_ = false;
};
