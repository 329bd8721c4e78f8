#include "core/debug/DebugLog.h"

#include <QDateTime>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

void debugLog(const QString& line) {
    const QByteArray text =
        QStringLiteral("%1 %2[%3:%4] %5\n")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                 QString::fromLocal8Bit(program_invocation_short_name), QString::number(::getpid()),
                 QString::number(::gettid()), line)
            .toLocal8Bit();
    // One call per line, so lines of several threads do not interleave.
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stderr);
    std::fflush(stderr);
}
