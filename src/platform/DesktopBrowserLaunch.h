#pragma once

#include "platform/DesktopOpener.h"

#include <QString>
#include <QUrl>
#include <chrono>

// Hands web addresses to the desktop's opener (xdg-open) and watches it, so the app learns whether a
// browser took the address: Qt only reports that the opener started, which it does even on a desktop
// without a browser. The opener's failure comes back with its reason; an opener still running after a
// moment runs the browser in its own foreground, so the browser is up. Without xdg-open, Qt's own
// hand-off answers. Main thread only.
class DesktopBrowserLaunch {
public:
    DesktopBrowserLaunch() = delete;

    static constexpr std::chrono::milliseconds kStillRunning{3000};

    // The hand-off the app installs (DesktopOpener::setWebHandOff).
    static void handOff(const QUrl& url, DesktopOpener::HandOffDone done);
    // The same through a given opener program, told up once it has run that long.
    static void handOffWith(const QString& opener, const QUrl& url, DesktopOpener::HandOffDone done,
                            std::chrono::milliseconds stillRunning = kStillRunning);

    // The opener's exit code in plain words (xdg-open's codes); empty for success.
    static QString exitReason(int code);

    // Openers started and not yet gone: each goes once it has ended.
    static int runningOpeners();
};
