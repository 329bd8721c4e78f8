/*
 * Answers whether the desktop has a mail program by running xdg-mime, and keeps the answer until
 * the probe is replaced. One mutex guards both the replacement probe and the remembered answer,
 * and it stays held while the probe runs, so a probe must not call back into this class.
 */
#include "platform/MailHandlerProbe.h"

#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <optional>

namespace {

QMutex probeMutex;

MailHandlerProbe::Probe& replacementProbe() {
    static MailHandlerProbe::Probe probe;
    return probe;
}

std::optional<bool>& remembered() {
    static std::optional<bool> answer;
    return answer;
}

// The exit code alone is not enough: xdg-mime can succeed and print nothing when no default is
// set, so blank output counts as no.
bool hasDefaultFor(const QString& program, const QString& mimeType) {
    QProcess process;
    process.start(program, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 &&
           !process.readAllStandardOutput().trimmed().isEmpty();
}

bool askDesktop() {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (program.isEmpty())
        return false;
    return hasDefaultFor(program, QStringLiteral("message/rfc822")) ||
           hasDefaultFor(program, QStringLiteral("x-scheme-handler/mailto"));
}

} // namespace

bool MailHandlerProbe::hasMailHandler() {
    const QMutexLocker lock(&probeMutex);
    // An empty optional means not asked yet, so a remembered "no" is not asked again.
    if (!remembered())
        remembered() = replacementProbe() ? replacementProbe()() : askDesktop();
    return *remembered();
}

void MailHandlerProbe::setProbe(Probe probe) {
    const QMutexLocker lock(&probeMutex);
    replacementProbe() = std::move(probe);
    remembered().reset();
}
