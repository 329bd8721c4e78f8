#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// The one way out of the app to other programs: web addresses go to the desktop's browser, mail
// addresses to its mail program, local files to their default program, and Chrome's own address
// schemes ("googlechrome", "googlechromes") to Chrome when it is installed. Any other scheme is refused,
// so an address from outside never reaches an arbitrary handler. Main thread only.
class DesktopOpener {
public:
    DesktopOpener() = delete;

    // Starts a program with its arguments, detached; false when it could not be started.
    using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;

    // An http or https address with a host.
    static bool isWebAddress(const QUrl& url);

    // Whether openURL would hand the address on: a web or mail address, an existing local file, or a
    // Chrome address while Chrome is installed.
    static bool canOpenURL(const QUrl& url);
    // Hands the address on as canOpenURL describes; false, with nothing opened, for anything else.
    static bool openURL(const QUrl& url);

    // A web address in the desktop's browser; anything else is refused.
    static bool openWebAddress(const QUrl& url);
    // A local file with the program the desktop chose for its type.
    static bool openDocument(const QString& path);

    // The installed Chrome or Chromium; empty when there is none.
    static QString chromeProgram();
    // Tests stand in for Chrome: the program that counts as installed (empty: none) and what starts it.
    static void setChromeForTesting(const QString& program, Launcher launcher);
    static void clearChromeForTesting();
};
