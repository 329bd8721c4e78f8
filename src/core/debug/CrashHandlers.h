#pragma once

#include <functional>

// The process-wide crash handlers: the terminate handler for exceptions nothing caught, fatal signals
// logged and then left to end the process, and SIGPIPE ignored so a closed socket is a failed write.
namespace CrashHandlers {

// Installs the handlers; with logCrashes the signal handler writes its entry to standard error (the
// debug log once it is redirected).
void installUncaughtExceptionHandlers(bool logCrashes);
// Puts back the terminate handler found at installation and the default action of the fatal signals.
void removeUncaughtExceptionHandlers();

// The terminate handler.
[[noreturn]] void handleUncaughtException();
// The handler of SIGABRT, SIGILL, SIGSEGV, SIGFPE and SIGBUS: writes the crash entry, then ends the
// process with the signal's default action.
void handleSignal(int signalNumber);

// Ends the process after the user chose "Quit" (the handlers are removed already): abort, as an
// uncaught exception does without a handler. Tests replace the step; an empty function restores it.
void setProcessEnder(std::function<void()> ender);
void endProcess();

// Ends the process the way it ends without our handler: the terminate handler found at installation.
[[noreturn]] void endWithoutHandler();

} // namespace CrashHandlers
