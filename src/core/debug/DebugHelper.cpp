#include "core/debug/DebugHelper.h"

#include "core/app/AppFolders.h"
#include "core/debug/CrashHandlers.h"
#include "core/debug/DebugLog.h"
#include "core/debug/UncaughtExceptionHandler.h"
#include "core/errors/NamedException.h"
#include "platform/GuardedApplication.h"
#include "platform/PrivateFiles.h"
#include "platform/UserDefaults.h"

#include <QFile>
#include <cstdio>

namespace {

bool debugIsOn() {
    return UserDefaults::standard().boolForKey(QStringLiteral("debug"));
}

QString crashLine(const QString& what, bool unhandled) {
    return (unhandled ? QStringLiteral("Unhandled Crash: %1") : QStringLiteral("Crash: %1")).arg(what);
}

} // namespace

DebugHelper& DebugHelper::singleton() {
    static DebugHelper instance;
    return instance;
}

void DebugHelper::installUncaughtExceptionHandlers() {
    // Crash lines from a signal handler cannot read the settings, so the choice is made now.
    CrashHandlers::installUncaughtExceptionHandlers(debugIsOn());
    // Exceptions escaping an event handler are reported there, where going on is safe.
    GuardedApplication::setExceptionHandler(&UncaughtExceptionHandler::handleCaughtException);
}

QString DebugHelper::logFile() const {
    return AppFolders::documentsPath() + QStringLiteral("/debug.log");
}

bool DebugHelper::logToFile() {
    const QString file = logFile();
    const QByteArray path = QFile::encodeName(file);
    // The log holds error details, so it is made for this user alone before freopen would make it by the
    // umask; a log left open by an earlier version is closed too.
    QString failure;
    if (!PrivateFiles::createFile(file, &failure)) {
        qWarning("Cannot open the debug log %s", qPrintable(failure));
        return false;
    }
    PrivateFiles::restrictToOwner(file);
    // A failed freopen closes the stream; make sure the file opens first so errors are never lost.
    FILE* probe = std::fopen(path.constData(), "a+");
    if (!probe) {
        qWarning("Cannot open the debug log %s", path.constData());
        return false;
    }
    std::fclose(probe);
    std::fflush(stderr);
    if (!std::freopen(path.constData(), "a+", stderr))
        return false;
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    return true;
}

void DebugHelper::logError(const ErrorInfo& error, bool unhandled) {
    if (error.isNull() || !debugIsOn())
        return;
    const QString what = error.description.isEmpty()
                             ? QStringLiteral("Error Domain=%1 Code=%2").arg(error.domain).arg(error.code)
                             : error.description;
    debugLog(crashLine(what, unhandled));
}

void DebugHelper::logException(const std::exception& exception, bool unhandled) {
    if (!debugIsOn())
        return;
    const auto* named = dynamic_cast<const NamedException*>(&exception);
    debugLog(crashLine(named ? named->reason() : QString::fromLocal8Bit(exception.what()), unhandled));
    // One frame per line below the heading, as the signal handler writes them.
    QString stack;
    for (const QString& frame : named ? named->callStackSymbols() : QStringList())
        stack += QLatin1Char('\n') + frame;
    debugLog(QStringLiteral("Stack Trace: %1").arg(stack));
}

void DebugHelper::logMessage(const QString& message) {
    if (message.isNull() || !debugIsOn())
        return;
    debugLog(message);
}

void DebugHelper::deleteLogFile() {
    QFile::remove(logFile());
}
