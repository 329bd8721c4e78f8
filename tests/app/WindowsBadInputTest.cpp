// What a person or a bridge can get wrong on the Windows screens of the real application: the machine
// form's fields, a password the device can no longer read, a list that comes back empty or refused.
// Each gets a clear message and nothing is lost or sent by mistake.
#include "AppFixture.h"
#include "core/crypto/CryptoHelper.h"
#include "core/store/Server.h"

namespace {

// The fake bridge looks up an answer by type and method name together, so GetToken and GetServices
// can be scripted separately on one bridge.
const QString kTokenType = QStringLiteral("Quorral.Bridge.Windows.Token, Quorral.Bridge.Windows");
const QString kServicesType = QStringLiteral("Quorral.Bridge.Windows.Services, Quorral.Bridge.Windows");

class WindowsBadInputTest : public AppFixture {
protected:
    // One GetToken answer serves both the bridge's log-on and the machine's. The machine saved
    // without arguments is the one the tests open as FileServer; its password decrypts to
    // Pa55word.
    void prepare() override {
        bridge.addReply(
            kTokenType, QStringLiteral("GetToken"),
            QJsonObject{{"Success", true}, {"Message", ""}, {"Rows", QJsonArray{"machine-token"}}});
        saveLoopbackBridge();
        saveMachine();
    }

    // The ASSERT macros need a void function and leave just this helper when they fail: the
    // calling test still runs on to its own next check.
    void toMachines() {
        ASSERT_TRUE(waitForTitle(QStringLiteral("Bridges"))) << topTitle().toStdString();
        open(QStringLiteral("127.0.0.1"));
        ASSERT_TRUE(waitForTitle(QStringLiteral("Windows"))) << topTitle().toStdString();
    }

    // Finds each field by its accessible name and types in the order given. Fields that aren't
    // listed stay as they are, which lets a test change Name alone and save the rest as typed
    // before.
    void fill(const QList<std::pair<QString, QString>>& fields) {
        for (const auto& [name, text] : fields) {
            QAccessibleInterface* field = waitFor(name, QAccessible::EditableText);
            ASSERT_NE(field, nullptr) << name.toStdString();
            ASSERT_TRUE(AccessibleTree::typeInto(field, text)) << name.toStdString();
        }
    }

    // Keeps the order in which the store returns the machines; the comparison below expects
    // FileServer first and the newly added name second.
    QStringList machineNames() const {
        QStringList names;
        for (const ServerPtr& server : Server::GetServer(6))
            names.append(server->name());
        return names;
    }
};

TEST_P(WindowsBadInputTest, theMachineFormNamesEveryWrongFieldAndKeepsWhatWasTyped) {
    toMachines();
    press(QStringLiteral("Add"));
    // Domain stands for the whole form here: its presence shows the form is open, and further down
    // its absence shows that the form has closed.
    ASSERT_NE(waitFor(QStringLiteral("Domain"), QAccessible::EditableText), nullptr);

    press(QStringLiteral("Save"), QAccessible::Button);
    // The count includes alerts already answered, so it rises through the test: the first alert is
    // count 1 at index 0, the next count 2 at index 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
    // All five messages must arrive in a single alert, in this order and parted by CR LF, so a
    // reordered check or another line break fails as well.
    EXPECT_EQ(alerts.shown()[0].message,
              QStringLiteral("Name is invalid.\r\nMachine is invalid.\r\nUser is invalid.\r\nPassword is "
                             "invalid.\r\nDomain is invalid."));
    ASSERT_TRUE(alerts.answer(0, 0));

    // A saved machine's name, kept in the form after the refusal.
    fill({{QStringLiteral("Name"), QStringLiteral("FileServer")},
          {QStringLiteral("Machine"), QStringLiteral("fs02")},
          {QStringLiteral("User"), QStringLiteral("administrator")},
          {QStringLiteral("Password"), QStringLiteral("Pa55word")},
          {QStringLiteral("Domain"), QStringLiteral("CORP")}});
    press(QStringLiteral("Save"), QAccessible::Button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 2; }, kWait));
    EXPECT_EQ(alerts.shown()[1].message, QStringLiteral("Duplicate Entry."));
    ASSERT_TRUE(alerts.answer(1, 0));
    // The field is looked up afresh after the alert is answered, and its text shows that the
    // refusal did not clear the form.
    QAccessibleInterface* machine = waitFor(QStringLiteral("Machine"), QAccessible::EditableText);
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->text(QAccessible::Value), QStringLiteral("fs02"));

    // A very long name is a name like any other: saved whole, sealed password, listed.
    const QString longName = QStringLiteral("Server-") + QString(2000, QLatin1Char('x'));
    // Only Name is replaced, by 7 + 2000 = 2007 characters. Machine, User, Password and Domain
    // still hold the refused attempt's text, so the save depends on the form having kept them.
    fill({{QStringLiteral("Name"), longName}});
    press(QStringLiteral("Save"), QAccessible::Button);
    // Reading the store rolls back what a form holds, so it is read once the form has closed.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The start of the long name is enough to find its row. FileServer does not contain
            // "Server-xxx", so the older row cannot end the wait too early.
            return AccessibleTree::findSaying(window.get(), QStringLiteral("Server-xxx"),
                                              QAccessible::ListItem) != nullptr &&
                   !AccessibleTree::find(window.get(), QStringLiteral("Domain"), QAccessible::EditableText);
        },
        kWait))
        << AccessibleTree::names(window.get(), QAccessible::ListItem).join(" | ").toStdString();
    // Still the two refusals from before: the successful save raised no alert of its own.
    EXPECT_EQ(alerts.count(), 2);
    EXPECT_EQ(machineNames(), (QStringList{QStringLiteral("FileServer"), longName}));
    // Covers both the prepared machine and the typed one. A password that fails to decrypt becomes
    // an empty string and shows up as a mismatch, not as access to an empty optional.
    for (const ServerPtr& server : Server::GetServer(6))
        EXPECT_EQ(CryptoHelper::decrypt(server->password()).value_or(QString()), QStringLiteral("Pa55word"));
    EXPECT_EQ(topTitle(), QStringLiteral("Windows"));
}

TEST_P(WindowsBadInputTest, aPasswordTheDeviceCannotReadIsNeverSentAndTheListStays) {
    // The text is stored as the password just as it stands, and before the list is opened, so
    // Broken is there beside FileServer when the screen loads.
    saveMachine(QStringLiteral("Broken"), QStringLiteral("not-an-envelope"));
    toMachines();
    open(QStringLiteral("Broken"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
    EXPECT_TRUE(alerts.shown()[0].message.contains(QStringLiteral("password")))
        << alerts.shown()[0].message.toStdString();
    ASSERT_TRUE(alerts.answer(0, 0));

    // The next log-on goes out: the refused one never did.
    open(QStringLiteral("FileServer"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("FileServer"))) << topTitle().toStdString();
    // One request comes from toMachines and one from opening FileServer. Had Broken been tried
    // with the bridge, the count would be 3.
    EXPECT_EQ(requestsOf(QStringLiteral("GetToken")), 2) << "the bridge log-on and the machine's";
}

TEST_P(WindowsBadInputTest, anEmptyOrRefusedListLeavesNothingToChangeAndSaysWhy) {
    // The handler captures this by reference, so changing it switches the next reply without
    // registering a new handler. It also means the handler may be called only while this test body
    // runs.
    int answer = 0; // 0: no rows, 1: refused
    bridge.setHandler(kServicesType, QStringLiteral("GetServices"), [&answer](const QJsonObject&) {
        if (answer == 1)
            return QJsonObject{{"Success", false}, {"Message", "Access is denied."}};
        // A well-formed success with one column and an empty Rows array, so the screen has a table
        // to show but no row to select.
        const QJsonObject table{
            {"Name", "Services"},
            {"CurrentPage", 1},
            {"TotalPages", 1},
            {"Columns",
             QJsonArray{QJsonObject{{"Name", "Name"}, {"Header", "Name"}, {"Order", 1}, {"Hide", "N"}}}},
            {"Rows", QJsonArray{}}};
        return QJsonObject{{"Success", true}, {"Message", ""}, {"Tables", QJsonArray{table}}};
    });
    toMachines();
    open(QStringLiteral("FileServer"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("FileServer")));
    open(QStringLiteral("Services"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Services")));
    // Stop is pressed only after the first load has been asked for, so the alert that follows
    // belongs to the press and not to a screen still opening.
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("GetServices")) == 1; }, kWait));

    press(QStringLiteral("Stop"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
    EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("Please select a Row."));
    ASSERT_TRUE(alerts.answer(0, 0));

    // Must change before Refresh is pressed, because the handler reads it when the request
    // arrives.
    answer = 1;
    press(QStringLiteral("Refresh"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 2; }, kWait));
    EXPECT_EQ(alerts.shown()[1].message, QStringLiteral("Access is denied."));
    ASSERT_TRUE(alerts.answer(1, 0));
    // The same answer as for the empty list: after the refusal there is still no selected row that
    // Stop could act on.
    press(QStringLiteral("Stop"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 3; }, kWait));
    EXPECT_EQ(alerts.shown()[2].message, QStringLiteral("Please select a Row."));
    // Counted over the whole test, so neither press of Stop reached the bridge.
    EXPECT_EQ(requestsOf(QStringLiteral("ChangeServiceStatus")), 0);
    EXPECT_EQ(topTitle(), QStringLiteral("Services"));
}

// Runs each test above twice, once as a tablet and once as a phone, so the steps must hold for
// both layouts.
INSTANTIATE_TEST_SUITE_P(BothIdioms, WindowsBadInputTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
