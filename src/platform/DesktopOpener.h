#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QObject;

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

    // The outcome of handing a web address on: empty once a browser took it, else a sentence saying why not.
    using HandOffDone = std::function<void(const QString& failure)>;
    using WebHandOff = std::function<void(const QUrl& url, HandOffDone done)>;
    // Hands a web address to the desktop's browser and tells whether one took it, for a view that then
    // says so. done runs on the main thread (at once when the outcome is known at once), and not at all
    // once the context is gone. Anything but a web address is refused.
    static void handOffWebAddress(const QUrl& url, QObject* context, HandOffDone done);
    // How web addresses are handed on. By default Qt's answer, which only says whether an opener
    // started; the app sets a hand-off that learns whether a browser did (DesktopBrowserLaunch). Null
    // puts the default back.
    static void setWebHandOff(WebHandOff handOff);
    // The default: QDesktopServices (where tests catch addresses).
    static void handOffThroughQt(const QUrl& url, const HandOffDone& done);
    // "No web browser could be opened for <address>", with the reason when there is one.
    static QString handOffFailure(const QUrl& url, const QString& reason = QString());
    // A local file with the program the desktop chose for its type.
    static bool openDocument(const QString& path);

    // The installed Chrome or Chromium; empty when there is none.
    static QString chromeProgram();
    // Tests stand in for Chrome: the program that counts as installed (empty: none) and what starts it.
    static void setChromeForTesting(const QString& program, Launcher launcher);
    static void clearChromeForTesting();
};
