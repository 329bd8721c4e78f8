// The toolbar actions of the TFS lists: builds, workspaces, pending changes and the jumps.
#include "TFSListFixture.h"
#include "platform/AlertView.h"

namespace {

// Presses the toolbar actions of the TFS lists and checks the question asked, the call sent and
// the text shown afterwards. A test first walks down to the collection "c-2" and the project
// "Beta", opens lists under those links and selects a row, because an action takes its parameters
// from the row and the links above it. Answering the question sends the call, and its reply comes
// back through the event loop, so results are waited for as a number of alerts. Reloads and
// requests add up over a test and are mostly compared with a count taken before.
class TFSActionTest : public TFSListFixture {
protected:
    // Waits for the n-th alert.
    bool waitForAlerts(int n) {
        // Counts from the last clear of the alerts, so the question already on screen is included:
        // 2 means the question and its result. Gives false when the time runs out.
        return QTest::qWaitFor([&] { return alerts.count() >= n; }, kWait);
    }

    // The grid double notes each call by name. Opening a list leaves this at 0, which the undo and
    // unlock test relies on.
    int reloads(const OpenList& list) const {
        return int(list.grid.calls.count(QStringLiteral("refreshView")));
    }
};

TEST_F(TFSActionTest, queueAndStopAskFirstThenSendTheBuildAndShowTheServersText) {
    openProject();
    // The lists live in a deque, so this reference stays valid while further lists are opened
    // behind it.
    OpenList& builds = open(QStringLiteral("SCREEN_TFS_BUILD_ID"), project);
    const ParentPtr build = select(builds, 0);
    OpenList& details = open(QStringLiteral("SCREEN_TFS_BUILD_DETAIL_ID"), build);
    details.grid.selected = 0;
    bridge.addReply(tfsType("Build"), QStringLiteral("QueueBuild"), single(true, {"Build queued."}));
    bridge.addReply(tfsType("Build"), QStringLiteral("StopBuild"), single(true, {"Build stopped."}));

    struct Case {
        OpenList* list;
        void (TFSBridgeDataController::*touch)(QObject*);
        const char* question;
        const char* method;
        QStringList parameters;
        const char* shown;
        int reloadsAfter;
    };
    // The parameters grow with the depth of the list: a build is named by collection id, project
    // and name, a running one also by its number. Only the stop reloads its list.
    const std::vector<Case> cases{
        {&builds,
         &TFSBridgeDataController::startTouched,
         "Queue the build?",
         "QueueBuild",
         {"c-2", "Beta", "Nightly"},
         "Build queued.",
         0},
        {&details,
         &TFSBridgeDataController::stopTouched,
         "Stop the build?",
         "StopBuild",
         {"c-2", "Beta", "Nightly", "20261215.1"},
         "Build stopped.",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        alerts.clear();
        const int before = reloads(*c.list);
        (c.list->controller.*c.touch)(nullptr);
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.shown()[0].title, QStringLiteral("Confirmation"));
        EXPECT_EQ(alerts.shown()[0].message, QString::fromLatin1(c.question));
        // The first number is the alert, the second its button, 0 being Cancel and 1 the
        // confirmation. The alerts are not cleared between the two presses, so the second question
        // is alert 1 and the server's text alert 2.
        ASSERT_TRUE(alerts.answer(0, 0));
        // Gives a call that was wrongly started the chance to go out before the requests are
        // counted.
        QCoreApplication::processEvents();
        EXPECT_EQ(requestsOf(QString::fromLatin1(c.method)), 0) << "Cancel sends nothing";

        (c.list->controller.*c.touch)(nullptr);
        ASSERT_TRUE(alerts.answer(1, 1));
        ASSERT_TRUE(waitForAlerts(3));
        EXPECT_EQ(alerts.shown()[2].message, QString::fromLatin1(c.shown));
        EXPECT_EQ(sent(QString::fromLatin1(c.method)), c.parameters);
        EXPECT_EQ(reloads(*c.list) - before, c.reloadsAfter);
    }

    // Each button asks only on its own list.
    alerts.clear();
    // The row is checked before the list: without a row, stop on the build list would ask for one.
    // Both lists have a row selected here, so no alert at all is expected.
    builds.controller.stopTouched(nullptr);
    details.controller.startTouched(nullptr);
    EXPECT_EQ(alerts.count(), 0);
}

TEST_F(TFSActionTest, aBuildReplyWithoutRowsShowsAPlainSuccessText) {
    openProject();
    OpenList& builds = open(QStringLiteral("SCREEN_TFS_BUILD_ID"), project);
    builds.grid.selected = 0;
    // A success without rows carries no text from the server, so the action has to supply its own.
    bridge.addReply(tfsType("Build"), QStringLiteral("QueueBuild"), single(true));

    builds.controller.startTouched(nullptr);
    ASSERT_TRUE(alerts.answer(0, 1));

    ASSERT_TRUE(waitForAlerts(2));
    EXPECT_EQ(alerts.shown()[1].message, QStringLiteral("Operation Completed Successfully."));
}

TEST_F(TFSActionTest, deletingAWorkspaceOrMappingSendsItsKeysAndReloadsOnSendingAndOnSuccess) {
    openProject();
    OpenList& workspaces = open(QStringLiteral("SCREEN_TFS_WORKSPACE_ID"), collection);
    // This link carries the workspace's name, owner and computer to the mapping list, whose delete
    // call sends them before its own server path.
    const ParentPtr workspace = select(workspaces, 0);
    OpenList& mappings = open(QStringLiteral("SCREEN_TFS_WORKSPACE_MAPPING_ID"), workspace);
    mappings.grid.selected = 0;
    bridge.addReply(tfsType("Server"), QStringLiteral("DeleteWorkSpace"), single(true));
    bridge.addReply(tfsType("Server"), QStringLiteral("DeleteWorkSpaceMapping"), single(true));

    struct Case {
        OpenList* list;
        const char* method;
        QStringList parameters;
        const char* shown;
    };
    const std::vector<Case> cases{
        {&workspaces, "DeleteWorkSpace", {"c-2", "ws", "ann", "pc1"}, "Workspace deleted successfully."},
        {&mappings,
         "DeleteWorkSpaceMapping",
         {"c-2", "ws", "ann", "pc1", "$/Beta"},
         "Workspace mapping deleted successfully."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        alerts.clear();
        const int before = reloads(*c.list);
        const qint64 rows = c.list->controller.count();
        c.list->controller.removeTouched(nullptr);
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("Delete Record?"));
        ASSERT_TRUE(alerts.answer(0, 1));
        // No events have run since the answer, so this reload comes from sending the call and not
        // from its reply.
        EXPECT_EQ(reloads(*c.list) - before, 1) << "reloaded as the call goes";
        // The row goes only when the server's list no longer has it; the scripted list still does,
        // so the count stays.
        EXPECT_EQ(c.list->controller.count(), rows) << "nothing removed here";

        ASSERT_TRUE(waitForAlerts(2));
        EXPECT_EQ(alerts.shown()[1].message, QString::fromLatin1(c.shown));
        EXPECT_EQ(sent(QString::fromLatin1(c.method)), c.parameters);
        // Counted from the same start as above: one reload on sending and one more on success.
        EXPECT_EQ(reloads(*c.list) - before, 2);
    }
}

TEST_F(TFSActionTest, undoAndUnlockSendTheChangeWithTheirFlagAndUnlockNeedsALock) {
    openProject();
    OpenList& sets = open(QStringLiteral("SCREEN_TFS_PENDINGSET_ID"), project);
    const ParentPtr set = select(sets, 0);
    bridge.addReply(tfsType("Server"), QStringLiteral("Unlock"), single(true));

    struct Case {
        const char* what;
        const char* locked;
        bool unlock;
        const char* flag; // null: nothing sent
        const char* shown;
    };
    // Undo and unlock both call the method Unlock and differ only in the last parameter, "S" for
    // undo and "N" for unlock. Undo does not look at the lock, so an unlocked change can still be
    // undone.
    const std::vector<Case> cases{
        {"unlock an unlocked change", "False", true, nullptr, "Item is not Locked."},
        {"undo an unlocked change", "False", false, "S", "Operation Completed Successfully."},
        {"unlock a locked change", "True", true, "N", "Operation Completed Successfully."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lock flag is read from the loaded row, so the reply must be replaced before the list
        // opens.
        bridge.addReply(
            tfsType("Server"), QStringLiteral("GetPendingChanges"),
            tableReply({"FileName", "ServerItem", "IsLocked"}, {{"a.cs", "$/Beta/a.cs", c.locked}}));
        OpenList& changes = open(QStringLiteral("SCREEN_TFS_PENDINGSET_CHANGES_ID"), set);
        changes.grid.selected = 0;
        alerts.clear();
        // The cases share one method and its requests add up, so each compares with the number
        // sent before it.
        const int calls = requestsOf(QStringLiteral("Unlock"));

        if (c.unlock)
            changes.controller.unlockTouched(nullptr);
        else
            changes.controller.undoTouched(nullptr);
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.shown()[0].message,
                  QString::fromLatin1(c.unlock ? "Unlock the selected item?" : "Undo the selected item?"));
        EXPECT_EQ(alerts.shown()[0].tag, c.unlock ? 18 : 19);
        // The lock is looked at only after the confirmation: an unlocked change is still asked
        // about, and the refusal comes as the second alert.
        ASSERT_TRUE(alerts.answer(0, 1));

        ASSERT_TRUE(waitForAlerts(2));
        EXPECT_EQ(alerts.shown()[1].message, QString::fromLatin1(c.shown));
        if (c.flag) {
            EXPECT_EQ(requestsOf(QStringLiteral("Unlock")), calls + 1);
            EXPECT_EQ(sent(QStringLiteral("Unlock")), (QStringList{"c-2", "ps-1", "$/Beta/a.cs", c.flag}));
        } else {
            EXPECT_EQ(requestsOf(QStringLiteral("Unlock")), calls);
        }
        // Compared with 0 directly, because every case opens a fresh list; neither action reloads
        // it.
        EXPECT_EQ(reloads(changes), 0);
    }
}

TEST_F(TFSActionTest, theLockFlagReadsAsTheServerWritesIt) {
    // The flag can arrive as a bool, a number or text in any letter case, and an empty or missing
    // value means unlocked. QVariant::toBool alone would not do: it takes only empty text, "0" and
    // "false" as false, so "No" would read as locked.
    const std::vector<std::pair<QVariant, bool>> cases{
        {true, true},
        {false, false},
        {QStringLiteral("True"), true},
        {QStringLiteral("false"), false},
        {QStringLiteral("yes"), true},
        {QStringLiteral("No"), false},
        {QStringLiteral("1"), true},
        {QStringLiteral("0"), false},
        {QStringLiteral("9"), true},
        {QString(), false},
        {QVariant(), false},
        {1, true},
        {0, false},
    };
    for (const auto& [value, locked] : cases)
        EXPECT_EQ(TFSBridgeDataController::isLockedValue(value), locked) << value.toString().toStdString();
}

TEST_F(TFSActionTest, withoutASelectedRowEveryActionAsksForOneAndSendsNothing) {
    openProject();
    // No row is selected after opening. Undo, unlock and note do not belong to a build list, yet
    // they must ask for a row as well, so that check comes first.
    OpenList& builds = open(QStringLiteral("SCREEN_TFS_BUILD_ID"), project);
    const std::vector<std::pair<const char*, void (TFSBridgeDataController::*)(QObject*)>> touches{
        {"start", &TFSBridgeDataController::startTouched},
        {"stop", &TFSBridgeDataController::stopTouched},
        {"undo", &TFSBridgeDataController::undoTouched},
        {"unlock", &TFSBridgeDataController::unlockTouched},
        {"history", &TFSBridgeDataController::historyTouched},
        {"note", &TFSBridgeDataController::noteTouched},
        {"delete", &TFSBridgeDataController::removeTouched},
    };
    // Taken after the lists are open, so their own calls do not count.
    const qsizetype requests = bridge.requests().size();
    for (const auto& [what, touch] : touches) {
        SCOPED_TRACE(what);
        alerts.clear();
        (builds.controller.*touch)(nullptr);
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("Please select a Row."));
    }
    EXPECT_TRUE(builds.grid.segues.isEmpty());
    EXPECT_EQ(bridge.requests().size(), requests);
}

TEST_F(TFSActionTest, anActionWhoseValueIsMissingSendsNothingAndSaysItFailed) {
    // A build list opened straight under the collection: no project is selected anywhere.
    openProject();
    // The link holds a collection but no project, so one of the values QueueBuild needs cannot be
    // found. The row is selected, which gets the action past the first check and on to its
    // question.
    OpenList& builds = open(QStringLiteral("SCREEN_TFS_BUILD_ID"), collection);
    builds.grid.selected = 0;

    builds.controller.startTouched(nullptr);
    ASSERT_TRUE(alerts.answer(0, 1));

    // Not waited for: the failure is found while the call is being put together, before anything
    // goes to the bridge.
    ASSERT_EQ(alerts.count(), 2);
    EXPECT_EQ(alerts.shown()[1].message, QStringLiteral("Operation Failed"));
    QCoreApplication::processEvents();
    EXPECT_EQ(requestsOf(QStringLiteral("QueueBuild")), 0);
}

TEST_F(TFSActionTest, historyAndNoteOpenTheRelatedListForOneTransitionAndTheListKeepsItsChild) {
    openProject();
    OpenList& builds = open(QStringLiteral("SCREEN_TFS_BUILD_ID"), project);
    const ParentPtr build = select(builds, 0);
    OpenList& details = open(QStringLiteral("SCREEN_TFS_BUILD_DETAIL_ID"), build);
    OpenList& source = open(QStringLiteral("SCREEN_TFS_SOURCE_CONTROL_ID"), project);
    const ParentPtr folder = select(source, 0);
    OpenList& history = open(QStringLiteral("SCREEN_TFS_SOURCECONTROL_HISTORY_ID"), folder);
    OpenList& buildChanges = open(QStringLiteral("SCREEN_TFS_BUILD_CHANGESET_ID"), select(details, 0));
    OpenList& buildItems = open(QStringLiteral("SCREEN_TFS_BUILD_WORKITEM_ID"), select(details, 0));

    struct Case {
        OpenList* list;
        bool history;
        const char* opens;
    };
    // The same button leads to different lists: history on a build detail opens its changesets, on
    // a source folder the folder's history. Build details come twice, once for each button.
    const std::vector<Case> cases{
        {&details, true, "SCREEN_TFS_BUILD_CHANGESET_ID"},
        {&details, false, "SCREEN_TFS_BUILD_WORKITEM_ID"},
        {&source, true, "SCREEN_TFS_SOURCECONTROL_HISTORY_ID"},
        {&history, false, "SCREEN_TFS_CHANGESET_WORKITEM_ID"},
        {&buildChanges, false, "SCREEN_TFS_CHANGESET_WORKITEM_ID"},
        {&buildItems, true, "SCREEN_TFS_WORKITEM_CHANGESET_ID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opens);
        OpenList& list = *c.list;
        list.grid.selected = 0;
        // The details list is used by two cases, so what the earlier transition left is removed
        // first.
        list.grid.segues.clear();
        list.grid.children.clear();
        // The action lends the list another child for the length of one transition. The grid notes
        // the child while the transition runs, and this value must be back afterwards, or the next
        // transition from the list would find the borrowed one.
        const QString child = list.screen->childscreen;

        if (c.history)
            list.controller.historyTouched(nullptr);
        else
            list.controller.noteTouched(nullptr);

        ASSERT_EQ(list.grid.segues.size(), 1);
        EXPECT_EQ(list.grid.segues[0].first, list.screen->toSegue);
        EXPECT_EQ(list.grid.children, QStringList{QString::fromLatin1(c.opens)});
        EXPECT_EQ(list.screen->childscreen, child);
    }
}

} // namespace
