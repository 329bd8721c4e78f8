// The Access list's own road in a window of each idiom: an add through the bridge machine's open dialog,
// the form it opens, and the save that comes back to the reloaded list with both secrets sealed.
#include "files/FilesModule.h"
#include "files/RemoteFileBrowserDataController.h"
#include "framework/factory/ScreenFactory.h"
#include "modules/access/AccessModule.h"
#include "support/EventuallyAsserts.h"
#include "support/ModuleWindowFixture.h"

namespace {

const QString kDatabaseFile = QStringLiteral("C:\\Data\\Sales.accdb");

class AccessConnectionTest : public ModuleWindowFixture {
protected:
    void registerModule() override {
        registerFilesModule();
        registerAccessModule();
    }

    // The value a form field of that caption holds.
    QString fieldText(const QString& caption) {
        QAccessibleInterface* field = waitFor(caption, QAccessible::EditableText);
        return field ? field->text(QAccessible::Value) : QStringLiteral("<no field %1>").arg(caption);
    }

    void type(const QString& caption, const QString& text) {
        QAccessibleInterface* field = waitFor(caption, QAccessible::EditableText);
        ASSERT_NE(field, nullptr) << caption.toStdString();
        ASSERT_TRUE(AccessibleTree::typeInto(field, text)) << caption.toStdString();
    }

    static ServerPtr savedNamed(const QString& name) {
        for (const ServerPtr& server : Server::GetServer(9))
            if (server->name() == name)
                return server;
        return nullptr;
    }
};

TEST_P(AccessConnectionTest, anAddChoosesTheFileOnTheBridgeMachineAndTheSaveReturnsToTheReloadedList) {
    saveConnection(9, QStringLiteral("Inventory"),
                   {{"server", "C:\\Data\\Inventory.mdb"}, {"user", "Admin"}});
    bridge.addReply(RemoteFileBrowserDataController::FileManagerType, QStringLiteral("GetDirectoryCotents"),
                    tableReply({"Type", "Name", "Path"}, {{"File", "Sales.accdb", kDatabaseFile}}));
    MainCollectionViewController* list =
        openRoot(ScreenFactory::GetScreen(QStringLiteral("SCREEN_ACCESS_SERVER"), nullptr));
    ASSERT_EQ(BridgeCaller::AppToken(), kConnection);

    QAccessibleInterface* add = waitFor(QStringLiteral("Add"), QAccessible::Button);
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(AccessibleTree::press(add));

    // The dialog lists with the bridge session: the connection token went before it opened.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return requestsOf(QStringLiteral("GetDirectoryCotents")) == 1; }, kWait));
    EXPECT_TRUE(BridgeCaller::AppToken().isEmpty());
    EXPECT_EQ(lastParametersOf(QStringLiteral("GetDirectoryCotents")),
              (QJsonArray{kSession, QStringLiteral(""), QStringLiteral("*.*")}));
    ASSERT_NE(list->fbViewcontroller, nullptr);
    EXPECT_EQ(list->fbViewcontroller->title(), QStringLiteral("Open"));
    QAccessibleInterface* file = waitForItem(QStringLiteral("Sales.accdb"));
    ASSERT_NE(file, nullptr);
    QAccessibleInterface* choose = AccessibleTree::find(file, QStringLiteral("Open"), QAccessible::Button);
    ASSERT_NE(choose, nullptr);
    ASSERT_TRUE(AccessibleTree::press(choose));

    // The form of a new connection to that file, as user Admin.
    ASSERT_EQ(fieldText(QStringLiteral("Name")), QStringLiteral("Sales.accdb"));
    EXPECT_EQ(fieldText(QStringLiteral("Database")), kDatabaseFile);
    EXPECT_EQ(fieldText(QStringLiteral("User")), QStringLiteral("Admin"));
    type(QStringLiteral("Password"), QStringLiteral("pa55"));
    type(QStringLiteral("Database Password"), QStringLiteral("db-pa55"));
    QAccessibleInterface* save = waitFor(QStringLiteral("Save"), QAccessible::ListItem);
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(AccessibleTree::press(save));

    // Back on the list, which shows the new connection.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return window->navigationController()->topViewController() == list &&
                   list->collectionView()->numberOfItems() == 2;
        },
        kScreenWait))
        << topTitle().toStdString();
    EXPECT_TRUE(alerts.shown().isEmpty()) << alerts.shown()[0].message.toStdString();
    // On a tablet the form's popover took the dialog's place, and the save closed it.
    ASSERT_EVENTUALLY(list->simplepopupController.isNull() && list->popupController.isNull(), kScreenWait);
    const ServerPtr record = savedNamed(QStringLiteral("Sales.accdb"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->type(), 9);
    EXPECT_EQ(record->server(), kDatabaseFile);
    EXPECT_EQ(record->user(), QStringLiteral("Admin"));
    EXPECT_NE(record->password(), QStringLiteral("pa55"));
    EXPECT_EQ(CryptoHelper::decrypt(record->password()).value_or(QString()), QStringLiteral("pa55"));
    EXPECT_NE(record->database(), QStringLiteral("db-pa55"));
    EXPECT_EQ(CryptoHelper::decrypt(record->database()).value_or(QString()), QStringLiteral("db-pa55"));
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, AccessConnectionTest,
                         ::testing::Values(WindowIdioms::kPhone, WindowIdioms::kTablet),
                         WindowIdioms::idiomName);

} // namespace
