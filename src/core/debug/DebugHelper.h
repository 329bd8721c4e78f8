#pragma once

#include <QString>

// The debug log: with the "debug" setting on, the process's error output goes to a file the user can mail.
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

private:
    DebugHelper() = default;
};
