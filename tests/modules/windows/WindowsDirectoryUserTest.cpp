// Directory users: create, remove, membership, enable or disable, unlock.
#include "WindowsFixture.h"
#include "core/bridge/RunningCalls.h"
#include "core/crypto/CryptoHelper.h"
#include "core/mapping/KeyValueCoding.h"
#include "modules/windows/WindowsBridgeDataController.h"
#include "modules/windows/WindowsScreenFactory.h"
#include "modules/windows/WindowsUser.h"

namespace {

// Runs the directory user screens against canned bridge replies filed under this service name,
// with a grid double in place of the real grid. A test selects a row, calls the data controller as
// the screen would, answers any alert by index, and then compares the request that was sent and
// the closing message. Selection, alerts and recorded requests are shared state, so they are
// cleared before the step whose effect is measured. Users and groups are addressed by the DN
// column of their row, and passwords must leave sealed under the start of the connection token.
const QString kDirectory = QStringLiteral("Quorral.Bridge.Windows.ActiveDirectory, Quorral.Bridge.Windows");

// Starts each test with a loaded list of two users in opposite states, so that a row number is
// enough to choose the case: 0 is Ann, enabled and not locked, 1 is Bob, disabled and locked.
class WindowsDirectoryUserTest : public WindowsFixture {
protected:
    // The order matters: the replies are filed first, then the grid gets its screen definition and
    // its controller, and only then is the list loaded. Waiting for afterLoadCount makes sure the
    // rows exist before a test selects one.
    void SetUp() override {
        WindowsFixture::SetUp();
        bridge.addReply(
            kDirectory, QStringLiteral("GetUsers"),
            tableReply({"Name", "DN", "IsActive", "IsLocked"},
                       {{"Ann", "CN=Ann,DC=corp", "Yes", "No"}, {"Bob", "CN=Bob,DC=corp", "No", "Yes"}}));
        // The calls that change something need no more than a bare success as their answer.
        for (const char* method : {"CreateUser", "RemoveUser", "AddRemoveUserToGroup", "ChangeUserState",
                                   "UnlockUser", "ChangeUserPassword"})
            bridge.addReply(kDirectory, QString::fromLatin1(method), single(true));
        users.screenDefinition =
            WindowsScreenFactory::GetScreen(QStringLiteral("SCREEN_WIN_ACTIVE_DIRECTORY_USER_ID"), nullptr);
        users.attach(&usersList);
        usersList.loadData(nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return users.afterLoadCount == 1; }, 5000));
    }

    // The parameters of the one call sent since the requests were cleared, after the token.
    QJsonArray sentAfterToken(const QString& method) {
        // If nothing is sent in time an empty array is returned, which fails the caller's
        // comparison. Just the first request is looked at, so callers clear the list before they
        // act.
        if (!QTest::qWaitFor([&] { return !bridge.requests().isEmpty(); }, 5000))
            return {};
        const QJsonObject body = bridge.requests().first().body;
        EXPECT_EQ(body.value("Method").toString(), method);
        QJsonArray parameters = body.value("Parameters").toArray();
        EXPECT_EQ(parameters.first().toString(), kConnection);
        // The token is checked here once and taken off, so the tests compare only the parameters
        // that belong to the method.
        parameters.removeFirst();
        return parameters;
    }

    GridDouble users;
    // Declared after the grid it is attached to, so it is destroyed first, while the grid still
    // exists.
    WindowsBridgeDataController usersList;
};

TEST_F(WindowsDirectoryUserTest, aNewUserIsCheckedThenCreatedWithItsPasswordSealedUnderTheConnectionToken) {
    auto user = std::make_shared<WindowsUser>();
    // The form binds the record by key.
    QVariant held = QVariant::fromValue(user);
    // The variant holds the shared pointer, not a copy of the user, so a value set by key must
    // show up in the record itself.
    ASSERT_TRUE(KeyValueCoding::setValueForKey(held, QStringLiteral("logonName"), QStringLiteral("x")));
    EXPECT_EQ(user->logonName, QStringLiteral("x"));
    user->logonName.clear();
    bridge.clearRequests();
    // The four required fields are blank, and a single alert lists them together, one line each,
    // instead of stopping at the first. The check runs inside the call, so no waiting is needed.
    usersList.saveUser(QVariant::fromValue(user), nullptr);
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.shown()[0].message,
              QStringLiteral("FirstName is invalid.\r\nLastName is invalid.\r\nLogonName is "
                             "invalid.\r\nPassword is invalid."));

    user->firstName = QStringLiteral("Carol");
    user->lastName = QStringLiteral("Diaz");
    user->logonName = QStringLiteral("cdiaz");
    user->password = QStringLiteral("S3cret!");
    usersList.saveUser(QVariant::fromValue(user), nullptr);

    // The requests were not cleared after the refused save. Had that save sent something, it would
    // be the first request here and its names would be blank.
    const QJsonArray sent = sentAfterToken(QStringLiteral("CreateUser"));
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent[0].toString(), QStringLiteral("cdiaz"));
    EXPECT_EQ(sent[1].toString(), QStringLiteral("Carol"));
    EXPECT_EQ(sent[2].toString(), QStringLiteral("Diaz"));
    EXPECT_NE(sent[3].toString(), QStringLiteral("S3cret!"));
    // The key is the first 16 characters of the connection token. A failed decryption becomes an
    // empty string, which can't equal the password.
    EXPECT_EQ(CryptoHelper::decrypt(sent[3].toString(), kConnection.left(16)).value_or(QString()),
              QStringLiteral("S3cret!"));
    // The message is the second alert, because the validation alert is still in the list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 2; }, 5000));
    EXPECT_EQ(alerts.shown()[1].message, QStringLiteral("User Created Successfully."));
}

TEST_F(WindowsDirectoryUserTest, aNewUserSavedAgainWhileItsCreationIsUnderWayIsCreatedOnce) {
    // Each save seals the password afresh, so no two requests are alike byte for byte.
    const auto newUser = [](const QString& logonName) {
        auto user = std::make_shared<WindowsUser>();
        user->firstName = QStringLiteral("Carol");
        user->lastName = QStringLiteral("Diaz");
        user->logonName = logonName;
        user->password = QStringLiteral("S3cret!");
        return user;
    };
    const auto user = newUser(QStringLiteral("cdiaz"));
    const auto other = newUser(QStringLiteral("cdiaz2"));
    // Counts just the CreateUser requests, so other calls on the bridge don't disturb the numbers.
    // Each comparison adds 0 or 1.
    const auto creations = [&] {
        int count = 0;
        for (const FakeBridge::Request& request : bridge.requests())
            count += request.body.value("Method").toString() == QLatin1String("CreateUser");
        return count;
    };
    bridge.clearRequests();
    // With the answers held back the first creation stays under way, which is the state in which a
    // second save has to be dropped.
    bridge.holdAnswers();
    usersList.saveUser(QVariant::fromValue(user), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return creations() == 1; }, 5000));
    usersList.saveUser(QVariant::fromValue(user), nullptr);
    // Another user is another call.
    usersList.saveUser(QVariant::fromValue(other), nullptr);
    // Of three saves two arrive: the first and the one with the other logon name. The repeated
    // save adds nothing, and the count is taken again once the answers are out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return creations() == 2; }, 5000));
    bridge.releaseAnswers();
    ASSERT_TRUE(QTest::qWaitFor([] { return RunningCalls::count() == 0; }, 5000));
    EXPECT_EQ(creations(), 2);
    // One message for each answered call; the dropped save shows none of its own.
    EXPECT_EQ(alerts.count(), 2);

    // Answered, the same user may be sent again.
    usersList.saveUser(QVariant::fromValue(user), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return RunningCalls::count() == 0; }, 5000));
    // The requests were never cleared in between, so the third creation is the one sent after the
    // answer. The block on a repeated save ends with the call.
    EXPECT_EQ(creations(), 3);
}

TEST_F(WindowsDirectoryUserTest, userCallsCarryTheSelectedUsersNameInTheDirectory) {
    struct Case {
        const char* what;
        qint64 selected;
        // The action gets the controller as an argument, so the table can be built without
        // capturing the fixture.
        std::function<void(WindowsBridgeDataController&)> act;
        const char* question; // empty: no question is asked
        const char* method;
        QStringList parameters;
        const char* message;
    };
    // ChangeUserState carries the state wanted, the opposite of the one listed: Ann is active, so
    // "No" is sent, and Bob is not, so "Yes" is sent. Removing sends its call straight away, and
    // deleteRow returns false all the same.
    const std::vector<Case> cases{
        {"remove",
         1,
         [](WindowsBridgeDataController& c) { EXPECT_FALSE(c.deleteRow()); },
         "",
         "RemoveUser",
         {"CN=Bob,DC=corp"},
         "User Removed successfully."},
        {"disable an enabled user",
         0,
         [](WindowsBridgeDataController& c) { c.showEanbleDisableUser(); },
         "Disable|User Ann?",
         "ChangeUserState",
         {"CN=Ann,DC=corp", "No"},
         "User state changed."},
        {"enable a disabled user",
         1,
         [](WindowsBridgeDataController& c) { c.showEanbleDisableUser(); },
         "Enable|User Bob?",
         "ChangeUserState",
         {"CN=Bob,DC=corp", "Yes"},
         "User state changed."},
        {"unlock a locked user",
         1,
         [](WindowsBridgeDataController& c) { c.showUnlockUser(); },
         "Unlock|User Bob?",
         "UnlockUser",
         {"CN=Bob,DC=corp"},
         "User Unlocked."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        users.selected = c.selected;
        alerts.clear();
        bridge.clearRequests();
        users.calls.clear();

        c.act(usersList);
        // Index of the closing message among the alerts: 0 if nothing was asked, 1 if a question
        // came before it.
        int next = 0;
        if (*c.question) {
            ASSERT_EQ(alerts.count(), 1);
            EXPECT_EQ(alerts.shown()[0].title + QLatin1Char('|') + alerts.shown()[0].message,
                      QString::fromLatin1(c.question));
            // Button 1 confirms and button 0 cancels.
            ASSERT_TRUE(alerts.answer(0, 1));
            next = 1;
        }
        QJsonArray expected;
        for (const QString& parameter : c.parameters)
            expected.append(parameter);
        EXPECT_EQ(sentAfterToken(QString::fromLatin1(c.method)), expected);
        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == next + 1; }, 5000));
        EXPECT_EQ(alerts.shown()[next].message, QString::fromLatin1(c.message));
    }
}

TEST_F(WindowsDirectoryUserTest, anUnlockedUserIsNotAskedAndACancelSendsNothing) {
    // Ann is not locked, so the unlock ends in a message instead of a question.
    users.selected = 0;
    bridge.clearRequests();
    usersList.showUnlockUser();
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("The user is already unlocked."));

    usersList.showEanbleDisableUser();
    // The question is alert 1, after the message above, and it is answered with button 0, Cancel.
    ASSERT_TRUE(alerts.answer(1, 0));
    // Gives a call sent by mistake the chance to reach the bridge before the list is found empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(bridge.requests().isEmpty());
}

TEST_F(WindowsDirectoryUserTest, aUserListedWithoutDistinguishedNamesGetsNoCallAndSaysSo) {
    // The fixture's own list is already loaded, so this reply serves the second list below. It has
    // no DN column, and Eve is both enabled and locked, so that disabling and unlocking each get
    // as far as their question.
    bridge.addReply(kDirectory, QStringLiteral("GetUsers"),
                    tableReply({"Name", "IsActive", "IsLocked"}, {{"Eve", "Yes", "Yes"}}));
    GridDouble bare;
    WindowsBridgeDataController bareList;
    bare.screenDefinition =
        WindowsScreenFactory::GetScreen(QStringLiteral("SCREEN_WIN_ACTIVE_DIRECTORY_USER_ID"), nullptr);
    bare.attach(&bareList);
    bareList.loadData(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bare.afterLoadCount == 1; }, 5000));
    bare.selected = 0;
    bridge.clearRequests();

    struct Case {
        const char* what;
        std::function<void(WindowsBridgeDataController&)> act;
        bool asked;
    };
    const std::vector<Case> cases{
        {"remove", [](WindowsBridgeDataController& c) { c.deleteRow(); }, false},
        {"disable", [](WindowsBridgeDataController& c) { c.showEanbleDisableUser(); }, true},
        {"unlock", [](WindowsBridgeDataController& c) { c.showUnlockUser(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        c.act(bareList);
        // Disabling and unlocking ask first and find the name missing after the confirmation,
        // which makes two alerts. Removing fails at once with one.
        if (c.asked) {
            ASSERT_TRUE(alerts.answer(0, 1));
        }
        ASSERT_EQ(alerts.count(), c.asked ? 2 : 1);
        EXPECT_EQ(alerts.shown().last().message, QStringLiteral("Operation Failed"));
    }
    QCoreApplication::processEvents();
    // The requests were cleared once, before the loop, so this covers the three actions together.
    EXPECT_TRUE(bridge.requests().isEmpty());
}

TEST_F(WindowsDirectoryUserTest, membershipIsAddedWithNoAndRemovedWithYesForTheUserAboveTheMenu) {
    bridge.addReply(kDirectory, QStringLiteral("GetUserMemberof"),
                    tableReply({"Group", "DN"}, {{"Admins", "CN=Admins,DC=corp"}}));
    bridge.addReply(kDirectory, QStringLiteral("GetGroups"),
                    tableReply({"Name", "DN"}, {{"Staff", "CN=Staff,DC=corp"}}));
    users.selected = 1;
    // The user is handed down through a chain of links: the row of Bob, then the menu screen, then
    // the membership list. The list has to look past the menu to find whose membership it changes.
    const ParentPtr userLink = users.createParent();
    auto menuLink = std::make_shared<Parent>();
    const ScreenDataPtr menu =
        WindowsScreenFactory::GetScreen(QStringLiteral("SCREEN_WIN_ACTIVE_DIRECTORY_USER_HOME_ID"), userLink);
    menuLink->screen = menu;
    menuLink->parent = userLink;

    GridDouble memberOf;
    WindowsBridgeDataController memberOfList;
    memberOf.screenDefinition =
        WindowsScreenFactory::GetScreen(QStringLiteral("SCREEN_WIN_USER_MEMBEROF_ID"), menuLink);
    memberOf.link = menuLink;
    memberOf.attach(&memberOfList);
    memberOfList.loadData(menuLink);
    ASSERT_TRUE(QTest::qWaitFor([&] { return memberOf.afterLoadCount == 1; }, 5000));
    memberOf.selected = 0;
    bridge.clearRequests();
    memberOfList.deleteRow();
    // The parameters are the user, the group and a flag that says whether to remove: "Yes" takes
    // Bob out of Admins, "No" further down puts him into Staff.
    EXPECT_EQ(sentAfterToken(QStringLiteral("AddRemoveUserToGroup")),
              (QJsonArray{"CN=Bob,DC=corp", "CN=Admins,DC=corp", "Yes"}));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return memberOf.calls.contains(QStringLiteral("refreshView")); }, 5000));
    // The selected row may be gone after the removal, so the selection is reset along with the
    // refresh.
    EXPECT_EQ(memberOf.selected, -1);

    memberOfList.addRow();
    ASSERT_EQ(memberOf.segues.size(), 1);
    EXPECT_EQ(memberOf.screenDefinition->childscreen, QStringLiteral("SCREEN_WIN_USER_GROUP_SELECTION_ID"));

    // The picker hangs one level deeper, below the membership list, and must still send Bob's name
    // and not that of a group.
    const ParentPtr memberOfLink = memberOf.createParent();
    GridDouble picker;
    WindowsBridgeDataController pickerList;
    picker.screenDefinition =
        WindowsScreenFactory::GetScreen(QStringLiteral("SCREEN_WIN_USER_GROUP_SELECTION_ID"), memberOfLink);
    picker.link = memberOfLink;
    picker.attach(&pickerList);
    pickerList.loadData(memberOfLink);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker.afterLoadCount == 1; }, 5000));
    picker.selected = 0;
    // The loads and the removal have left requests behind, and sentAfterToken reads the first one
    // it finds.
    bridge.clearRequests();
    alerts.clear();
    pickerList.tapOnDisclosure(0);
    EXPECT_EQ(sentAfterToken(QStringLiteral("AddRemoveUserToGroup")),
              (QJsonArray{"CN=Bob,DC=corp", "CN=Staff,DC=corp", "No"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, 5000));
    EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("User added to Group."));
    // A tap on the disclosure adds the group here and must not open a further screen.
    EXPECT_TRUE(picker.segues.isEmpty());
}

TEST_F(WindowsDirectoryUserTest, aPasswordTypedTwiceAlikeIsSentSealedAndOtherwiseNothingIsSent) {
    struct Case {
        const char* what;
        const char* first;
        const char* second; // null: Cancel on the second entry
        bool sent;
        const char* message; // what follows the entries; empty: nothing
    };
    // The passwords that differ do so in the case of the last letter alone, so the comparison must
    // be exact. Two empty entries count as matching and are sent.
    const std::vector<Case> cases{
        {"matching", "N3w pass", "N3w pass", true, "Password changed successfully."},
        {"both empty", "", "", true, "Password changed successfully."},
        {"different", "N3w pass", "N3w pasS", false, "Password does not match."},
        {"cancelled", "N3w pass", nullptr, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        users.selected = 1;
        alerts.clear();
        bridge.clearRequests();

        usersList.setUserPassword();
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.shown()[0].title, QStringLiteral("New Password\n"));
        EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("\n"));
        EXPECT_EQ(alerts.shown()[0].tag, 61);
        EXPECT_EQ(alerts.shown()[0].style, AlertView::Style::SecureTextInput);
        EXPECT_EQ(alerts.shown()[0].buttons, (QStringList{"Cancel", "Ok"}));
        // Answering the first entry brings up the second within the same call, so its alert can be
        // checked without waiting.
        ASSERT_TRUE(alerts.answer(0, 1, QString::fromLatin1(c.first)));
        ASSERT_EQ(alerts.count(), 2);
        EXPECT_EQ(alerts.shown()[1].title, QStringLiteral("Retype Password"));
        EXPECT_EQ(alerts.shown()[1].tag, 64);
        EXPECT_EQ(alerts.shown()[1].style, AlertView::Style::SecureTextInput);
        // The first entry is kept by the controller until the second one is there to compare it
        // with.
        EXPECT_EQ(usersList.password(), QString::fromLatin1(c.first));

        if (c.second)
            ASSERT_TRUE(alerts.answer(1, 1, QString::fromLatin1(c.second)));
        else
            ASSERT_TRUE(alerts.answer(1, 0, QStringLiteral("ignored")));
        // The first entry does not stay in memory once it has been compared or the flow cancelled.
        EXPECT_TRUE(usersList.password().isEmpty());

        if (c.sent) {
            const QJsonArray sent = sentAfterToken(QStringLiteral("ChangeUserPassword"));
            ASSERT_EQ(sent.size(), 2);
            EXPECT_EQ(sent[0].toString(), QStringLiteral("CN=Bob,DC=corp"));
            EXPECT_NE(sent[1].toString(), QString::fromLatin1(c.first));
            // Checked separately for the case with two empty entries: even an empty password has
            // to yield a sealed text that is not empty.
            EXPECT_FALSE(sent[1].toString().isEmpty());
            // Compared as an optional, so that a failed decryption, which has no value, is not
            // mistaken for an empty password.
            EXPECT_EQ(CryptoHelper::decrypt(sent[1].toString(), kConnection.left(16)),
                      std::optional<QString>(QString::fromLatin1(c.first)));
        }
        if (*c.message) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 3; }, 5000));
            EXPECT_EQ(alerts.shown()[2].message, QString::fromLatin1(c.message));
        }
        QCoreApplication::processEvents();
        if (!c.sent) {
            EXPECT_TRUE(bridge.requests().isEmpty());
        }
        // The two entries make two alerts, and success or a mismatch adds a third. A cancelled
        // flow ends without a message.
        EXPECT_EQ(alerts.count(), *c.message ? 3 : 2);
    }
}

TEST_F(WindowsDirectoryUserTest, cancelOnTheFirstPasswordEntryEndsTheFlow) {
    users.selected = 0;
    bridge.clearRequests();
    usersList.setUserPassword();
    // Button 0 is Cancel. The text typed so far comes along with the answer and must be dropped:
    // no second entry appears, nothing is kept and nothing is sent.
    ASSERT_TRUE(alerts.answer(0, 0, QStringLiteral("half typed")));
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts.count(), 1);
    EXPECT_TRUE(usersList.password().isEmpty());
    EXPECT_TRUE(bridge.requests().isEmpty());
}

} // namespace
