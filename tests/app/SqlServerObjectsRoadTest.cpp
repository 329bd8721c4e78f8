// The SQL Server objects road in the real application against a bridge on loopback, from the home screen
// that lists every module: log on to a saved connection, open a database's tables, run Help and see its
// result grid, Script a table into the studio, then design a one-column table and Script it. Pictures of
// the databases tiles, the tables grid and the designer with its column form are written for review.
#include "DatabaseRoadFixture.h"
#include "forms/designer/TableViewController.h"

namespace {

const QString kObjectsLogonType = QStringLiteral("Quorral.Bridge.Sql.Connection, Quorral.Bridge.Sql");
const QString kObjectsToken = QStringLiteral("sql-connection-9");

QString objectsType(const char* kind) {
    return QStringLiteral("Quorral.Bridge.Sql.%1, Quorral.Bridge.Sql").arg(QString::fromLatin1(kind));
}

QJsonObject objectsRows(const QJsonArray& values) {
    return QJsonObject{{"Success", true}, {"Message", ""}, {"Rows", values}};
}

class SqlServerObjectsRoadTest : public DatabaseRoadFixture {
protected:
    void prepare() override {
        openHomeAfterLogon();
        bridge.addReply(kObjectsLogonType, QStringLiteral("GetToken"), objectsRows({kObjectsToken}));
        bridge.addReply(
            objectsType("Database"), QStringLiteral("GetUserDatabase"),
            FakeBridge::textTableReply({"Database", "Owner"}, {{"Sales", "sa"}, {"Stock", "sa"}}));
        bridge.addReply(
            objectsType("Table"), QStringLiteral("GetUserTables"),
            FakeBridge::textTableReply({"Table", "Schema", "Rows"}, {{"Orders", "dbo", "12"}}, "T", 20));
        bridge.addReply(objectsType("Script"), QStringLiteral("Execute"),
                        FakeBridge::textTableReply({"Name", "Owner", "Type"},
                                                   {{"Orders", "dbo", "user table"}}, "T", 20));
        bridge.addReply(objectsType("Table"), QStringLiteral("GetScript"),
                        objectsRows({QStringLiteral("CREATE TABLE [dbo].[Orders] ([Id] int)")}));
        bridge.addReply(objectsType("Table"), QStringLiteral("GetColumns"),
                        FakeBridge::textTableReply({"Name", "Type", "Length", "Precision", "Scale",
                                                    "IsNullable", "IsPrimaryKey", "IsIdentity", "Default"},
                                                   {}, "T", 20),
                        QStringLiteral("BridgeMatrix"));
        bridge.addReply(objectsType("Schema"), QStringLiteral("GetSecuritySchemas"),
                        FakeBridge::textTableReply({"Name"}, {{"audit"}, {"dbo"}, {"sales"}}));
        bridge.addReply(objectsType("Table"), QStringLiteral("GetSqlDataTypes"),
                        objectsRows({"int", "nvarchar"}));
        bridge.addReply(objectsType("Table"), QStringLiteral("CreateTable"),
                        objectsRows({QStringLiteral("CREATE TABLE [dbo].[Items] ([Id] int NOT NULL)")}));
        saveLoopbackBridge();
        ServerPtr connection = Server::Add();
        connection->setType(2);
        connection->setName(QStringLiteral("Sales Server"));
        connection->setServer(QStringLiteral("db01"));
        connection->setUser(QStringLiteral("sa"));
        connection->setPassword(CryptoHelper::encrypt(QStringLiteral("Pa55word")));
        ASSERT_TRUE(connection->Save());
    }

    void shoot(const QString& name) { DatabaseRoadFixture::shoot(QStringLiteral("sqlserver"), name); }
};

TEST_P(SqlServerObjectsRoadTest, logsOnOpensTablesRunsHelpScriptsATableAndDesignsOne) {
    ASSERT_TRUE(waitForTitle(QStringLiteral("Bridges"))) << topTitle().toStdString();
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Home"))) << topTitle().toStdString();
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Sql Server")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Sales Server")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_HOME"))) << topScreenId().toStdString();
    EXPECT_EQ(BridgeCaller::AppToken(), kObjectsToken);

    // The databases as tiles.
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Databases")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_DATABASES")));
    ASSERT_NE(waitSaying(QStringLiteral("Stock"), QAccessible::ListItem), nullptr);
    shoot(QStringLiteral("databases"));

    // The tables of Sales.
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Sales")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_DATABASE_HOME")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Tables")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_DATABASE_TABLE")));
    ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("Orders")));
    EXPECT_EQ(lastParameters(QStringLiteral("GetUserTables")), (QJsonArray{kObjectsToken, "Sales"}));
    shoot(QStringLiteral("tables"));

    // Help shows the procedure's result grid.
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Help")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_QUERY_RESULT"))) << topScreenId().toStdString();
    EXPECT_EQ(lastParameters(QStringLiteral("Execute")),
              (QJsonArray{kObjectsToken, "sp_help [dbo.Orders]", "N", "Sales"}));
    ASSERT_NE(waitSaying(QStringLiteral("user table"), QAccessible::ListItem), nullptr);
    ASSERT_NO_FATAL_FAILURE(back());

    // Script opens the table's script in the studio.
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_DATABASE_TABLE")));
    ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("Orders")));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Script")));
    ASSERT_NE(waitForStudio(), nullptr);
    EXPECT_EQ(lastParameters(QStringLiteral("GetScript")),
              (QJsonArray{kObjectsToken, "Tables", "PLACEHOLDER_PARAM", "Orders", "dbo", "Sales"}));
    ASSERT_NO_FATAL_FAILURE(back());

    // A new table: the schema chooser starts on dbo; one column through the column form.
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_DATABASE_TABLE")));
    ASSERT_NO_FATAL_FAILURE(tablesAction(QStringLiteral("Add")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_TABLE_ADD_EDIT_ID")))
        << topScreenId().toStdString();
    ASSERT_TRUE(waitForTitle(QStringLiteral("Add Table"))) << topTitle().toStdString();
    // The chooser names itself "Schema"; on this platform a screen reader reads its choice as its name.
    auto* designer = qobject_cast<TableViewController*>(top());
    ASSERT_NE(designer, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return designer->schemaPicker() != nullptr; }, kWait));
    EXPECT_EQ(designer->schemaPicker()->accessibleName(), QStringLiteral("Schema"));
    EXPECT_EQ(designer->schemaPicker()->currentText(), QStringLiteral("dbo"));
    EXPECT_NE(AccessibleTree::find(window.get(), QStringLiteral("dbo"), QAccessible::ComboBox), nullptr);
    QAccessibleInterface* name = waitFor(QStringLiteral("Table"), QAccessible::EditableText);
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(AccessibleTree::typeInto(name, QStringLiteral("Items")));

    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Add")));
    QAccessibleInterface* column = waitFor(QStringLiteral("Name"), QAccessible::EditableText);
    ASSERT_NE(column, nullptr)
        << AccessibleTree::names(window.get(), QAccessible::EditableText).join(", ").toStdString();
    ASSERT_TRUE(AccessibleTree::typeInto(column, QStringLiteral("Id")));
    ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("Type")));
    ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("int")));
    // The choice list closes a moment after the pick.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !AccessibleTree::findSaying(window.get(), QStringLiteral("nvarchar"),
                                               QAccessible::ListItem);
        },
        kWait));
    ASSERT_NE(waitSaying(QStringLiteral("Primary Key"), QAccessible::ListItem), nullptr);
    shoot(QStringLiteral("designer"));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Save"), QAccessible::Button));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_TABLE_ADD_EDIT_ID")));
    ASSERT_NE(waitSaying(QStringLiteral("Id"), QAccessible::ListItem), nullptr);
    EXPECT_TRUE(alerts.shown().isEmpty()) << alerts.shown().first().message.toStdString();
    EXPECT_EQ(count(QStringLiteral("GetSqlDataTypes")), 1);

    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Script")));
    ASSERT_NE(waitForStudio(), nullptr);
    const QJsonArray create = lastParameters(QStringLiteral("CreateTable"));
    ASSERT_EQ(create.size(), 6);
    EXPECT_EQ(create[1].toString(), QStringLiteral("Items"));
    EXPECT_EQ(create[2].toString(), QStringLiteral("dbo"));
    EXPECT_EQ(create[3].toString(), QStringLiteral("Sales"));
    EXPECT_EQ(create[4].toObject().value("Rows").toArray().size(), 1)
        << QJsonDocument(create[4].toObject()).toJson(QJsonDocument::Compact).toStdString();
    EXPECT_EQ(create[5].toString(), QStringLiteral("S"));
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, SqlServerObjectsRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
