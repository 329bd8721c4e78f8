#include "platform/DesktopBrowserLaunch.h"
#include "support/EventuallyAsserts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace std::chrono_literals;

// The desktop's opener, played by a script that keeps the address it was given beside itself.
QString opener(const QTemporaryDir& dir, const QByteArray& body) {
    const QString path = dir.filePath(QStringLiteral("xdg-open"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$0.address\"\n" + body + "\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The opener's answer decides what the app is told: a browser took the address only when the opener
// says so, or is still running it a moment later.
TEST(DesktopBrowserLaunchTest, tellsWhetherABrowserTookTheAddress) {
    const QUrl address(QStringLiteral("https://www.pellorin.example/a b?q=$(id)&r='x'"));
    const QString prefix = QStringLiteral("No web browser could be opened for ") + address.toDisplayString();
    const struct {
        const char* name;
        QByteArray body;
        QString failure;
        // An opener that exits is given ample time, so a loaded machine never mistakes it for a browser
        // still running; one that keeps running is judged after a short while.
        std::chrono::milliseconds stillRunning;
    } cases[] = {
        {"handed on", "exit 0", QString(), 10s},
        {"no browser", "exit 3", prefix + QStringLiteral(": no program on this desktop opens web pages."),
         10s},
        {"browser failed", "exit 4", prefix + QStringLiteral(": the web browser could not open it."), 10s},
        {"other", "exit 1", prefix + QStringLiteral(": the desktop's opener failed (code 1)."), 10s},
        {"browser in the foreground", "exec sleep 2", QString(), 100ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString program = opener(dir, c.body);
        std::optional<QString> told;
        DesktopBrowserLaunch::handOffWith(
            program, address, [&told](const QString& failure) { told = failure; }, c.stillRunning);
        ASSERT_TRUE(QTest::qWaitFor([&] { return told.has_value(); }, 20000));
        EXPECT_EQ(*told, c.failure);
        // One argument, as it was: no shell ever read it. (An opener still running may not have written
        // it yet when the answer comes.)
        const auto given = [&program] {
            QFile file(program + QStringLiteral(".address"));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return given() == address.toEncoded(); }, 10000))
            << given().toStdString();
    }
    // Each opener's process goes once the opener has ended, the one still running when answered too.
    ASSERT_EVENTUALLY_EQ(DesktopBrowserLaunch::runningOpeners(), 0, 20000);
}

TEST(DesktopBrowserLaunchTest, anOpenerThatDoesNotStartIsAFailure) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::optional<QString> told;
    const QUrl address(QStringLiteral("https://www.pellorin.example/"));
    DesktopBrowserLaunch::handOffWith(dir.filePath(QStringLiteral("missing")), address,
                                      [&told](const QString& failure) { told = failure; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.has_value(); }, 10000));
    EXPECT_TRUE(
        told->startsWith(QStringLiteral("No web browser could be opened for https://www.pellorin.example/:")))
        << told->toStdString();
    ASSERT_EVENTUALLY_EQ(DesktopBrowserLaunch::runningOpeners(), 0, 10000);
}

} // namespace
