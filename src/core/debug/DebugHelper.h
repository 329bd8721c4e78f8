#pragma once

#include "platform/ErrorInfo.h"

#include <QString>
#include <exception>

// The debug log: with the "debug" setting on, the process's error output goes to a file the user can mail,
// and errors and crashes are written there.
class DebugHelper {
public:
    static DebugHelper& singleton();

    // Crash handlers are installed first thing at launch.
    static void installUncaughtExceptionHandlers();

    // "debug.log" in the documents folder.
    QString logFile() const;
    // Sends standard error to the log file, appending. When the file cannot be opened, standard error
    // stays where it was and false is returned.
    bool logToFile();

    // "Crash: <description>", or "Unhandled Crash: ..." when unhandled; nothing for a null error.
    void logError(const ErrorInfo& error, bool unhandled);
    // The same line for the exception, then "Stack Trace: " with the call stack it carries.
    void logException(const std::exception& exception, bool unhandled);
    // The text as one line; nothing for a null text.
    void logMessage(const QString& message);
    // Removes the log file; a failure is ignored.
    void deleteLogFile();

private:
    DebugHelper() = default;
};
