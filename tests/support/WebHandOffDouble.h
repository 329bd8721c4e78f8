#pragma once

#include "platform/DesktopOpener.h"

#include <QList>
#include <QString>
#include <QUrl>

// Stands in for the desktop browser's hand-off while it lives: the addresses are kept, and each waits
// for the test's answer (a browser took it, or why not).
class WebHandOffDouble {
public:
    WebHandOffDouble() {
        DesktopOpener::setWebHandOff([this](const QUrl& url, DesktopOpener::HandOffDone done) {
            addresses.append(url);
            waiting.append(std::move(done));
        });
    }
    ~WebHandOffDouble() { DesktopOpener::setWebHandOff(nullptr); }
    WebHandOffDouble(const WebHandOffDouble&) = delete;
    WebHandOffDouble& operator=(const WebHandOffDouble&) = delete;

    // Answers the oldest address still waiting; an empty failure says a browser took it.
    bool answer(const QString& failure = QString()) {
        if (waiting.isEmpty())
            return false;
        const DesktopOpener::HandOffDone done = waiting.takeFirst();
        done(failure);
        return true;
    }

    QList<QUrl> addresses;
    QList<DesktopOpener::HandOffDone> waiting;
};
