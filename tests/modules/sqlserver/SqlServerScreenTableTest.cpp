// The SQL Server screen table against the bodies the bridge receives: every list's call, and what its
// Script and Help send.
#include "SqlServerFixture.h"
#include "framework/data/TableDataController.h"
#include "platform/Device.h"

#include <algorithm>

namespace {

// Adds the replies that the Script and Help buttons need to those the base fixture registers for
// list calls. The tests divide the module's screens between them: one drives every list through
// its controller and reads the request bodies, while the others inspect the definitions the
// factory returns and send nothing.
class SqlServerScreenTableTest : public SqlServerFixture {
protected:
    void SetUp() override {
        // The base runs first because it prepares the fixture and registers one reply per list
        // screen; the replies below only add to that set.
        SqlServerFixture::SetUp();
        // One GetScript reply per server kind that has a list with a Script button. Each text
        // names its kind, such as "-- script of Views", so the list test can tell which kind
        // answered. A list of a new kind that gains Script needs its kind added here, or its
        // script request has no reply.
        for (const char* kind : {"Table", "Views", "Synonyms", "StoredProcedure", "Function", "Trigger",
                                 "Types", "Rule", "Default", "User", "Role", "Schema", "Login", "Agent"})
            bridge.addReply(sqlType(QString::fromLatin1(kind)), QStringLiteral("GetScript"),
                            single(true, {QStringLiteral("-- script of %1").arg(QString::fromLatin1(kind))}));
        // One reply serves every Help press, because Help goes through this single type and method
        // whatever kind the list itself belongs to. The row's content is not checked; it only lets
        // the press run to its end.
        bridge.addReply(sqlType(QStringLiteral("Script")), QStringLiteral("Execute"),
                        tableReply({"Name"}, {{"help"}}));
    }
};

// The list set (refresh, studio, pager, home, row detail, share) with more, in bit order.
std::vector<quint32> listSet(std::initializer_list<quint32> more) {
    // These six are in every list's set. The additions go in at the end and the sort puts them in
    // place, so listSet({8, 25, 35}) gives 4, 5, 7, 8, 12, 25, 27, 35, 40. The sort matters
    // because the result is compared as a vector, where order counts.
    std::vector<quint32> buttons{4, 5, 7, 12, 27, 40};
    buttons.insert(buttons.end(), more);
    std::sort(buttons.begin(), buttons.end());
    return buttons;
}

// Works in three stages. First it opens the lists and menus that other screens are reached from,
// so that real links exist. Then it runs a table of cases, opening each list under its link and
// comparing the call, the buttons, and the Script and Help requests. Last it walks all ids of the
// factory to prove that no list was left out of the table.
TEST_F(SqlServerScreenTableTest, everyListSendsItsCallAndItsScriptAndHelpReadTheRowsOnTheRoad) {
    // The road: a database, then a table, a view, a procedure and the function lists below it.
    SqlServerList databases;
    // This list has no opener, so the link is null. Its reply is the naming row from SetUp, not
    // the "Sales" row of openSalesDatabase, which is why the database reads
    // "Database@GetUserDatabase" below. The locals databases, database and databaseHome hide the
    // fixture members of the same names.
    ASSERT_FALSE(open(databases, QStringLiteral("SCREEN_SQLSERVER_DATABASES"), nullptr).isEmpty());
    // The link is taken only after the list has loaded, since it stands for the selected row 0 and
    // there is no row before the reply.
    const ParentPtr database = databases.linkToSelected();
    const ParentPtr databaseHome = menuLink(QStringLiteral("SCREEN_SQLSERVER_DATABASE_HOME"), database);
    SqlServerList tables;
    ASSERT_FALSE(open(tables, QStringLiteral("SCREEN_SQLSERVER_DATABASE_TABLE"), databaseHome).isEmpty());
    const ParentPtr table = tables.linkToSelected();
    // A menu joins the road without a bridge call: menuLink asks the factory for the screen and
    // chains a link to the opener. A list opened under tableHome must therefore look past this
    // menu to find its table, and further up to find its database.
    const ParentPtr tableHome = menuLink(QStringLiteral("SCREEN_SQLSERVER_TABLE_HOME_ID"), table);
    SqlServerList views;
    ASSERT_FALSE(open(views, QStringLiteral("SCREEN_SQLSERVER_DATABASE_VIEW"), databaseHome).isEmpty());
    const ParentPtr view = views.linkToSelected();
    const ParentPtr viewHome = menuLink(QStringLiteral("SCREEN_SQLSERVER_VIEW_HOME_ID"), view);
    // The menus from here on branch off databaseHome, not off a table or view, so the lists below
    // them are expected to send the database but no table or view.
    const ParentPtr programs =
        menuLink(QStringLiteral("SCREEN_SQLSERVER_DATABASE_PROGRAMMABILITY"), databaseHome);
    const ParentPtr functions = menuLink(QStringLiteral("SCREEN_SQLSERVER_PROG_FUNCTION_ID"), programs);
    const ParentPtr types = menuLink(QStringLiteral("SCREEN_SQLSERVER_PROG_TYPE_ID"), programs);
    const ParentPtr security = menuLink(QStringLiteral("SCREEN_SQLSERVER_DATABASE_SECURITY"), databaseHome);
    const ParentPtr roles = menuLink(QStringLiteral("SCREEN_SQLSERVER_DB_SECURITY_ROLE_ID"), security);
    // A map keeps each entry in place when others are added, so the reference taken in the lambda
    // stays valid, and the grids and controllers live until the test ends. Indexing builds each
    // SqlServerList directly in the map, with no copy or move.
    std::map<QString, SqlServerList> opened;
    // Opens a list under the given link and returns the link to its first row. It uses EXPECT, not
    // ASSERT, because an ASSERT returns without a value and so cannot stand in a lambda that
    // returns a link. The id is streamed out to show which list failed.
    const auto openedLink = [&](const char* id, const ParentPtr& under) {
        SqlServerList& list = opened[QString::fromLatin1(id)];
        EXPECT_FALSE(open(list, QString::fromLatin1(id), under).isEmpty()) << id;
        return list.linkToSelected();
    };
    // The rows opened here and in the next five lines are openers for child lists: parameters for
    // the procedure and the functions, archives for the two logs.
    const ParentPtr procedure = openedLink("SCREEN_SQLSERVER_PROG_STOREDPROCEDURE_ID", programs);
    const ParentPtr aggregate = openedLink("SCREEN_SQLSERVER_FUNCTION_AGGREGATE_ID", functions);
    const ParentPtr scalar = openedLink("SCREEN_SQLSERVER_FUNCTION_SCALAR_ID", functions);
    const ParentPtr tableValued = openedLink("SCREEN_SQLSERVER_FUNCTION_TABLE_ID", functions);
    // Both logs belong to the server and not to a database, hence the null opener. Their archive
    // lists take ArchiveNo from the row selected here.
    const ParentPtr log = openedLink("SCREEN_SQLSERVER_LOG_ID", nullptr);
    const ParentPtr agentLog = openedLink("SCREEN_SQLSERVER_AGENT_LOG_ID", nullptr);

    // D closes the parameter list of every call made inside a database. The part after the @
    // proves where the value was read: the selected row of the databases list, not the Database
    // column that the list's own row also has.
    const QString D = QStringLiteral("Database@GetUserDatabase");
    // The order is the one the bridge call must have: object, schema, database. Both leading
    // values carry GetUserTables, so a child list that wrongly read Table or Schema from its own
    // row, say "Schema@GetKeys", would fail the comparison.
    const QStringList T{"Table@GetUserTables", "Schema@GetUserTables", D};
    const QStringList V{"View@GetUserViews", "Schema@GetUserViews", D};
    // The own row's column and schema, then the database.
    const auto ownWithSchema = [&](const QString& column, const QString& method) {
        // For example, "Synonym" and "GetSynonyms" give "Synonym@GetSynonyms",
        // "Schema@GetSynonyms" and "Database@GetUserDatabase". The first two come from the
        // selected row of the list that method filled, and the last from further up the road.
        return QStringList{column + "@" + method, "Schema@" + method, D};
    };
    // Of the bits added in these sets, the loop below ties 8 to Script and 25 to Help. A case must
    // therefore agree with itself: scriptHelp needs both a script and a help text, scriptOnly
    // needs a script and no help, and plain needs neither.
    const std::vector<quint32> plain = listSet({35});
    const std::vector<quint32> scriptOnly = listSet({8, 35});
    const std::vector<quint32> scriptHelp = listSet({8, 25, 35});
    // The tables list is the one case whose buttons depend on the device. Both variants contain 8
    // and 25, so the same script and help expectations hold on either.
    const std::vector<quint32> tableButtons =
        Device::isPad() ? listSet({1, 2, 3, 8, 13, 25, 35}) : listSet({8, 13, 25, 30, 35});

    // One list opened from one place, with all it should send. The same id may appear more than
    // once with different links, which is how a list reachable from two openers is checked for
    // each of them.
    struct Case {
        const char* id;
        // The short kind only; the loop turns it into the full server type with sqlType, both for
        // the list call and for GetScript.
        const char* kind;
        const char* method;
        // The opener the list is opened under, null for the databases list and the server-level
        // lists. It also settles the last Help parameter, which is the database when there is a
        // link.
        ParentPtr link;
        // Leaves out the connection token, which the loop puts in front. An empty list thus means
        // a call that sends the token alone.
        QStringList parameters;
        // Must be in ascending order, as listSet returns it.
        std::vector<quint32> buttons;
        // Also without the connection token. Where a word such as "Keys" is expected, it comes
        // first, then the selected row's own name, then the values from the road.
        QStringList script; // empty: no Script
        QString help;       // empty: no Help
    };
    const std::vector<Case> cases{
        {"SCREEN_SQLSERVER_DATABASES", "Database", "GetUserDatabase", nullptr, {}, listSet({13, 35}), {}, {}},
        {"SCREEN_SQLSERVER_DATABASE_TABLE",
         "Table",
         "GetUserTables",
         databaseHome,
         {D},
         tableButtons,
         QStringList{"Tables", "PLACEHOLDER_PARAM"} + T,
         "sp_help [Schema@GetUserTables.Table@GetUserTables]"},
        {"SCREEN_SQLSERVER_TABLE_COLUMN_ID", "Table", "GetColumns", tableHome, T, plain, {}, {}},
        {"SCREEN_SQLSERVER_TABLE_BROWSE_ID", "Table", "Browse", tableHome, T, listSet({}), {}, {}},
        {"SCREEN_SQLSERVER_TABLE_KEY_ID",
         "Table",
         "GetKeys",
         tableHome,
         T,
         scriptOnly,
         QStringList{"Keys", "Key@GetKeys"} + T,
         {}},
        {"SCREEN_SQLSERVER_TABLE_CONSTRAINT_ID", "Table", "GetConstraints", tableHome, T, scriptHelp,
         QStringList{"Constraints", "Constraint@GetConstraints"} + T,
         "sp_help [Schema@GetConstraints.Constraint@GetConstraints]"},
        {"SCREEN_SQLSERVER_TABLE_TRIIGER_ID", "Table", "GetTriggers", tableHome, T, scriptHelp,
         QStringList{"Triggers", "Trigger@GetTriggers"} + T,
         "sp_helptrigger [Schema@GetTriggers.Table@GetUserTables]"},
        {"SCREEN_SQLSERVER_TABLE_INDEX_ID", "Table", "GetIndexes", tableHome, T, scriptHelp,
         QStringList{"Indexes", "Name@GetIndexes"} + T,
         "sp_helpindex [Schema@GetIndexes.Table@GetUserTables]"},
        {"SCREEN_SQLSERVER_TABLE_STATISTIC_ID", "Table", "GetStatistics", tableHome, T, plain, {}, {}},
        {"SCREEN_SQLSERVER_DATABASE_VIEW",
         "Views",
         "GetUserViews",
         databaseHome,
         {D},
         scriptHelp,
         QStringList{"Views", "PLACEHOLDER_PARAM"} + V,
         "sp_help [Schema@GetUserViews.View@GetUserViews]"},
        {"SCREEN_SQLSERVER_VIEW_COLUMN_ID", "Views", "GetColumns", viewHome, V, plain, {}, {}},
        {"SCREEN_SQLSERVER_VIEW_TRIGGER_ID", "Views", "GetTriggers", viewHome, V, scriptHelp,
         QStringList{"Triggers", "Trigger@GetTriggers"} + V,
         "sp_helptrigger [Schema@GetTriggers.View@GetUserViews]"},
        {"SCREEN_SQLSERVER_VIEW_INDEX_ID", "Views", "GetIndexes", viewHome, V, scriptHelp,
         QStringList{"Indexes", "Name@GetIndexes"} + V, "sp_helpindex [Schema@GetIndexes.View@GetUserViews]"},
        {"SCREEN_SQLSERVER_VIEW_STATISTIC_ID", "Views", "GetStatistics", viewHome, V, plain, {}, {}},
        {"SCREEN_SQLSERVER_DATABASE_SYNONYM",
         "Synonyms",
         "GetSynonyms",
         databaseHome,
         {D},
         scriptHelp,
         ownWithSchema("Synonym", "GetSynonyms"),
         "sp_help [Schema@GetSynonyms.Synonym@GetSynonyms]"},
        {"SCREEN_SQLSERVER_PROG_STOREDPROCEDURE_ID",
         "StoredProcedure",
         "GetUserStoredProcedure",
         programs,
         {D},
         scriptHelp,
         ownWithSchema("StoredProcedure", "GetUserStoredProcedure"),
         "sp_help [Schema@GetUserStoredProcedure.StoredProcedure@GetUserStoredProcedure]"},
        {"SCREEN_SQLSERVER_STOREDPROCEDURE_PARAMETER_ID",
         "StoredProcedure",
         "GetParameters",
         procedure,
         ownWithSchema("StoredProcedure", "GetUserStoredProcedure"),
         plain,
         {},
         {}},
        {"SCREEN_SQLSERVER_FUNCTION_AGGREGATE_ID",
         "Function",
         "GetAggregateFunctions",
         functions,
         {D},
         scriptHelp,
         QStringList{"AggregateFunctions"} + ownWithSchema("Function", "GetAggregateFunctions"),
         "sp_help [Schema@GetAggregateFunctions.Function@GetAggregateFunctions]"},
        {"SCREEN_SQLSERVER_FUNCTION_AGGREGATE_PARAMETERS_ID",
         "Function",
         "GetAggregateFunctionParameters",
         aggregate,
         ownWithSchema("Function", "GetAggregateFunctions"),
         plain,
         {},
         {}},
        {"SCREEN_SQLSERVER_FUNCTION_SCALAR_ID",
         "Function",
         "GetScalarValuedFunctions",
         functions,
         {D},
         scriptHelp,
         QStringList{"Functions"} + ownWithSchema("Function", "GetScalarValuedFunctions"),
         "sp_help [Schema@GetScalarValuedFunctions.Function@GetScalarValuedFunctions]"},
        {"SCREEN_SQLSERVER_FUNCTION_TABLE_ID",
         "Function",
         "GetTableValuedFunctions",
         functions,
         {D},
         scriptHelp,
         QStringList{"Functions"} + ownWithSchema("Function", "GetTableValuedFunctions"),
         "sp_help [Schema@GetTableValuedFunctions.Function@GetTableValuedFunctions]"},
        // The parameters of a function come from the list it was opened from.
        {"SCREEN_SQLSERVER_FUNCTION_PARAMETERS_ID",
         "Function",
         "GetFunctionParameters",
         scalar,
         ownWithSchema("Function", "GetScalarValuedFunctions"),
         plain,
         {},
         {}},
        {"SCREEN_SQLSERVER_FUNCTION_PARAMETERS_ID",
         "Function",
         "GetFunctionParameters",
         tableValued,
         ownWithSchema("Function", "GetTableValuedFunctions"),
         plain,
         {},
         {}},
        {"SCREEN_SQLSERVER_PROG_DATABASE_TRIGGER_ID",
         "Trigger",
         "GetTriggers",
         programs,
         {D},
         scriptOnly,
         {"Trigger@GetTriggers", D},
         {}},
        {"SCREEN_SQLSERVER_PROG_ASSEMBLY_ID", "Assemblies", "GetUserAssembly", programs, {D}, plain, {}, {}},
        {"SCREEN_SQLSERVER_TYPE_USERDEFINED_DATATYPE_ID",
         "Types",
         "GetUserDefinedDatatype",
         types,
         {D},
         scriptHelp,
         QStringList{"UserDefinedDataType"} + ownWithSchema("Type", "GetUserDefinedDatatype"),
         "sp_help [Schema@GetUserDefinedDatatype.Type@GetUserDefinedDatatype]"},
        {"SCREEN_SQLSERVER_TYPE_USERDEFINED_TABLETYPE_ID",
         "Types",
         "GetUserDefinedTabletype",
         types,
         {D},
         scriptHelp,
         QStringList{"UserDefinedTableType"} + ownWithSchema("Type", "GetUserDefinedTabletype"),
         "sp_help [Schema@GetUserDefinedTabletype.Type@GetUserDefinedTabletype]"},
        {"SCREEN_SQLSERVER_TYPE_USERDEFINED_TYPE_ID",
         "Types",
         "GetUserDefinedtype",
         types,
         {D},
         scriptHelp,
         QStringList{"UserDefinedType"} + ownWithSchema("Type", "GetUserDefinedtype"),
         "sp_help [Schema@GetUserDefinedtype.Type@GetUserDefinedtype]"},
        {"SCREEN_SQLSERVER_TYPE_XMLSCHEMA_ID", "Types", "GetXMLSchema", types, {D}, plain, {}, {}},
        {"SCREEN_SQLSERVER_PROG_RULE_ID",
         "Rule",
         "GetRules",
         programs,
         {D},
         scriptHelp,
         ownWithSchema("Rule", "GetRules"),
         "sp_help [Schema@GetRules.Rule@GetRules]"},
        {"SCREEN_SQLSERVER_PROG_DEFAULT_ID",
         "Default",
         "GetDefault",
         programs,
         {D},
         scriptHelp,
         ownWithSchema("Default", "GetDefault"),
         "sp_help [Schema@GetDefault.Default@GetDefault]"},
        // A user's Schema column is not where it lives, and no tables list is on its road.
        {"SCREEN_SQLSERVER_DB_SECURITY_USER_ID",
         "User",
         "GetDatabaseUsers",
         security,
         {D},
         scriptHelp,
         {"Name@GetDatabaseUsers", D},
         "sp_helpuser [Name@GetDatabaseUsers]"},
        {"SCREEN_SQLSERVER_DB_SECURITY_ROLE_APPLICATION_ID",
         "Role",
         "GetApplicationRoles",
         roles,
         {D},
         scriptHelp,
         {"ApplicationRole", "Name@GetApplicationRoles", D},
         "sp_helprole [Schema@GetApplicationRoles.Name@GetApplicationRoles]"},
        {"SCREEN_SQLSERVER_DB_SECURITY_ROLE_DATABASE_ID",
         "Role",
         "GetDatabaseRoles",
         roles,
         {D},
         scriptHelp,
         {"DatabaseRole", "Name@GetDatabaseRoles", D},
         "sp_helprole [Schema@GetDatabaseRoles.Name@GetDatabaseRoles]"},
        {"SCREEN_SQLSERVER_DB_SECURITY_SCHEMA_ID",
         "Schema",
         "GetSecuritySchemas",
         security,
         {D},
         scriptOnly,
         {"Name@GetSecuritySchemas", D},
         {}},
        {"SCREEN_SQLSERVER_DB_SECURITY_ASYMMETRICKEY_ID",
         "AsymmetricKeys",
         "GetAsymmetricKeys",
         security,
         {D},
         plain,
         {},
         {}},
        {"SCREEN_SQLSERVER_DB_SECURITY_SYMMETRICKEYID",
         "SymmetricKeys",
         "GetSymmetricKeys",
         security,
         {D},
         plain,
         {},
         {}},
        {"SCREEN_SQLSERVER_DB_SECURITY_DATABSE_AUDIT_SPECIFICATION_ID",
         "DatabaseAuditSpecification",
         "GetDatabaseAuditSpecifications",
         security,
         {D},
         plain,
         {},
         {}},
        // Server-level lists send only the connection token.
        {"SCREEN_SQLSERVER_SECURITY_LOGIN_ID",
         "Login",
         "GetLogin",
         nullptr,
         {},
         scriptOnly,
         {"Login@GetLogin"},
         {}},
        {"SCREEN_SQLSERVER_SECURITY_SERVER_ROLE_ID",
         "ServerRole",
         "GetServerRole",
         nullptr,
         {},
         plain,
         {},
         {}},
        {"SCREEN_SQLSERVER_SECURITY_CREDENTIAL_ID",
         "Credential",
         "GetCredential",
         nullptr,
         {},
         plain,
         {},
         {}},
        {"SCREEN_SQLSERVER_SECURITY_AUDIT_ID", "Audit", "GetAudits", nullptr, {}, plain, {}, {}},
        {"SCREEN_SQLSERVER_SECURITY_SERVER_AUDIT_SPECIFICATION_ID",
         "ServeAuditSpecifications",
         "GetServeAuditSpecification",
         nullptr,
         {},
         plain,
         {},
         {}},
        {"SCREEN_SQLSERVER_BACKUP_DEVICE_ID", "BackupDevice", "GetBackupDevice", nullptr, {}, plain, {}, {}},
        {"SCREEN_SQLSERVER_LOG_ID", "SqlLogs", "GetSqlLogs", nullptr, {}, plain, {}, {}},
        {"SCREEN_SQLSERVER_LOG_ARCHIVE_ID",
         "SqlLogs",
         "GetSqlLogArchive",
         log,
         {"ArchiveNo@GetSqlLogs"},
         listSet({}),
         {},
         {}},
        {"SCREEN_SQLSERVER_AGENT_JOB_ID",
         "Agent",
         "GetJobs",
         nullptr,
         {},
         listSet({8, 14, 15, 35}),
         {"Job@GetJobs"},
         {}},
        {"SCREEN_SQLSERVER_AGENT_JOB__ACTIVITY_ID", "Agent", "GetJobActivity", nullptr, {}, plain, {}, {}},
        {"SCREEN_SQLSERVER_AGENT_ALERT_ID", "Agent", "GetAlerts", nullptr, {}, plain, {}, {}},
        {"SCREEN_SQLSERVER_AGENT_OPERATOR_ID", "Agent", "GetOperators", nullptr, {}, plain, {}, {}},
        {"SCREEN_SQLSERVER_AGENT_LOG_ID", "Agent", "GetLogs", nullptr, {}, plain, {}, {}},
        {"SCREEN_SQLSERVER_AGENT_LOG_ARCHIVE_ID",
         "Agent",
         "GetLogDetails",
         agentLog,
         {"ArchiveNo@GetLogs"},
         listSet({}),
         {},
         {}},
    };
    // A set, because the function parameters list has two cases, one under the scalar and one
    // under the table valued functions. The 52 cases therefore leave 51 ids.
    QSet<QString> covered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        covered.insert(QString::fromLatin1(c.id));
        // A fresh grid and controller for each case, so no selection, segue or script text from
        // the previous list can satisfy the checks.
        SqlServerList list;
        // Loads the list and yields the body of its call. For the keys list under tableHome, that
        // body should hold the Table type, the method GetKeys, and the token followed by the
        // table, its schema and the database.
        const QJsonObject body = open(list, QString::fromLatin1(c.id), c.link);
        EXPECT_EQ(body.value("Type").toString(), sqlType(QString::fromLatin1(c.kind)));
        EXPECT_EQ(body.value("Method").toString(), QString::fromLatin1(c.method));
        EXPECT_EQ(texts(body.value("Parameters").toArray()), QStringList{kConnection} + c.parameters);
        EXPECT_EQ(buttonsOf(*list.screen), c.buttons);
        EXPECT_EQ(list.screen->application, QStringLiteral("APP_SQLSERVER"));
        EXPECT_EQ(list.screen->dataController, QStringLiteral("SqlServerBridgeDataController"));
        // A row shows a disclosure exactly when there is a child screen to go to; the check covers
        // both directions.
        EXPECT_EQ(list.screen->disclosure, !list.screen->childscreen.isEmpty());

        // Script and Help act on the selected row, so one must be chosen first. Row 0 is the only
        // row of the naming reply.
        list.grid.selected = 0;
        // The button bit must agree with the case before it decides whether to press. A list that
        // gains or loses Script without a matching change to its case fails here.
        const bool scripts = list.screen->buttonBits.getBit(8);
        EXPECT_EQ(scripts, !c.script.isEmpty());
        if (scripts) {
            // The count is taken before the press because it doubles as the index of the next
            // request. With 7 requests so far, nextBody(7) waits for the eighth and reads the one
            // at index 7. Counting afterwards could miss a request that was already sent.
            const qsizetype before = bridge.requests().size();
            list.controller.scriptTouched(nullptr);
            const QJsonObject script = nextBody(before);
            EXPECT_EQ(script.value("Type").toString(), sqlType(QString::fromLatin1(c.kind)));
            EXPECT_EQ(script.value("Method").toString(), QStringLiteral("GetScript"));
            EXPECT_EQ(texts(script.value("Parameters").toArray()), QStringList{kConnection} + c.script);
            // The request reaching the bridge does not mean its reply has been handled. The segue
            // marks that point, so the script text is compared only after one has appeared or the
            // wait has run out.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !list.grid.segues.isEmpty(); }, kWait));
            EXPECT_EQ(list.controller.extraData.toString(),
                      QStringLiteral("-- script of %1").arg(QString::fromLatin1(c.kind)));
        }
        // The help command and bit 25 are set separately in the screen definition, so each is
        // compared with the case: a button without a command, or a command without a button,
        // fails.
        EXPECT_EQ(list.screen->helpCommand.isEmpty(), c.help.isEmpty());
        EXPECT_EQ(list.screen->buttonBits.getBit(25), !c.help.isEmpty());
        if (!c.help.isEmpty()) {
            // Script may have left a segue on the grid. Without clearing it, the wait after the
            // Help press would end at once and prove nothing.
            list.grid.segues.clear();
            // Remembered because Help moves on to a screen of its own. Once it has done so, the
            // list's child screen must still be the one that a tap on a row opens.
            const QString child = list.screen->childscreen;
            const qsizetype before = bridge.requests().size();
            list.controller.helpTouched(nullptr);
            const QJsonObject help = nextBody(before);
            EXPECT_EQ(help.value("Method").toString(), QStringLiteral("Execute"));
            // The help command is sent as finished text with the row values already filled in, so
            // it is one parameter, not several. All the cases with Help lie below a database,
            // which makes D the last value for each of them.
            EXPECT_EQ(texts(help.value("Parameters").toArray()),
                      (QStringList{kConnection, c.help, "N", c.link ? D : QString()}));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !list.grid.segues.isEmpty(); }, kWait));
            EXPECT_EQ(list.screen->childscreen, child);
        }
    }

    // Every id of the module: 13 menus, 51 lists, the designer and the studio's two screens.
    const QStringList ids = SqlServerScreenFactory::screenIds();
    // The total is 13 + 51 + 3. Adding a screen changes it, and also the menu count or the covered
    // count if the screen is a menu or a list.
    EXPECT_EQ(ids.size(), 67);
    int menus = 0;
    // Sorts the ids by what their screens say of themselves. The designer and the two studio
    // screens match neither branch, as they are not menus and have controllers of their own; the
    // last test looks at them.
    for (const QString& id : ids) {
        const ScreenDataPtr screen = SqlServerScreenFactory::GetScreen(id, nullptr);
        if (screen->contentismenu) {
            ++menus;
            EXPECT_EQ(buttonsOf(*screen), (std::vector<quint32>{5, 12})) << id.toStdString();
            EXPECT_EQ(screen->dataController, QStringLiteral("MetroDataController"));
        } else if (screen->dataController == QLatin1String("SqlServerBridgeDataController")) {
            // Catches a list that the factory knows but the case table does not. Together with the
            // count of covered ids below, this keeps the table and the factory in step.
            EXPECT_TRUE(covered.contains(id)) << id.toStdString();
        }
    }
    EXPECT_EQ(menus, 13);
    EXPECT_EQ(covered.size(), 51);
}

// Checks the menu definitions alone. The screens are made without an opener and nothing is sent,
// since titles and tiles are fixed by the id.
TEST_F(SqlServerScreenTableTest, menusListTheirTilesInOrderWithTheirTitles) {
    struct Case {
        const char* id;
        const char* title;
        QStringList tiles;
    };
    // Tiles are compared as whole lists, so a tile that is moved, renamed, added or dropped fails.
    // Titles repeat between menus, "Objects" and "Security" among them, and only the id tells such
    // menus apart. The table has one entry for each of the 13 menus counted in the first test.
    const std::vector<Case> cases{
        {"SCREEN_SQLSERVER_HOME",
         "Objects",
         {"Databases", "Security", "Server Objects", "Management", "Agent"}},
        {"SCREEN_SQLSERVER_DATABASE_HOME",
         "Objects",
         {"Tables", "Views", "Synonyms", "Programmability", "Security"}},
        {"SCREEN_SQLSERVER_TABLE_HOME_ID",
         "Objects",
         {"Columns", "Keys", "Constraints", "Triggers", "Indexes", "Statistics", "Browse"}},
        {"SCREEN_SQLSERVER_VIEW_HOME_ID", "Objects", {"Columns", "Triggers", "Indexes", "Statistics"}},
        {"SCREEN_SQLSERVER_DATABASE_PROGRAMMABILITY",
         "Programmability",
         {"Stored Procedures", "Functions", "Triggers", "Assemblies", "Types", "Rules", "Defaults"}},
        {"SCREEN_SQLSERVER_PROG_FUNCTION_ID", "Functions", {"Aggregate", "Table Valued", "Scalar"}},
        {"SCREEN_SQLSERVER_PROG_TYPE_ID", "Types", {"Data Types", "Table Types", "Types", "Xml Schema"}},
        {"SCREEN_SQLSERVER_DATABASE_SECURITY",
         "Security",
         {"Users", "Roles", "Schemas", "Asymmetric Keys", "Symmetric Keys", "Audit Specification"}},
        {"SCREEN_SQLSERVER_DB_SECURITY_ROLE_ID", "Roles", {"Application", "Database"}},
        {"SCREEN_SQLSERVER_SECURITY",
         "Security",
         {"Logins", "Server Roles", "Credentials", "Audits", "Audit Specification"}},
        {"SCREEN_SQLSERVER_SERVER_OBJECTS", "Server Objects", {"Backup Devices"}},
        {"SCREEN_SQLSERVER_MANAGEMENT", "Management", {"Logs"}},
        {"SCREEN_SQLSERVER_AGENT", "Agent", {"Jobs", "Job Activity", "Alerts", "Operators", "Logs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const ScreenDataPtr screen = SqlServerScreenFactory::GetScreen(QString::fromLatin1(c.id), nullptr);
        EXPECT_TRUE(screen->contentismenu);
        EXPECT_EQ(screen->title, QString::fromLatin1(c.title));
        EXPECT_EQ(tileTitles(screen), c.tiles);
    }
}

// Covers the ids that are neither menu nor list, and an id that this module does not have. The
// opener is built by hand from a screen definition, as no rows are needed here.
TEST_F(SqlServerScreenTableTest, theDesignerAndStudioScreensAndAnUnknownId) {
    auto opener = std::make_shared<Parent>();
    const ScreenDataPtr tables =
        SqlServerScreenFactory::GetScreen(QStringLiteral("SCREEN_SQLSERVER_DATABASE_TABLE"), nullptr);
    // Sets a known segue on the opener's screen. The studio screens and the unknown one are
    // expected to show the same "Menus2", which proves that they take it from the screen they were
    // opened from.
    tables->toSegue = QStringLiteral("Menus2");
    opener->screen = tables;

    const auto designer = std::dynamic_pointer_cast<SqlServerBridgeScreenData>(
        SqlServerScreenFactory::GetScreen(QStringLiteral("SCREEN_SQLSERVER_TABLE_ADD_EDIT_ID"), opener));
    // Must stop the test on failure, because the cast gives null for any other screen type and the
    // lines below read through the pointer.
    ASSERT_NE(designer, nullptr);
    EXPECT_EQ(designer->title, QStringLiteral("Table"));
    EXPECT_EQ(designer->dataController, QStringLiteral("TableAddEditDataController"));
    EXPECT_EQ(designer->detailViewController, QStringLiteral("TableColumnDetailViewController"));
    // The designer has the same type and method as the table columns list, but its own controller.
    // Only the definition is checked here; no call is sent.
    EXPECT_EQ(designer->brigeType, sqlType(QStringLiteral("Table")));
    EXPECT_EQ(designer->bridgeMethod, QStringLiteral("GetColumns"));
    EXPECT_EQ(designer->determinBridgeParameters, QStringLiteral("tableParameters"));
    // Written out in full, not built with listSet, because the designer lacks several of the
    // buttons that every list has.
    EXPECT_EQ(buttonsOf(*designer), (std::vector<quint32>{1, 2, 3, 8, 12, 40}));

    // Both studio ids must agree on all these fields, so they share one loop.
    for (const char* id : {"SCREEN_QUERY_DATABASE", "SCREEN_QUERY_STUDIO"}) {
        SCOPED_TRACE(id);
        const ScreenDataPtr studio = SqlServerScreenFactory::GetScreen(QString::fromLatin1(id), opener);
        EXPECT_EQ(studio->title, QStringLiteral("Query"));
        EXPECT_EQ(studio->application, QStringLiteral("APP_SQLSERVER"));
        EXPECT_EQ(studio->dataController, QStringLiteral("SqlServerQueryDataController"));
        EXPECT_EQ(studio->childscreen, QStringLiteral("SCREEN_QUERY_RESULT"));
        EXPECT_EQ(studio->toSegue, QStringLiteral("Menus2"));
    }
    // Kept out of the loop because this button set is expected of SCREEN_QUERY_STUDIO only.
    EXPECT_EQ(buttonsOf(*SqlServerScreenFactory::GetScreen(QStringLiteral("SCREEN_QUERY_STUDIO"), opener)),
              (std::vector<quint32>{9, 12, 31, 32}));

    // An id from another module still yields a screen object, not null. It should be a bare
    // definition that carries the id asked for, the opener's segue and this module's application.
    const auto unknown = std::dynamic_pointer_cast<BridgeScreenData>(
        SqlServerScreenFactory::GetScreen(QStringLiteral("SCREEN_MYSQL_DATABASES"), opener));
    ASSERT_NE(unknown, nullptr);
    expectBareScreenDefinition(*unknown, QStringLiteral("SCREEN_MYSQL_DATABASES"), QStringLiteral("Menus2"),
                               QStringLiteral("APP_SQLSERVER"));
}

// The key field is what Help reads and what keeps a row selected across a reload; an archive screen
// without one loses the selection on refresh.
TEST_F(SqlServerScreenTableTest, everyListNamesItsKeyField) {
    // Spelling and case count, since the names are compared exactly: the backup device list has
    // the key "BackUpDevice", while its server type is "BackupDevice". A few keys, such as "Alert"
    // and "Operator", are not among the fixture's kColumns. If such a list gains Script or Help,
    // its column has to be added there for the value to show up in a request.
    const std::map<QString, QString> keys{
        {"SCREEN_SQLSERVER_DATABASES", "Database"},
        {"SCREEN_SQLSERVER_DATABASE_TABLE", "Table"},
        {"SCREEN_SQLSERVER_TABLE_COLUMN_ID", "Name"},
        {"SCREEN_SQLSERVER_TABLE_BROWSE_ID", ""},
        {"SCREEN_SQLSERVER_TABLE_KEY_ID", "Key"},
        {"SCREEN_SQLSERVER_TABLE_CONSTRAINT_ID", "Constraint"},
        {"SCREEN_SQLSERVER_TABLE_TRIIGER_ID", "Trigger"},
        {"SCREEN_SQLSERVER_TABLE_INDEX_ID", "Name"},
        {"SCREEN_SQLSERVER_TABLE_STATISTIC_ID", "Statistic"},
        {"SCREEN_SQLSERVER_DATABASE_VIEW", "View"},
        {"SCREEN_SQLSERVER_VIEW_COLUMN_ID", "Name"},
        {"SCREEN_SQLSERVER_VIEW_TRIGGER_ID", "Trigger"},
        {"SCREEN_SQLSERVER_VIEW_INDEX_ID", "Name"},
        {"SCREEN_SQLSERVER_VIEW_STATISTIC_ID", "Statistic"},
        {"SCREEN_SQLSERVER_DATABASE_SYNONYM", "Synonym"},
        {"SCREEN_SQLSERVER_PROG_STOREDPROCEDURE_ID", "StoredProcedure"},
        {"SCREEN_SQLSERVER_STOREDPROCEDURE_PARAMETER_ID", "Name"},
        {"SCREEN_SQLSERVER_FUNCTION_AGGREGATE_ID", "Function"},
        {"SCREEN_SQLSERVER_FUNCTION_AGGREGATE_PARAMETERS_ID", "Name"},
        {"SCREEN_SQLSERVER_FUNCTION_SCALAR_ID", "Function"},
        {"SCREEN_SQLSERVER_FUNCTION_TABLE_ID", "Function"},
        {"SCREEN_SQLSERVER_FUNCTION_PARAMETERS_ID", "Name"},
        {"SCREEN_SQLSERVER_PROG_DATABASE_TRIGGER_ID", "Trigger"},
        {"SCREEN_SQLSERVER_PROG_ASSEMBLY_ID", "Assembly"},
        {"SCREEN_SQLSERVER_TYPE_USERDEFINED_DATATYPE_ID", "Type"},
        {"SCREEN_SQLSERVER_TYPE_USERDEFINED_TABLETYPE_ID", "Type"},
        {"SCREEN_SQLSERVER_TYPE_USERDEFINED_TYPE_ID", "Type"},
        {"SCREEN_SQLSERVER_TYPE_XMLSCHEMA_ID", "XmlSchema"},
        {"SCREEN_SQLSERVER_PROG_RULE_ID", "Rule"},
        {"SCREEN_SQLSERVER_PROG_DEFAULT_ID", "Default"},
        {"SCREEN_SQLSERVER_DB_SECURITY_USER_ID", "Name"},
        {"SCREEN_SQLSERVER_DB_SECURITY_ROLE_APPLICATION_ID", "Name"},
        {"SCREEN_SQLSERVER_DB_SECURITY_ROLE_DATABASE_ID", "Name"},
        {"SCREEN_SQLSERVER_DB_SECURITY_SCHEMA_ID", "Name"},
        {"SCREEN_SQLSERVER_DB_SECURITY_ASYMMETRICKEY_ID", "Name"},
        {"SCREEN_SQLSERVER_DB_SECURITY_SYMMETRICKEYID", "Name"},
        {"SCREEN_SQLSERVER_DB_SECURITY_DATABSE_AUDIT_SPECIFICATION_ID", "Name"},
        {"SCREEN_SQLSERVER_SECURITY_LOGIN_ID", "Login"},
        {"SCREEN_SQLSERVER_SECURITY_SERVER_ROLE_ID", "ServerRole"},
        {"SCREEN_SQLSERVER_SECURITY_CREDENTIAL_ID", "Credential"},
        {"SCREEN_SQLSERVER_SECURITY_AUDIT_ID", "Audit"},
        {"SCREEN_SQLSERVER_SECURITY_SERVER_AUDIT_SPECIFICATION_ID", "Name"},
        {"SCREEN_SQLSERVER_BACKUP_DEVICE_ID", "BackUpDevice"},
        {"SCREEN_SQLSERVER_LOG_ID", "ArchiveNo"},
        {"SCREEN_SQLSERVER_LOG_ARCHIVE_ID", ""},
        {"SCREEN_SQLSERVER_AGENT_JOB_ID", "Job"},
        {"SCREEN_SQLSERVER_AGENT_JOB__ACTIVITY_ID", "Name"},
        {"SCREEN_SQLSERVER_AGENT_ALERT_ID", "Alert"},
        {"SCREEN_SQLSERVER_AGENT_OPERATOR_ID", "Operator"},
        {"SCREEN_SQLSERVER_AGENT_LOG_ID", "ArchiveNo"},
        {"SCREEN_SQLSERVER_AGENT_LOG_ARCHIVE_ID", "ArchiveNo"},
    };
    for (const auto& [id, key] : keys) {
        SCOPED_TRACE(id.toStdString());
        const auto screen =
            std::dynamic_pointer_cast<BridgeScreenData>(SqlServerScreenFactory::GetScreen(id, nullptr));
        // Stops at the first id whose screen is not a bridge screen, as the next line reads
        // through the pointer.
        ASSERT_NE(screen, nullptr);
        // An empty key in the map stands for a screen with no key field. It has to become an empty
        // list, because a list holding one empty string has size 1 and would not compare equal.
        EXPECT_EQ(screen->keyFields, key.isEmpty() ? QStringList() : QStringList{key});
    }
    // A map drops repeated ids silently, so an id entered twice in place of another would go
    // unnoticed without this count. It is the same 51 as the lists covered by the first test, and
    // a new list has to be entered in both tables.
    EXPECT_EQ(keys.size(), 51U);
}

} // namespace
