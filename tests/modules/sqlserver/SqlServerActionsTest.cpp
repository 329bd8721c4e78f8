// The SQL Server list actions: what Size and Help run and where their result opens, the job state
// changes, the tables list's add, edit and delete, and successful replies that carry nothing.
#include "SqlServerFixture.h"
#include "core/bridge/BridgeCaller.h"
#include "support/TablesListEditing.h"

namespace {

const QString kExecute = QStringLiteral("Execute");

// Opens the lists of the Sales database against a bridge double and compares the requests each
// action sends. Replies are added before a list is opened or an action is run, because both ask
// the bridge. SetUp gives Execute a one-row reply for the tests that do not replace it.
class SqlServerActionsTest : public SqlServerFixture {
protected:
    void SetUp() override {
        SqlServerFixture::SetUp();
        bridge.addReply(sqlType(QStringLiteral("Script")), kExecute, tableReply({"Name"}, {{"help"}}));
        // A fatal check inside a called function only leaves that function. This wrapper passes
        // the failure on, so SetUp stops instead of continuing without a database; the tests wrap
        // their helpers for the same reason.
        ASSERT_NO_FATAL_FAILURE(openSalesDatabase());
    }

    // The tables list with one row of that table and schema, its row selected.
    void openTables(SqlServerList& tables, const QString& table, const QString& schema) {
        // Added before the list opens, because opening it loads the rows. A later call for another
        // table replaces this reply, but the lists already open keep the rows they have.
        bridge.addReply(sqlType(QStringLiteral("Table")), QStringLiteral("GetUserTables"),
                        tableReply({"Table", "Schema"}, {{table, schema}}));
        ASSERT_FALSE(open(tables, QStringLiteral("SCREEN_SQLSERVER_DATABASE_TABLE"), databaseHome).isEmpty());
        tables.grid.selected = 0;
    }

    // The command of the next Execute after before, or an empty text when none came.
    QString executed(qsizetype before) {
        // Takes the number of requests made before the action. With 3 made before, it waits for a
        // fourth and reads index 3, the first new one.
        if (!waitForRequests(before + 1))
            return QString();
        const QJsonObject body = bridge.requests().at(before).body;
        // A different method gives the same empty text as a timeout, so the caller's comparison
        // fails in both cases.
        if (body.value("Method").toString() != kExecute)
            return QString();
        // The command is the second parameter. The connection stands before it, and the database
        // name is at index 3.
        return body.value("Parameters").toArray().at(1).toString();
    }
};

TEST_F(SqlServerActionsTest, sizeAndHelpRunTheirProcedureOnTheSelectedObjectWithNamesBracketedSafely) {
    // A name with a "]" cannot close the bracket early.
    {
        SqlServerList tables;
        // Schema and table share one pair of brackets, and a "]" inside is doubled: "dbo" and
        // "a]b" become [dbo.a]]b].
        ASSERT_NO_FATAL_FAILURE(openTables(tables, QStringLiteral("a]b"), QStringLiteral("dbo")));
        qsizetype before = bridge.requests().size();
        tables.controller.helpTouched(nullptr);
        EXPECT_EQ(executed(before), QStringLiteral("sp_help [dbo.a]]b]"));
        EXPECT_EQ(lastParametersOf(kExecute).at(3).toString(), QStringLiteral("Sales"));
        // Taken again, because the help call has already added a request and executed reads the
        // first one after this number.
        before = bridge.requests().size();
        tables.controller.sizeTouched(nullptr);
        EXPECT_EQ(executed(before), QStringLiteral("sp_spaceused [dbo.a]]b]"));
    }
    // The databases list sizes the chosen database.
    {
        // Here the procedure gets no object name, so it reports on the database it runs in. The
        // chosen database is therefore sent as the last parameter and not in the command.
        databases.grid.selected = 0;
        const qsizetype before = bridge.requests().size();
        databases.controller.sizeTouched(nullptr);
        EXPECT_EQ(executed(before), QStringLiteral("sp_spaceused"));
        EXPECT_EQ(texts(lastParametersOf(kExecute)),
                  (QStringList{kConnection, "sp_spaceused", "N", "Sales"}));
    }
    // A view's index rows without a schema and no tables list above: the bare view name.
    {
        bridge.addReply(sqlType(QStringLiteral("Views")), QStringLiteral("GetUserViews"),
                        tableReply({"View", "Schema"}, {{"Totals", "rpt"}}));
        bridge.addReply(sqlType(QStringLiteral("Views")), QStringLiteral("GetIndexes"),
                        tableReply({"Name"}, {{"IX_Totals"}}));
        SqlServerList views;
        ASSERT_FALSE(open(views, QStringLiteral("SCREEN_SQLSERVER_DATABASE_VIEW"), databaseHome).isEmpty());
        // The index list stands two links below the view: its own link is the view's home menu,
        // and that menu's parent is the selected view row. The bare name "Totals" in the command
        // comes from there, as the index row holds only "IX_Totals".
        const ParentPtr view = views.linkToSelected();
        const ParentPtr viewHome = menuLink(QStringLiteral("SCREEN_SQLSERVER_VIEW_HOME_ID"), view);
        SqlServerList indexes;
        ASSERT_FALSE(open(indexes, QStringLiteral("SCREEN_SQLSERVER_VIEW_INDEX_ID"), viewHome).isEmpty());
        indexes.grid.selected = 0;
        const qsizetype before = bridge.requests().size();
        indexes.controller.helpTouched(nullptr);
        EXPECT_EQ(executed(before), QStringLiteral("sp_helpindex [Totals]"));
    }
    // Without an object name nothing runs; without a selection the user is told.
    {
        SqlServerList tables;
        ASSERT_NO_FATAL_FAILURE(openTables(tables, QString(), QStringLiteral("dbo")));
        // Taken once for all three calls below, so the final comparison covers both missing-name
        // actions and the one without a selection.
        const qsizetype before = bridge.requests().size();
        tables.controller.helpTouched(nullptr);
        tables.controller.sizeTouched(nullptr);
        tables.grid.selected = -1;
        // The two actions on the nameless table raise alerts of their own. They are cleared so
        // that the count of one belongs to the missing selection.
        alerts.clear();
        tables.controller.helpTouched(nullptr);
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("Please select a Row."));
        EXPECT_EQ(bridge.requests().size(), before);
    }
}

TEST_F(SqlServerActionsTest, aResultOpensOverTheListByItsTransitionAndTheListKeepsItsOwnChild) {
    struct Case {
        const char* name;
        const char* toSegue;
        const char* linkSegue;
        const char* expected;
    };
    // With its own transition "Menus2" the result opens there. When the list's transition is the
    // studio, the result takes the transition of the screen above instead, here "Menus1".
    for (const Case& c :
         {Case{"own transition", "Menus2", "Menus1", "Menus2"},
          Case{"studio transition: the opener's next one", "QUERY_STUDIO", "Menus1", "Menus1"}}) {
        SCOPED_TRACE(c.name);
        SqlServerList tables;
        ASSERT_NO_FATAL_FAILURE(openTables(tables, QStringLiteral("Orders"), QStringLiteral("dbo")));
        // Changed after the list has opened, so loading the rows is not affected and only the
        // opening of the result sees the new transition.
        tables.screen->toSegue = QString::fromLatin1(c.toSegue);
        auto above = std::make_shared<Parent>();
        const ScreenDataPtr opener =
            SqlServerScreenFactory::GetScreen(QStringLiteral("SCREEN_SQLSERVER_HOME"), nullptr);
        opener->toSegue = QString::fromLatin1(c.linkSegue);
        above->screen = opener;
        // Replaces the link the list was opened with, so that the screen above it is the opener
        // prepared here with a known transition.
        tables.grid.link = above;

        tables.controller.helpTouched(nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !tables.grid.segues.isEmpty(); }, kWait));
        EXPECT_EQ(tables.grid.segues.first().first, QString::fromLatin1(c.expected));
        // The result must be a matrix response. Without this stop, value() would give a null
        // pointer for another type and the next line would use it.
        ASSERT_TRUE(tables.controller.extraData.canConvert<MatrixResponsePtr>());
        EXPECT_EQ(tables.controller.extraData.value<MatrixResponsePtr>()->Tables.size(), 1);
        // Opening a result must not change the list's own child screen, or a later tap on a row
        // would lead to the wrong place.
        EXPECT_EQ(tables.screen->childscreen, QStringLiteral("SCREEN_SQLSERVER_TABLE_HOME_ID"));
    }
}

TEST_F(SqlServerActionsTest, aSuccessWithoutAResultShowsAnErrorAndOpensNothing) {
    const QString missing = QStringLiteral("The bridge reported success but sent no result.");
    // Takes the place of the one-row Execute reply from SetUp, so help and size get a success with
    // no result in it at all. The other methods get their success from single(true), which carries
    // no rows.
    bridge.addReply(sqlType(QStringLiteral("Script")), kExecute,
                    QJsonObject{{"Success", true}, {"Message", ""}});
    for (const char* method : {"GetScript", "DropTable"})
        bridge.addReply(sqlType(QStringLiteral("Table")), QString::fromLatin1(method), single(true));
    bridge.addReply(sqlType(QStringLiteral("Agent")), QStringLiteral("ChangeJobState"), single(true));
    bridge.addReply(sqlType(QStringLiteral("Agent")), QStringLiteral("GetJobs"),
                    tableReply({"Job"}, {{"Nightly"}}));

    SqlServerList tables;
    ASSERT_NO_FATAL_FAILURE(openTables(tables, QStringLiteral("Orders"), QStringLiteral("dbo")));
    SqlServerList jobs;
    ASSERT_FALSE(open(jobs, QStringLiteral("SCREEN_SQLSERVER_AGENT_JOB_ID"), nullptr).isEmpty());
    jobs.grid.selected = 0;

    struct Case {
        const char* name;
        std::function<void()> act;
    };
    // The first four act at once. The job case shows a question first and sends its request only
    // after button 1 of that alert is answered.
    const std::vector<Case> cases{
        {"script", [&] { tables.controller.scriptTouched(nullptr); }},
        {"help", [&] { tables.controller.helpTouched(nullptr); }},
        {"size", [&] { tables.controller.sizeTouched(nullptr); }},
        {"drop", [&] { tables.controller.deleteRow(); }},
        {"job",
         [&] {
             jobs.controller.lastClickedButton = 14;
             jobs.controller.showAgentAction(nullptr);
             alerts.answer(0, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        c.act();
        // Looks at the last alert and not at the count, because the job case has already shown its
        // confirmation before the error arrives.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !alerts.shown().isEmpty() && alerts.shown().last().message == missing; }, kWait));
        // Both grids are checked after each case, so an action on one list cannot open something
        // on the other unnoticed.
        EXPECT_TRUE(tables.grid.segues.isEmpty());
        EXPECT_TRUE(jobs.grid.segues.isEmpty());
    }
}

TEST_F(SqlServerActionsTest, jobsStartOrStopAfterTheConfirmationAndCancelSendsNothing) {
    bridge.addReply(sqlType(QStringLiteral("Agent")), QStringLiteral("GetJobs"),
                    tableReply({"Job"}, {{"Nightly"}}));
    bridge.addReply(sqlType(QStringLiteral("Agent")), QStringLiteral("ChangeJobState"),
                    single(true, {QStringLiteral("Job changed.")}));
    SqlServerList jobs;
    ASSERT_FALSE(open(jobs, QStringLiteral("SCREEN_SQLSERVER_AGENT_JOB_ID"), nullptr).isEmpty());

    struct Case {
        quint64 button;
        const char* question;
        const char* word;
    };
    // The button clicked decides both the question and the word sent: 14 asks "Start the job?" and
    // sends "Start", 15 asks "Stop the job?" and sends "Stop".
    for (const Case& c : {Case{14, "Start the job?", "Start"}, Case{15, "Stop the job?", "Stop"}}) {
        SCOPED_TRACE(c.word);
        jobs.grid.selected = 0;
        alerts.clear();
        jobs.controller.lastClickedButton = c.button;
        jobs.controller.showAgentAction(nullptr);
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.shown()[0].title, QStringLiteral("Confirmation"));
        EXPECT_EQ(alerts.shown()[0].message, QString::fromLatin1(c.question));
        // The alert carries the button number as its tag, which ties the answer to the action that
        // was asked about.
        EXPECT_EQ(alerts.shown()[0].tag, static_cast<int>(c.button));

        // Counted after the question is shown and before it is answered. The count grows by
        // exactly one for each confirmed job: from 0 to 1, then from 1 to 2.
        const int sent = requestsOf(QStringLiteral("ChangeJobState"));
        ASSERT_TRUE(alerts.answer(0, 1));
        // The question stays in the alert list as the first entry, so the server's answer is the
        // second.
        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 2; }, kWait));
        EXPECT_EQ(alerts.shown()[1].message, QStringLiteral("Job changed."));
        EXPECT_EQ(requestsOf(QStringLiteral("ChangeJobState")), sent + 1);
        EXPECT_EQ(texts(lastParametersOf(QStringLiteral("ChangeJobState"))),
                  (QStringList{kConnection, "Nightly", QString::fromLatin1(c.word)}));
    }
    // The one load is from opening the list. Neither state change reloads it.
    EXPECT_EQ(requestsOf(QStringLiteral("GetJobs")), 1);

    // Cancel sends nothing.
    alerts.clear();
    jobs.controller.lastClickedButton = 14;
    jobs.controller.showAgentAction(nullptr);
    ASSERT_EQ(alerts.count(), 1);
    const int sent = requestsOf(QStringLiteral("ChangeJobState"));
    ASSERT_TRUE(alerts.answer(0, 0));
    // Gives a request that was queued by mistake the chance to go out before the counts are
    // compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(requestsOf(QStringLiteral("ChangeJobState")), sent);
    // Only the question itself is there; cancelling adds no message.
    EXPECT_EQ(alerts.count(), 1);
}

TEST_F(SqlServerActionsTest, anActionMissingAValueItNeedsSaysWhichAndSendsNothing) {
    // The list has a row that can be selected, but its job name is blank. The tests below
    // therefore reach the check for a missing value and not the one for a missing selection.
    bridge.addReply(sqlType(QStringLiteral("Agent")), QStringLiteral("GetJobs"), tableReply({"Job"}, {{""}}));
    SqlServerList tables;
    ASSERT_NO_FATAL_FAILURE(openTables(tables, QString(), QStringLiteral("dbo")));
    SqlServerList jobs;
    ASSERT_FALSE(open(jobs, QStringLiteral("SCREEN_SQLSERVER_AGENT_JOB_ID"), nullptr).isEmpty());
    jobs.grid.selected = 0;
    // A table without a schema would fall to the server's default schema, which may hold another table
    // of that name; so would what hangs under it.
    SqlServerList unschemed;
    ASSERT_NO_FATAL_FAILURE(openTables(unschemed, QStringLiteral("Invoices"), QString()));
    bridge.addReply(sqlType(QStringLiteral("Table")), QStringLiteral("GetIndexes"),
                    tableReply({"Name"}, {{"IX_Invoices"}}));
    // The index row has no schema of its own. Help on it has to look up through the home menu to
    // this table's row, where the schema cell is blank.
    const ParentPtr invoices = unschemed.linkToSelected();
    SqlServerList indexes;
    ASSERT_FALSE(open(indexes, QStringLiteral("SCREEN_SQLSERVER_TABLE_INDEX_ID"),
                      menuLink(QStringLiteral("SCREEN_SQLSERVER_TABLE_HOME_ID"), invoices))
                     .isEmpty());
    indexes.grid.selected = 0;
    bridge.addReply(sqlType(QStringLiteral("Database")), QStringLiteral("GetUserDatabase"),
                    tableReply({"Database"}, {{""}}));
    // A databases list of its own, since the fixture's list must keep the named database that the
    // other lists here are opened under.
    SqlServerList unnamed;
    ASSERT_FALSE(open(unnamed, QStringLiteral("SCREEN_SQLSERVER_DATABASES"), nullptr).isEmpty());
    unnamed.grid.selected = 0;
    // Objects whose list names their schema, with that cell blank.
    bridge.addReply(sqlType(QStringLiteral("Views")), QStringLiteral("GetUserViews"),
                    tableReply({"View", "Schema"}, {{"Totals", ""}}));
    SqlServerList views;
    ASSERT_FALSE(open(views, QStringLiteral("SCREEN_SQLSERVER_DATABASE_VIEW"), databaseHome).isEmpty());
    views.grid.selected = 0;
    bridge.addReply(sqlType(QStringLiteral("StoredProcedure")), QStringLiteral("GetUserStoredProcedure"),
                    tableReply({"StoredProcedure", "Schema"}, {{"Close", ""}}));
    SqlServerList procedures;
    ASSERT_FALSE(
        open(procedures, QStringLiteral("SCREEN_SQLSERVER_PROG_STOREDPROCEDURE_ID"), databaseHome).isEmpty());
    procedures.grid.selected = 0;

    // A job's start or stop is asked first, then refused.
    const auto confirmedJob = [&](quint64 button) {
        jobs.controller.lastClickedButton = button;
        jobs.controller.showAgentAction(nullptr);
        // Alerts are cleared before each case, so the question is the only one at this point and
        // has index 0 for the answer.
        ASSERT_EQ(alerts.count(), 1);
        ASSERT_TRUE(alerts.answer(0, 1));
    };
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* message;
    };
    // Each message names the column whose value is missing and the action that needed it. A blank
    // table name with schema "dbo" reports "Table"; the table "Invoices" with a blank schema
    // reports "Schema". The verb follows the action: size, describe, delete, script, start or
    // stop.
    const std::vector<Case> cases{
        {"size of a table", [&] { tables.controller.sizeTouched(nullptr); },
         "No value of \"Table\" to size."},
        {"size of a database", [&] { unnamed.controller.sizeTouched(nullptr); },
         "No value of \"Database\" to size."},
        {"help", [&] { tables.controller.helpTouched(nullptr); }, "No value of \"Table\" to describe."},
        {"delete", [&] { EXPECT_FALSE(tables.controller.deleteRow()); }, "No value of \"Table\" to delete."},
        {"size of a table without a schema", [&] { unschemed.controller.sizeTouched(nullptr); },
         "No value of \"Schema\" to size."},
        {"help on a table without a schema", [&] { unschemed.controller.helpTouched(nullptr); },
         "No value of \"Schema\" to describe."},
        {"help on the index of a table without a schema", [&] { indexes.controller.helpTouched(nullptr); },
         "No value of \"Schema\" to describe."},
        {"delete of a table without a schema", [&] { EXPECT_FALSE(unschemed.controller.deleteRow()); },
         "No value of \"Schema\" to delete."},
        {"help on a view without a schema", [&] { views.controller.helpTouched(nullptr); },
         "No value of \"Schema\" to describe."},
        {"help on a procedure without a schema", [&] { procedures.controller.helpTouched(nullptr); },
         "No value of \"Schema\" to describe."},
        {"script of a table", [&] { tables.controller.scriptTouched(nullptr); },
         "No value of \"Table\" to script."},
        {"script of a table without a schema", [&] { unschemed.controller.scriptTouched(nullptr); },
         "No value of \"Schema\" to script."},
        {"script of a view without a schema", [&] { views.controller.scriptTouched(nullptr); },
         "No value of \"Schema\" to script."},
        {"script of a procedure without a schema", [&] { procedures.controller.scriptTouched(nullptr); },
         "No value of \"Schema\" to script."},
        {"script of a job", [&] { jobs.controller.scriptTouched(nullptr); },
         "No value of \"Job\" to script."},
        {"start", [&] { confirmedJob(14); }, "No value of \"Job\" to start."},
        {"stop", [&] { confirmedJob(15); }, "No value of \"Job\" to stop."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        const qsizetype before = bridge.requests().size();
        c.act();
        // Stops here when nothing was shown, because last() must not be called on an empty list.
        ASSERT_FALSE(alerts.shown().isEmpty());
        // The last alert is compared because start and stop show their question before the
        // refusal.
        EXPECT_EQ(alerts.shown().last().message, QString::fromLatin1(c.message));
        // Pending events run before the count, so a request sent a moment late would still be
        // noticed.
        QCoreApplication::processEvents();
        EXPECT_EQ(bridge.requests().size(), before);
    }
}

TEST_F(SqlServerActionsTest, tablesAddAndEditOpenTheDesignerAndDeleteHandsTheDropToTheStudio) {
    bridge.addReply(sqlType(QStringLiteral("Table")), QStringLiteral("DropTable"),
                    single(true, {QStringLiteral("DROP TABLE [dbo].[Orders]")}));
    SqlServerList tables;
    ASSERT_NO_FATAL_FAILURE(openTables(tables, QStringLiteral("Orders"), QStringLiteral("dbo")));

    // Add and edit each leave one segue in the grid, which is why the drop below is the third, at
    // index 2.
    ASSERT_NO_FATAL_FAILURE(expectAddAndEditOpenTheDesigner(tables.grid, tables.controller, alerts,
                                                            QStringLiteral("SEGUE_TABLE")));
    EXPECT_EQ(tables.screen->childscreen, QStringLiteral("SCREEN_SQLSERVER_TABLE_HOME_ID"));

    // Delete asks, then the server's statement opens in the studio and the list is not reloaded.
    ASSERT_NO_FATAL_FAILURE(deleteConfirmed(tables.controller, alerts));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tables.grid.segues.size() == 3; }, kWait));
    EXPECT_EQ(tables.grid.segues[2].first, QStringLiteral("QUERY_STUDIO"));
    // The studio gets the statement as plain text, the first row of the DropTable reply. The test
    // expects the drop to be handed over there and not run by the list.
    EXPECT_EQ(tables.controller.extraData.toString(), QStringLiteral("DROP TABLE [dbo].[Orders]"));
    EXPECT_EQ(texts(lastParametersOf(QStringLiteral("DropTable"))),
              (QStringList{kConnection, "Orders", "dbo", "Sales", "S"}));
    // The single load is the one from opening the list. A reload after handing over the drop would
    // make this two.
    EXPECT_EQ(requestsOf(QStringLiteral("GetUserTables")), 1);

    // Another list neither opens the designer nor drops anything.
    SqlServerList views;
    ASSERT_FALSE(open(views, QStringLiteral("SCREEN_SQLSERVER_DATABASE_VIEW"), databaseHome).isEmpty());
    views.grid.selected = 0;
    // The same calls on a views list must do nothing: no segue is recorded, deleteRow returns
    // false, and the count of one DropTable request is still the one from the tables list.
    views.controller.add(nullptr);
    EXPECT_FALSE(views.controller.deleteRow());
    EXPECT_TRUE(views.grid.segues.isEmpty());
    EXPECT_EQ(requestsOf(QStringLiteral("DropTable")), 1);
}

} // namespace
