/*
 * Checks which addresses the opener hands to the desktop, which it refuses and which it sends to
 * Chrome. Nothing real is opened: a catcher lists the URLs that reach the desktop in `opened`, and
 * a recording function takes the place of starting Chrome. The Chrome setting is static and
 * outlives a test, so the fixture clears it after each one, also when an ASSERT ends the test
 * early.
 */
#include "platform/DesktopOpener.h"
#include "support/DesktopUrlCatcher.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DesktopOpenerTest : public ::testing::Test {
protected:
    void TearDown() override { DesktopOpener::clearChromeForTesting(); }
};

// Only web and mail addresses and existing local files leave the app; any other scheme is refused
// before the desktop hears of it.
TEST_F(DesktopOpenerTest, handsOnOnlyWebMailAndLocalFileAddresses) {
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("notes.txt"));
    // Opening for writing and closing leaves an empty file on disk. That it exists is what tells
    // it from `missing.txt` in the same directory.
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The googlechrome address in the table is refused only while no Chrome is set, so the result
    // must not hang on what the machine running the test has installed.
    DesktopOpener::setChromeForTesting(QString(), {});

    struct Case {
        QString address;
        bool opens;
        // Narrower than `opens`: a mailto address or an existing file goes out through openURL,
        // but openWebAddress turns it down.
        bool web;
    };
    const QList<Case> cases = {
        {QStringLiteral("https://www.example.com/watch?v=1"), true, true},
        {QStringLiteral("http://example.com"), true, true},
        {QStringLiteral("HTTPS://EXAMPLE.COM/A"), true, true},
        {QStringLiteral("mailto:someone@example.com"), true, false},
        {QUrl::fromLocalFile(existing).toString(), true, false},
        {QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.txt"))).toString(), false, false},
        {QStringLiteral("http:///no-host"), false, false},
        {QStringLiteral("javascript:alert(1)"), false, false},
        {QStringLiteral("ftp://example.com/file"), false, false},
        {QStringLiteral("data:text/html,<b>x</b>"), false, false},
        {QStringLiteral("smb://server/share"), false, false},
        {QStringLiteral("googlechrome://example.com"), false, false},
        {QStringLiteral("relative/page.html"), false, false},
        {QString(), false, false},
    };
    // Schemes that must be refused are listed too, so that a javascript or ftp address let through
    // by mistake shows up in `opened`.
    DesktopUrlCatcher catcher({QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"),
                               QStringLiteral("mailto"), QStringLiteral("javascript"), QStringLiteral("ftp"),
                               QStringLiteral("data"), QStringLiteral("smb")});
    for (const Case& each : cases) {
        SCOPED_TRACE(each.address.toStdString());
        const QUrl url(each.address);
        catcher.opened.clear();
        // One list covers both calls: a count of 1 after canOpenURL and openURL shows that merely
        // asking hands nothing over.
        EXPECT_EQ(DesktopOpener::canOpenURL(url), each.opens);
        EXPECT_EQ(DesktopOpener::openURL(url), each.opens);
        EXPECT_EQ(catcher.opened.size(), each.opens ? 1 : 0);
        // The browser alone takes web addresses.
        catcher.opened.clear();
        EXPECT_EQ(DesktopOpener::openWebAddress(url), each.web);
        EXPECT_EQ(catcher.opened.size(), each.web ? 1 : 0);
    }
}

TEST_F(DesktopOpenerTest, documentsOpenOnlyWhenTheyExist) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.ods"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    DesktopUrlCatcher catcher;
    EXPECT_TRUE(DesktopOpener::openDocument(path));
    EXPECT_FALSE(DesktopOpener::openDocument(dir.filePath(QStringLiteral("gone.ods"))));
    // The directory exists, yet it is no document. Of the three calls only the first may reach the
    // catcher.
    EXPECT_FALSE(DesktopOpener::openDocument(dir.path()));
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.first(), QUrl::fromLocalFile(path));
}

// Chrome's addresses go to Chrome as the web address they stand for, one argument, no shell.
TEST_F(DesktopOpenerTest, chromeAddressesStartChromeWithTheWebAddress) {
    QList<QPair<QString, QStringList>> started;
    DesktopOpener::setChromeForTesting(QStringLiteral("/opt/chrome/chrome"),
                                       [&started](const QString& program, const QStringList& arguments) {
                                           started.append({program, arguments});
                                           return true;
                                       });
    // A bare scheme without a host is enough to ask whether Chrome can be used. It starts nothing,
    // as the count of 2 after three calls shows.
    EXPECT_TRUE(DesktopOpener::canOpenURL(QUrl(QStringLiteral("googlechrome://"))));
    // The scheme's final s picks https, its absence http. The rest is carried over as written:
    // `%20` stays encoded, and the query, the fragment and the port 8080 are kept.
    EXPECT_TRUE(DesktopOpener::openURL(QUrl(QStringLiteral("googlechromes://example.com/a%20b?q=1#top"))));
    EXPECT_TRUE(DesktopOpener::openURL(QUrl(QStringLiteral("googlechrome://example.com:8080/"))));
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(started[0].first, QStringLiteral("/opt/chrome/chrome"));
    EXPECT_EQ(started[0].second, QStringList{QStringLiteral("https://example.com/a%20b?q=1#top")});
    EXPECT_EQ(started[1].second, QStringList{QStringLiteral("http://example.com:8080/")});

    // Without Chrome nothing starts.
    started.clear();
    DesktopOpener::setChromeForTesting(QString(),
                                       [&started](const QString& program, const QStringList& arguments) {
                                           started.append({program, arguments});
                                           return true;
                                       });
    // The starter would still report success, so both refusals must come from the missing program,
    // before the starter is called.
    EXPECT_FALSE(DesktopOpener::canOpenURL(QUrl(QStringLiteral("googlechrome://"))));
    EXPECT_FALSE(DesktopOpener::openURL(QUrl(QStringLiteral("googlechromes://example.com/"))));
    EXPECT_TRUE(started.isEmpty());
}

} // namespace
