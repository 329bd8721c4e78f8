// A saved connection typed by keyboard while the disk under the store is full: the store's message is
// shown, the form keeps every field as typed with the keyboard back on Save, a form then left with Escape
// leaves nothing behind for a later save to write, and once there is room the same form saves.
#include "DatabaseRoadFixture.h"
#include "KeyboardWalk.h"

#include <QFile>
#include <sys/mount.h>

namespace {

using namespace KeyboardWalk;

class ConnectionFullDiskRoadTest : public DatabaseRoadFixture {
protected:
    // The store's folder on a small disk of its own, so that a filler file can leave it no room.
    void prepare() override {
        if (::mount("tmpfs", qPrintable(storeFolder.path()), "tmpfs", 0, "size=512k") != 0)
            GTEST_SKIP() << "a small disk needs the right to mount one";
        mounted = true;
        DatabaseRoadFixture::prepare();
    }

    void prepareModule() override { saveMachine(QStringLiteral("FileServer")); }

    void TearDown() override {
        DatabaseRoadFixture::TearDown();
        if (mounted)
            ::umount(qPrintable(storeFolder.path()));
    }

    // Writes a filler until the disk refuses more.
    void fillTheDisk() {
        QFile filler(fillerPath());
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    void freeTheDisk() { ASSERT_TRUE(QFile::remove(fillerPath())); }
    QString fillerPath() const { return storeFolder.path() + QStringLiteral("/filler"); }

    void tabTo(const QString& name, QAccessible::Role role) {
        ASSERT_NE(waitFor(name, role), nullptr) << name.toStdString();
        QStringList stops;
        ASSERT_TRUE(KeyboardWalk::tabTo(window.get(), name, role, &stops))
            << name.toStdString() << " never had the keyboard; Tab stopped at "
            << stops.join(", ").toStdString();
    }

    void fillForm(const QList<std::pair<QString, QString>>& fields) {
        for (const auto& [field, text] : fields) {
            ASSERT_NO_FATAL_FAILURE(tabTo(field, QAccessible::EditableText));
            typeOver(text);
        }
    }

    QString valueOf(const QString& field) {
        QAccessibleInterface* shown = waitFor(field, QAccessible::EditableText);
        return shown ? shown->text(QAccessible::Value) : QStringLiteral("<no %1 field>").arg(field);
    }

    void pressSave() {
        ASSERT_NO_FATAL_FAILURE(tabTo(QStringLiteral("Save"), QAccessible::Button));
        key(window.get(), Qt::Key_Return);
    }

    bool waitForFormGone() {
        return QTest::qWaitFor(
            [&] {
                return topTitle() == QStringLiteral("Windows") &&
                       !AccessibleTree::find(window.get(), QStringLiteral("Name"), QAccessible::EditableText);
            },
            kWait);
    }

    static QStringList savedNames() {
        QStringList names;
        for (const ServerPtr& server : Server::GetServer(6))
            names << server->name();
        return names;
    }

    bool mounted = false;
};

TEST_P(ConnectionFullDiskRoadTest, aConnectionRefusedByAFullDiskKeepsWhatWasTypedAndSavesOnceThereIsRoom) {
    ASSERT_NO_FATAL_FAILURE(openModuleTile(QStringLiteral("Windows")));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const QList<std::pair<QString, QString>> typed{{QStringLiteral("Name"), QStringLiteral("Build PC")},
                                                   {QStringLiteral("Machine"), QStringLiteral("pc02")},
                                                   {QStringLiteral("User"), QStringLiteral("builder")},
                                                   {QStringLiteral("Password"), QStringLiteral("Pa55word")},
                                                   {QStringLiteral("Domain"), QStringLiteral("CORP")}};

    // Typed, then refused by the full disk: the message says so and nothing typed is lost.
    ASSERT_NO_FATAL_FAILURE(tabTo(QStringLiteral("Add"), QAccessible::Button));
    key(window.get(), Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(fillForm(typed));
    ASSERT_NO_FATAL_FAILURE(fillTheDisk());
    ASSERT_NO_FATAL_FAILURE(pressSave());
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
    EXPECT_TRUE(alerts.shown().last().message.contains(QStringLiteral("disk is full")))
        << alerts.shown().last().message.toStdString();
    ASSERT_TRUE(alerts.answer(0, 0));
    EXPECT_TRUE(waitUntilOn(QStringLiteral("Save"), QAccessible::Button))
        << whereTheKeyboardIs().toStdString();
    for (const auto& [field, text] : typed) {
        if (field != QStringLiteral("Password")) {
            EXPECT_EQ(valueOf(field), text) << field.toStdString();
        }
    }
    // The password stays masked for a screen reader as on the screen.
    QAccessibleInterface* password = waitFor(QStringLiteral("Password"), QAccessible::EditableText);
    ASSERT_NE(password, nullptr);
    EXPECT_TRUE(password->state().passwordEdit);
    EXPECT_FALSE(password->text(QAccessible::Value).contains(QStringLiteral("Pa55word")));

    // Room again: the same form saves, and the new tile's Open has the keyboard.
    ASSERT_NO_FATAL_FAILURE(freeTheDisk());
    ASSERT_NO_FATAL_FAILURE(pressSave());
    ASSERT_TRUE(waitForFormGone()) << topTitle().toStdString();
    EXPECT_TRUE(waitUntilOn(QStringLiteral("Open"), QAccessible::Button, QStringLiteral("Build PC")))
        << whereTheKeyboardIs().toStdString();
    EXPECT_EQ(alerts.count(), 1);
    EXPECT_TRUE(savedNames().contains(QStringLiteral("Build PC")));

    // Refused again and left with Escape: a later save writes only what it was asked to.
    ASSERT_NO_FATAL_FAILURE(tabTo(QStringLiteral("Add"), QAccessible::Button));
    key(window.get(), Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(fillForm({{QStringLiteral("Name"), QStringLiteral("Left PC")},
                                      {QStringLiteral("Machine"), QStringLiteral("pc03")},
                                      {QStringLiteral("User"), QStringLiteral("builder")},
                                      {QStringLiteral("Password"), QStringLiteral("Pa55word")},
                                      {QStringLiteral("Domain"), QStringLiteral("CORP")}}));
    ASSERT_NO_FATAL_FAILURE(fillTheDisk());
    ASSERT_NO_FATAL_FAILURE(pressSave());
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 2; }, kWait));
    ASSERT_TRUE(alerts.answer(1, 0));
    ASSERT_NO_FATAL_FAILURE(freeTheDisk());
    key(window.get(), Qt::Key_Escape);
    ASSERT_TRUE(waitForFormGone()) << topTitle().toStdString();
    EXPECT_TRUE(waitUntilOn(QStringLiteral("Add"), QAccessible::Button))
        << whereTheKeyboardIs().toStdString();
    ASSERT_NO_FATAL_FAILURE(tabTo(QStringLiteral("Add"), QAccessible::Button));
    key(window.get(), Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(fillForm({{QStringLiteral("Name"), QStringLiteral("Other PC")},
                                      {QStringLiteral("Machine"), QStringLiteral("pc04")},
                                      {QStringLiteral("User"), QStringLiteral("builder")},
                                      {QStringLiteral("Password"), QStringLiteral("Pa55word")},
                                      {QStringLiteral("Domain"), QStringLiteral("CORP")}}));
    ASSERT_NO_FATAL_FAILURE(pressSave());
    ASSERT_TRUE(waitForFormGone()) << topTitle().toStdString();
    const QStringList names = savedNames();
    EXPECT_TRUE(names.contains(QStringLiteral("Other PC"))) << names.join(", ").toStdString();
    EXPECT_FALSE(names.contains(QStringLiteral("Left PC"))) << names.join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, ConnectionFullDiskRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
