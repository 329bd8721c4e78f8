// Directory users on real screens: the new-user form from Add to the reloaded list, and the user menu
// closing onto the reloaded users list after a state change.
#include "WindowsWindowFixture.h"
#include "core/crypto/CryptoHelper.h"

namespace {

// Runs the directory user screens in a main window, once in tablet and once in phone size, against
// bridge handlers that keep a little state. The tests press and type through the accessibility
// tree, answer alerts by index, and compare request counts from before and after a step to tell
// whether a list was loaded again. The fixture's flags steer the replies: one makes changes fail,
// the other adds the created user to later lists. Replies and screen changes arrive through the
// event loop, so a step waits for its visible result before the next one starts.
const QString kUsersType = QStringLiteral("Quorral.Bridge.Windows.ActiveDirectory, Quorral.Bridge.Windows");

// The handlers read the flags when a request arrives, not when they are registered, so a test can
// switch from refusal to success between two presses.
class WindowsUserScreensTest : public WindowsWindowFixture {
protected:
    void SetUp() override {
        WindowsWindowFixture::SetUp();
        // The users the bridge lists; a created one is listed from then on.
        bridge.setHandler(kUsersType, QStringLiteral("GetUsers"), [this](const QJsonObject&) {
            // The IsActive column decides what the user menu offers: Ann is active and can be
            // disabled, Bob is not and can be enabled.
            QList<QStringList> rows{{"Ann", "CN=Ann,DC=corp", "Yes", "No"},
                                    {"Bob", "CN=Bob,DC=corp", "No", "Yes"}};
            if (created)
                rows.append({"Carol", "CN=Carol,DC=corp", "Yes", "No"});
            return tableReply({"Name", "DN", "IsActive", "IsLocked"}, rows);
        });
        bridge.setHandler(kUsersType, QStringLiteral("CreateUser"), [this](const QJsonObject&) {
            // A refused creation leaves the flag false, so Carol does not turn up in a later list.
            created = !refuse;
            // The message goes along with a success too, but the tests expect to see it only after
            // a refusal.
            return single(!refuse, {}, QStringLiteral("Denied."));
        });
        // These replies leave the listed rows as they are. The state-change test therefore checks
        // that the list is requested again, not that a user's IsActive value differs afterwards.
        for (const char* method : {"ChangeUserState", "UnlockUser"})
            bridge.setHandler(kUsersType, QString::fromLatin1(method), [this](const QJsonObject&) {
                return single(!refuse, {}, QStringLiteral("Denied."));
            });
    }

    bool created = false;
    bool refuse = false;
};

// One form goes through three saves: empty, refused and accepted. The number of CreateUser
// requests goes from 0 to 1 to 2 accordingly.
TEST_P(WindowsUserScreensTest,
       aUserFilledInTheFormIsCreatedSealedAndTheFormClosesOnTheReloadedListUnlessRefused) {
    openRoot(QStringLiteral("SCREEN_WIN_ACTIVE_DIRECTORY_USER_ID"));
    ASSERT_NE(waitForItem(QStringLiteral("Bob")), nullptr);
    QAccessibleInterface* add = waitFor(QStringLiteral("Add"), QAccessible::Button);
    ASSERT_NE(add, nullptr)
        << AccessibleTree::names(window.get(), QAccessible::Button).join(", ").toStdString();
    // The bars stay disabled while a call is out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !add->state().disabled; }, kScreenWait));
    ASSERT_TRUE(AccessibleTree::press(add));
    ASSERT_NE(waitFor(QStringLiteral("First Name"), QAccessible::EditableText), nullptr)
        << AccessibleTree::names(window.get(), QAccessible::EditableText).join(", ").toStdString();

    // Saved empty: every check in one alert, nothing sent, the form stays.
    QAccessibleInterface* save = waitFor(QStringLiteral("Save"), QAccessible::Button);
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(AccessibleTree::press(save));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kScreenWait));
    EXPECT_EQ(alerts.shown()[0].message,
              QStringLiteral("FirstName is invalid.\r\nLastName is invalid.\r\nLogonName is "
                             "invalid.\r\nPassword is invalid."));
    // The form's own checks stop the save, so the bridge is not asked at all.
    EXPECT_EQ(requestsOf(QStringLiteral("CreateUser")), 0);
    // The alert is answered but not cleared from the record, which is why the refusal below is
    // counted as the second alert and read at index 1.
    ASSERT_TRUE(alerts.answer(0, 0));

    const QList<std::pair<QString, QString>> typed{{QStringLiteral("First Name"), QStringLiteral("Carol")},
                                                   {QStringLiteral("Last Name"), QStringLiteral("Diaz")},
                                                   {QStringLiteral("Logon Name"), QStringLiteral("cdiaz")},
                                                   {QStringLiteral("Password"), QStringLiteral("S3cret!")}};
    for (const auto& [caption, text] : typed) {
        QAccessibleInterface* field = waitFor(caption, QAccessible::EditableText);
        ASSERT_NE(field, nullptr) << caption.toStdString();
        ASSERT_TRUE(AccessibleTree::typeInto(field, text)) << caption.toStdString();
    }
    // Taken before both remaining saves: the refused one must leave this count unchanged and the
    // accepted one must raise it.
    const int loadsBefore = requestsOf(QStringLiteral("GetUsers"));
    save = waitFor(QStringLiteral("Save"), QAccessible::Button);
    ASSERT_NE(save, nullptr);

    // Refused by the bridge: its message, and the form stays with what was typed.
    refuse = true;
    ASSERT_TRUE(AccessibleTree::press(save));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 2; }, kScreenWait));
    EXPECT_EQ(alerts.shown()[1].message, QStringLiteral("Denied."));
    ASSERT_TRUE(alerts.answer(1, 0));
    // The request did go out this time, so the refusal came from the bridge and not from the
    // checks in the form.
    EXPECT_EQ(requestsOf(QStringLiteral("CreateUser")), 1);
    QAccessibleInterface* kept = waitFor(QStringLiteral("Logon Name"), QAccessible::EditableText);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->text(QAccessible::Value), QStringLiteral("cdiaz"));
    EXPECT_EQ(requestsOf(QStringLiteral("GetUsers")), loadsBefore);

    refuse = false;
    // Starts the count again, so the success message is expected at index 0.
    alerts.clear();
    ASSERT_TRUE(AccessibleTree::press(save));
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("CreateUser")) == 2; }, kScreenWait));
    const QJsonArray sent = lastParametersOf(QStringLiteral("CreateUser"));
    // The order differs from that of the form: connection, logon name, first name, last name, then
    // the encrypted password.
    ASSERT_EQ(sent.size(), 5);
    EXPECT_EQ(sent[0].toString(), kConnection);
    EXPECT_EQ(sent[1].toString(), QStringLiteral("cdiaz"));
    EXPECT_EQ(sent[2].toString(), QStringLiteral("Carol"));
    EXPECT_EQ(sent[3].toString(), QStringLiteral("Diaz"));
    // The password must not travel as typed, yet it must decrypt to the typed text with the first
    // 16 characters of the connection as the key. A failed decryption gives an empty string here
    // and so fails the comparison.
    EXPECT_NE(sent[4].toString(), QStringLiteral("S3cret!"));
    EXPECT_EQ(CryptoHelper::decrypt(sent[4].toString(), kConnection.left(16)).value_or(QString()),
              QStringLiteral("S3cret!"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kScreenWait));
    EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("User Created Successfully."));

    // The form is gone (popped on a phone, its popover closed on a tablet) and the list shows the new user.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return requestsOf(QStringLiteral("GetUsers")) > loadsBefore; }, kScreenWait));
    // Carol is listed only by a reply given after the creation, so finding her shows that the new
    // rows reached the screen.
    EXPECT_NE(waitForItem(QStringLiteral("Carol")), nullptr)
        << AccessibleTree::names(window.get(), QAccessible::ListItem).join(" | ").toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return !AccessibleTree::find(window.get(), QStringLiteral("First Name"),
                                         QAccessible::EditableText);
        },
        kScreenWait));
    // Only the users list is left on the stack, in both window sizes.
    EXPECT_EQ(window->navigationController()->viewControllers().size(), 1);
    EXPECT_EQ(topTitle(), QStringLiteral("Users"));
}

// The cases run one after another in the same window. A successful change returns to the users
// list, so the next case opens its user again; the refused case stands last and leaves the menu
// open.
TEST_P(WindowsUserScreensTest, aStateChangeFromTheUserMenuClosesItOntoTheReloadedUsersList) {
    struct Case {
        const char* what;
        const char* user;
        const char* tile;
        // Shown as the title of the confirmation; its message names the user, as in "User Ann?".
        const char* question;
        const char* method;
        // What follows the connection in the request. A state change sends the user's DN and the
        // new value, so active Ann gets "No" and inactive Bob gets "Yes"; an unlock sends the DN
        // alone.
        QStringList parameters;
        bool refused;
        const char* message;
    };
    const std::vector<Case> cases{
        {"disable",
         "Ann",
         "Enable/Disable",
         "Disable",
         "ChangeUserState",
         {"CN=Ann,DC=corp", "No"},
         false,
         "User state changed."},
        {"enable",
         "Bob",
         "Enable/Disable",
         "Enable",
         "ChangeUserState",
         {"CN=Bob,DC=corp", "Yes"},
         false,
         "User state changed."},
        {"unlock", "Bob", "Unlock", "Unlock", "UnlockUser", {"CN=Bob,DC=corp"}, false, "User Unlocked."},
        {"refused", "Bob", "Unlock", "Unlock", "UnlockUser", {"CN=Bob,DC=corp"}, true, "Denied."},
    };
    openRoot(QStringLiteral("SCREEN_WIN_ACTIVE_DIRECTORY_USER_ID"));
    NavigationController* navigation = window->navigationController();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        refuse = c.refused;
        alerts.clear();
        const QString user = QString::fromLatin1(c.user);
        // A single controller means that the list is showing. If a user menu were still open from
        // a refusal, the case would go on from there.
        if (navigation->viewControllers().size() == 1) {
            QAccessibleInterface* row = waitForItem(user);
            ASSERT_NE(row, nullptr);
            // Searched inside the row, because other rows have a button of the same name.
            QAccessibleInterface* open =
                AccessibleTree::find(row, QStringLiteral("Open"), QAccessible::Button);
            ASSERT_NE(open, nullptr);
            ASSERT_TRUE(AccessibleTree::press(open));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return topTitle() == user; }, kScreenWait))
            << topTitle().toStdString();
        QAccessibleInterface* tile = waitForItem(QString::fromLatin1(c.tile));
        ASSERT_NE(tile, nullptr);
        QAccessibleInterface* run = AccessibleTree::find(tile, QStringLiteral("Open"), QAccessible::Button);
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(AccessibleTree::press(run));

        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kScreenWait));
        EXPECT_EQ(alerts.shown()[0].title, QString::fromLatin1(c.question));
        EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("User %1?").arg(user));
        // Both counts are read before the answer, since the answer sets off the change and the
        // reload.
        const int loadsBefore = requestsOf(QStringLiteral("GetUsers"));
        // Two cases share each method, so an absolute count would not do: UnlockUser stands at 0
        // before "unlock" and at 1 before "refused".
        const int callsBefore = requestsOf(QString::fromLatin1(c.method));
        ASSERT_TRUE(alerts.answer(0, 1));

        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return requestsOf(QString::fromLatin1(c.method)) == callsBefore + 1; }, kScreenWait));
        QJsonArray expected{kConnection};
        for (const QString& parameter : c.parameters)
            expected.append(parameter);
        EXPECT_EQ(lastParametersOf(QString::fromLatin1(c.method)), expected);
        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 2; }, kScreenWait));
        EXPECT_EQ(alerts.shown()[1].message, QString::fromLatin1(c.message));
        ASSERT_TRUE(alerts.answer(1, 0));

        if (c.refused) {
            // Nothing reloads and the menu stays.
            QCoreApplication::processEvents();
            // The users list and the user's menu above it.
            EXPECT_EQ(navigation->viewControllers().size(), 2);
            EXPECT_EQ(topTitle(), user);
            EXPECT_EQ(requestsOf(QStringLiteral("GetUsers")), loadsBefore);
            continue;
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return navigation->viewControllers().size() == 1; }, kScreenWait));
        EXPECT_EQ(topTitle(), QStringLiteral("Users"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("GetUsers")) > loadsBefore; },
                                    kScreenWait));
    }
}

// Walks from the users list through Bob's menu and his memberships to the group picker, then adds
// two groups without leaving the picker.
TEST_P(WindowsUserScreensTest, aGroupPickedInThePickerIsAddedAndTheMembershipsUnderItReloadWhileItStays) {
    bridge.addReply(kUsersType, QStringLiteral("GetUserMemberof"),
                    tableReply({"Group", "DN"}, {{"Admins", "CN=Admins,DC=corp"}}));
    bridge.addReply(
        kUsersType, QStringLiteral("GetGroups"),
        tableReply({"Name", "DN"}, {{"Staff", "CN=Staff,DC=corp"}, {"Sales", "CN=Sales,DC=corp"}}));
    bridge.addReply(kUsersType, QStringLiteral("AddRemoveUserToGroup"), single(true));
    openRoot(QStringLiteral("SCREEN_WIN_ACTIVE_DIRECTORY_USER_ID"));
    // Opens the row or tile that says the text with its Open button.
    const auto open = [&](const QString& text) {
        // A failed assertion leaves only this lambda. The wait that follows each call is what
        // stops the test when nothing opened.
        QAccessibleInterface* item = waitForItem(text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        QAccessibleInterface* button =
            AccessibleTree::find(item, QStringLiteral("Open"), QAccessible::Button);
        ASSERT_NE(button, nullptr) << text.toStdString();
        ASSERT_TRUE(AccessibleTree::press(button));
    };
    open(QStringLiteral("Bob"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return topTitle() == QStringLiteral("Bob"); }, kScreenWait));
    open(QStringLiteral("MemberOf"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return topTitle() == QStringLiteral("MemberOf"); }, kScreenWait));
    ASSERT_NE(waitForItem(QStringLiteral("Admins")), nullptr);
    QAccessibleInterface* add = waitFor(QStringLiteral("Add"), QAccessible::Button);
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !add->state().disabled; }, kScreenWait));
    ASSERT_TRUE(AccessibleTree::press(add));
    ASSERT_TRUE(QTest::qWaitFor([&] { return topTitle() == QStringLiteral("Select Group"); }, kScreenWait));

    // The second group shows that the picker still works after an add.
    for (const char* group : {"Sales", "Staff"}) {
        SCOPED_TRACE(group);
        alerts.clear();
        // Read anew for each group, so the reload caused by the first cannot pass for that of the
        // second.
        const int membershipLoads = requestsOf(QStringLiteral("GetUserMemberof"));
        open(QString::fromLatin1(group));
        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kScreenWait));
        EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("User added to Group."));
        // Bob's DN comes from the users list at the bottom of the stack and the group's DN from
        // the picked row. For "Sales" that is "CN=Sales,DC=corp".
        EXPECT_EQ(
            lastParametersOf(QStringLiteral("AddRemoveUserToGroup")),
            (QJsonArray{kConnection, "CN=Bob,DC=corp", QStringLiteral("CN=%1,DC=corp").arg(group), "No"}));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return requestsOf(QStringLiteral("GetUserMemberof")) > membershipLoads; }, kScreenWait));
        // The picker stays for the next group.
        EXPECT_EQ(topTitle(), QStringLiteral("Select Group"));
        // The users list, Bob's menu, his memberships and the picker.
        EXPECT_EQ(window->navigationController()->viewControllers().size(), 4);
        ASSERT_TRUE(alerts.answer(0, 0));
    }
}

// A reload keeps the selection on its user, by the screen's key field, wherever the user now stands: a
// Delete after a user was added before the selected one asks about and removes the selected user, not
// the one who took its place. A user gone from the list takes the selection along.
TEST_P(WindowsUserScreensTest, theSelectionFollowsItsUserThroughReloadsAndGoesWithAUserWhoIsGone) {
    // Both handlers hold this list by reference, so an edit made here or by RemoveUser shows in
    // the next reload, not before it.
    QList<QStringList> listed{{"Ann", "CN=Ann,DC=corp", "Yes", "No"}, {"Dan", "CN=Dan,DC=corp", "Yes", "No"}};
    bridge.setHandler(kUsersType, QStringLiteral("GetUsers"), [&listed](const QJsonObject&) {
        return tableReply({"Name", "DN", "IsActive", "IsLocked"}, listed);
    });
    bridge.setHandler(kUsersType, QStringLiteral("RemoveUser"), [&listed](const QJsonObject& body) {
        // Index 0 of the parameters is the connection, so the DN stands at 1. It is also the
        // second column of a listed row, which the removal compares it with.
        const QString gone = body.value(QStringLiteral("Parameters")).toArray().at(1).toString();
        listed.removeIf([&](const QStringList& user) { return user.at(1) == gone; });
        return single(true);
    });
    MainCollectionViewController* grid = openRoot(QStringLiteral("SCREEN_WIN_ACTIVE_DIRECTORY_USER_ID"));
    ASSERT_NE(waitForItem(QStringLiteral("Dan")), nullptr);
    // Waits for the end of loading and for the new number of rows. Each reload in this test
    // changes that number, from 2 to 3, then 2, then 1, so the old rows cannot satisfy it.
    const auto reloaded = [&](qsizetype rows) {
        return QTest::qWaitFor(
            [&] { return grid->hudCount == 0 && grid->dataController->rows.size() == rows; }, kScreenWait);
    };
    // Asks the controller for the selected row's Name, which shows whom the selection stands for
    // and not just its index.
    const auto selectedName = [&] {
        return grid->dataController
            ->getColumnValueInScreen(grid->screen()->id, QStringLiteral("Name"), nullptr)
            .toString();
    };
    grid->selectRow(1);
    ASSERT_EQ(selectedName(), QStringLiteral("Dan"));

    // Bob is added elsewhere and lists before Dan when the list reloads (an add made here selects the
    // user it brought instead).
    listed.insert(1, {"Bob", "CN=Bob,DC=corp", "Yes", "No"});
    // With no button noted, the reload is not taken as following an add made here, which would
    // select the new user.
    grid->dataController->lastClickedButton = 0;
    grid->refreshView();
    ASSERT_TRUE(reloaded(3));
    // Dan stood at row 1 and moves to 2 because Bob now takes row 1.
    EXPECT_EQ(grid->selectedRow, 2);
    EXPECT_EQ(selectedName(), QStringLiteral("Dan"));

    QAccessibleInterface* remove = waitFor(QStringLiteral("Delete"), QAccessible::Button);
    ASSERT_NE(remove, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !remove->state().disabled; }, kScreenWait));
    alerts.clear();
    ASSERT_TRUE(AccessibleTree::press(remove));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kScreenWait));
    EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("Delete Record?"));
    ASSERT_TRUE(alerts.answer(0, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("RemoveUser")) == 1; }, kScreenWait));
    // A selection that had stayed at row 1 would have sent Bob's DN instead.
    EXPECT_EQ(lastParametersOf(QStringLiteral("RemoveUser")).at(1).toString(),
              QStringLiteral("CN=Dan,DC=corp"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 2; }, kScreenWait));
    ASSERT_TRUE(alerts.answer(1, 0));
    ASSERT_TRUE(reloaded(2));
    // The selected user is gone, so no row is selected, though rows for Ann and Bob remain.
    EXPECT_EQ(grid->selectedRow, -1);

    // Ann is selected, then deleted elsewhere: after a refresh nobody is selected, and Delete asks
    // for a row instead of offering to delete Bob.
    alerts.clear();
    grid->selectRow(0);
    ASSERT_EQ(selectedName(), QStringLiteral("Ann"));
    // Ann's removal moves Bob to row 0, the row that was selected. Keeping the index would
    // therefore select him.
    listed.removeFirst();
    grid->refreshView();
    ASSERT_TRUE(reloaded(1));
    EXPECT_EQ(grid->selectedRow, -1);
    ASSERT_TRUE(AccessibleTree::press(remove));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kScreenWait));
    EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("Please select a Row."));
    ASSERT_TRUE(alerts.answer(0, 0));
    // Still the one request that removed Dan.
    EXPECT_EQ(requestsOf(QStringLiteral("RemoveUser")), 1);
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, WindowsUserScreensTest,
                         ::testing::Values(WindowsWindowFixture::kTablet, WindowsWindowFixture::kPhone),
                         WindowsWindowFixture::idiomName);

} // namespace
