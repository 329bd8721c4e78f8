/*
 * Sorts addresses by scheme and passes the accepted ones to Qt's desktop services, to Chrome or to
 * an installed hand-off. openURL relies on canOpenURL for the decision and then only picks the
 * route. Web addresses whose outcome matters go through handOffWebAddress, which uses the hand-off
 * set by setWebHandOff or else Qt's. That hand-off and the Chrome override for tests are
 * process-wide state without locks.
 */
#include "platform/DesktopOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <optional>

namespace {

struct ChromeOverride {
    QString program;
    DesktopOpener::Launcher launcher;
};

// Three cases: no value means look for the real Chrome, an empty program means none is installed,
// and a set program counts as installed.
std::optional<ChromeOverride>& chromeOverride() {
    static std::optional<ChromeOverride> instance;
    return instance;
}

DesktopOpener::WebHandOff& webHandOff() {
    static DesktopOpener::WebHandOff handOff;
    return handOff;
}

bool isChromeScheme(const QString& scheme) {
    return scheme == u"googlechrome" || scheme == u"googlechromes";
}

// Directories are refused too, since only a regular file passes.
bool isExistingLocalFile(const QUrl& url) {
    if (!url.isLocalFile())
        return false;
    const QFileInfo info(url.toLocalFile());
    return info.exists() && info.isFile();
}

// Chrome's own address back as the web address it stands for.
QUrl webAddressOfChromeUrl(const QUrl& url) {
    const QString text = url.toString(QUrl::FullyEncoded);
    const qsizetype colon = text.indexOf(u':');
    const QString scheme =
        url.scheme() == u"googlechromes" ? QStringLiteral("https") : QStringLiteral("http");
    return QUrl(scheme + text.mid(colon), QUrl::StrictMode);
}

} // namespace

// The host check turns away addresses such as "http:foo", which are valid URLs but name no server.
bool DesktopOpener::isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

bool DesktopOpener::canOpenURL(const QUrl& url) {
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (isWebAddress(url) || scheme == u"mailto")
        return true;
    if (scheme == u"file")
        return isExistingLocalFile(url);
    if (isChromeScheme(scheme))
        return !chromeProgram().isEmpty();
    return false;
}

bool DesktopOpener::openURL(const QUrl& url) {
    if (!canOpenURL(url))
        return false;
    const QString scheme = url.scheme().toLower();
    if (!isChromeScheme(scheme))
        return QDesktopServices::openUrl(url);
    const QUrl address = webAddressOfChromeUrl(url);
    // Checked again after the swap, because canOpenURL looks only at the Chrome scheme:
    // "googlechrome:foo" gets that far and becomes "http:foo", which has no host.
    if (!isWebAddress(address))
        return false;
    // One argument, no shell: the address cannot become an option or a command.
    const QStringList arguments{address.toString(QUrl::FullyEncoded)};
    // An override without a launcher falls through and starts its program for real.
    if (const auto& testing = chromeOverride(); testing && testing->launcher)
        return testing->launcher(chromeProgram(), arguments);
    return QProcess::startDetached(chromeProgram(), arguments);
}

bool DesktopOpener::openWebAddress(const QUrl& url) {
    return isWebAddress(url) && QDesktopServices::openUrl(url);
}

void DesktopOpener::handOffWebAddress(const QUrl& url, QObject* context, HandOffDone done) {
    // The answer may come after the view is gone, so the context is watched and not held. A null
    // context counts as gone, and done then does not run.
    const QPointer<QObject> guard(context);
    HandOffDone guarded = [guard, done = std::move(done)](const QString& failure) {
        if (guard)
            done(failure);
    };
    if (!isWebAddress(url)) {
        guarded(QCoreApplication::translate("DesktopOpener", "This address cannot be opened: %1")
                    .arg(url.toDisplayString()));
        return;
    }
    if (const WebHandOff& handOff = webHandOff())
        handOff(url, std::move(guarded));
    else
        handOffThroughQt(url, guarded);
}

void DesktopOpener::setWebHandOff(WebHandOff handOff) {
    webHandOff() = std::move(handOff);
}

void DesktopOpener::handOffThroughQt(const QUrl& url, const HandOffDone& done) {
    done(QDesktopServices::openUrl(url) ? QString() : handOffFailure(url));
}

QString DesktopOpener::handOffFailure(const QUrl& url, const QString& reason) {
    if (reason.isEmpty()) {
        return QCoreApplication::translate("DesktopOpener", "No web browser could be opened for %1.")
            .arg(url.toDisplayString());
    }
    // Both values go in with one call. With two chained calls, a "%2F" in the address would be
    // taken for the second place marker and swallow the reason.
    return QCoreApplication::translate("DesktopOpener", "No web browser could be opened for %1: %2.")
        .arg(url.toDisplayString(), reason);
}

bool DesktopOpener::openDocument(const QString& path) {
    // Made absolute first, so a relative path is resolved against the working directory before it
    // becomes a file URL.
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    return isExistingLocalFile(url) && QDesktopServices::openUrl(url);
}

QString DesktopOpener::chromeProgram() {
    if (const auto& testing = chromeOverride())
        return testing->program;
    // The first name found wins, so Chrome is preferred to Chromium.
    for (const char* name : {"google-chrome", "google-chrome-stable", "chromium", "chromium-browser"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

void DesktopOpener::setChromeForTesting(const QString& program, Launcher launcher) {
    chromeOverride() = ChromeOverride{program, std::move(launcher)};
}

void DesktopOpener::clearChromeForTesting() {
    chromeOverride().reset();
}
