/*
 * Starts an opener program for a web address and turns its fate into one answer: an empty string
 * for success, otherwise a sentence with the reason. Three events compete to answer, namely the
 * opener ending, failing to start, or still running when the timer fires, and the first one wins.
 * The process object outlives the answer and deletes itself once the opener is gone.
 */
#include "platform/DesktopBrowserLaunch.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <memory>

namespace {
// A plain int without a lock, as it is touched on the main thread only.
int& openersRunning() {
    static int running = 0;
    return running;
}
} // namespace

int DesktopBrowserLaunch::runningOpeners() {
    return openersRunning();
}

void DesktopBrowserLaunch::handOff(const QUrl& url, DesktopOpener::HandOffDone done) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        DesktopOpener::handOffThroughQt(url, done);
        return;
    }
    handOffWith(opener, url, std::move(done));
}

void DesktopBrowserLaunch::handOffWith(const QString& opener, const QUrl& url,
                                       DesktopOpener::HandOffDone done,
                                       std::chrono::milliseconds stillRunning) {
    // No parent: a browser run in the opener's foreground must not end with the app. The process goes
    // once the opener ends.
    auto* process = new QProcess;
    ++openersRunning();
    // Tied to destruction, so both ways of ending, exit and failed start, lower the count exactly
    // once.
    QObject::connect(process, &QObject::destroyed, [] { --openersRunning(); });
    process->setProgram(opener);
    // One argument, no shell: the address cannot become an option or a command.
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    // Without this QProcess would collect the output, which could grow for as long as a browser
    // runs in the opener's foreground.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto pending = std::make_shared<DesktopOpener::HandOffDone>(std::move(done));
    // Takes the callback out before calling it, so later events find it empty. If the timer has
    // answered success after 3000 ms, an exit with code 4 a minute later is no longer reported.
    const auto answer = [pending](const QString& failure) {
        if (DesktopOpener::HandOffDone once = std::exchange(*pending, nullptr))
            once(failure);
    };
    QObject::connect(process, &QProcess::finished, process,
                     [process, answer, url](int code, QProcess::ExitStatus status) {
                         const QString reason =
                             status == QProcess::NormalExit
                                 ? exitReason(code)
                                 : QCoreApplication::translate("DesktopBrowserLaunch", "the opener crashed");
                         answer(reason.isEmpty() ? QString() : DesktopOpener::handOffFailure(url, reason));
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, answer, url](QProcess::ProcessError error) {
                         // Other errors are left alone here: a crash also emits finished, which
                         // answers and deletes.
                         if (error != QProcess::FailedToStart)
                             return;
                         answer(DesktopOpener::handOffFailure(url, process->errorString()));
                         process->deleteLater();
                     });
    // The process is the timer's context, so the timer is dropped if the process object goes
    // first.
    QTimer::singleShot(stillRunning, process, [answer] { answer(QString()); });
    process->start();
}

// The empty string for 0 is what handOffWith takes as success.
QString DesktopBrowserLaunch::exitReason(int code) {
    switch (code) {
    case 0:
        return {};
    case 3:
        return QCoreApplication::translate("DesktopBrowserLaunch",
                                           "no program on this desktop opens web pages");
    case 4:
        return QCoreApplication::translate("DesktopBrowserLaunch", "the web browser could not open it");
    default:
        return QCoreApplication::translate("DesktopBrowserLaunch", "the desktop's opener failed (code %1)")
            .arg(code);
    }
}
