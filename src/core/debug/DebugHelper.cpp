#include "core/debug/DebugHelper.h"

#include "core/app/AppFolders.h"

#include <cstdio>

DebugHelper& DebugHelper::singleton() {
    static DebugHelper instance;
    return instance;
}

void DebugHelper::installUncaughtExceptionHandlers() {
    // Nothing to install yet.
}

QString DebugHelper::logFile() const {
    return AppFolders::documentsPath() + QStringLiteral("/debug.log");
}

bool DebugHelper::logToFile() {
    const QByteArray path = logFile().toLocal8Bit();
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
