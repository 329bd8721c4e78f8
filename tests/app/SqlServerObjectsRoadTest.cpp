// The SQL Server objects road in the real application against a bridge on loopback, from the home screen
// that lists every module: log on to a saved connection, open a database's tables, run Help and see its
// result grid, Script a table into the studio, then design a one-column table and Script it; edit an
// existing table's column found through the search and Script the change; and the designer's Script
// refused without a table name, columns or a schema. Pictures of the databases tiles, the tables grid, the
// Help result grid, Add Table, Edit Table's grid and the designer with its column form are written for
// review.
#include "DatabaseRoadFixture.h"
#include "KeyboardWalk.h"
#include "forms/designer/TableViewController.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewTag.h"
#include "shell/popover/TrevanePopoverController.h"

#include <QPointer>

namespace {

const QString kObjectsLogonType = QStringLiteral("Quorral.Bridge.Sql.Connection, Quorral.Bridge.Sql");
const QString kObjectsToken = QStringLiteral("sql-connection-9");
const QStringList kColumnCells{"Name",       "Type",         "Length",     "Precision", "Scale",
                               "IsNullable", "IsPrimaryKey", "IsIdentity", "Default"};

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
                        FakeBridge::textTableReply(kColumnCells, {}, "T", 20),
                        QStringLiteral("BridgeMatrix"));
        // The existing table's columns; an add asks with two empty names and gets none.
        bridge.addReply(
            objectsType("Table"), QStringLiteral("GetColumns"), QJsonArray{"Orders", "dbo", "Sales"},
            FakeBridge::textTableReply(kColumnCells,
                                       {{"OrderNo", "int", "4", "10", "0", "No", "Yes", "Yes", ""},
                                        {"Note", "nvarchar", "50", "0", "0", "Yes", "No", "No", ""}},
                                       "T", 20));
        bridge.addReply(objectsType("Schema"), QStringLiteral("GetSecuritySchemas"),
                        FakeBridge::textTableReply({"Name"}, {{"audit"}, {"dbo"}, {"sales"}}));
        bridge.addReply(objectsType("Table"), QStringLiteral("GetSqlDataTypes"),
                        objectsRows({"int", "nvarchar"}));
        bridge.addReply(objectsType("Table"), QStringLiteral("CreateTable"),
                        objectsRows({QStringLiteral("CREATE TABLE [dbo].[Items] ([Id] int NOT NULL)")}));
        bridge.addReply(
            objectsType("Table"), QStringLiteral("AlterTable"),
            objectsRows({QStringLiteral("ALTER TABLE [dbo].[Orders] ALTER COLUMN [Note] nvarchar(80)")}));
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

    // From the bridges list to the tables of Sales, with Orders selected; the tiles' picture on the way
    // when asked.
    void openSalesTables(bool shootTiles) {
        ASSERT_TRUE(waitForTitle(QStringLiteral("Bridges"))) << topTitle().toStdString();
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("127.0.0.1")));
        ASSERT_TRUE(waitForTitle(QStringLiteral("Home"))) << topTitle().toStdString();
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Sql Server")));
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Sales Server")));
        ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_HOME"))) << topScreenId().toStdString();
        EXPECT_EQ(BridgeCaller::AppToken(), kObjectsToken);
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Databases")));
        ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_DATABASES")));
        ASSERT_NE(waitSaying(QStringLiteral("Stock"), QAccessible::ListItem), nullptr);
        if (shootTiles)
            shoot(QStringLiteral("databases"));
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Sales")));
        ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_DATABASE_HOME")));
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Tables")));
        ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_DATABASE_TABLE")));
        ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("Orders")));
    }

    // The bars take presses again once nothing runs: the list's buttons are usable.
    void expectBarsEnabled(const QString& button) {
        NavigationController* navigation = window->navigationController();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return navigation->toolbar()->isEnabled() && navigation->navigationBar()->isEnabled(); },
            kWait));
        QAccessibleInterface* control = waitFor(button, QAccessible::Button);
        ASSERT_NE(control, nullptr)
            << AccessibleTree::names(window.get(), QAccessible::Button).join(", ").toStdString();
        EXPECT_FALSE(control->state().disabled) << button.toStdString();
    }

    // From the studio, back through the designer to the tables list.
    void backFromStudioToTables() {
        ASSERT_NO_FATAL_FAILURE(back());
        ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_TABLE_ADD_EDIT_ID")))
            << topScreenId().toStdString();
        ASSERT_NO_FATAL_FAILURE(back());
        ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_DATABASE_TABLE")))
            << topScreenId().toStdString();
    }

    // The designer's Add, then the column form filled with the name and the type picked from its list.
    void fillNewColumn(const QString& name, const QString& type) {
        ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Add")));
        QAccessibleInterface* column = waitFor(QStringLiteral("Name"), QAccessible::EditableText);
        ASSERT_NE(column, nullptr)
            << AccessibleTree::names(window.get(), QAccessible::EditableText).join(", ").toStdString();
        ASSERT_TRUE(AccessibleTree::typeInto(column, name));
        ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("Type")));
        ASSERT_NO_FATAL_FAILURE(select(type));
        // The choice list closes a moment after the pick.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !AccessibleTree::findSaying(window.get(), QStringLiteral("nvarchar"),
                                                   QAccessible::ListItem);
            },
            kWait));
    }

    // The grid on top starts its first column's title and cells clear of the window's edge.
    void expectFirstColumnInset() {
        auto* grid = qobject_cast<CollectionViewController*>(top());
        ASSERT_TRUE(grid && grid->collectionView());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return grid->collectionView()->cellForItem(0) != nullptr; }, kWait));
        for (QWidget* line : {static_cast<QWidget*>(grid->collectionView()->headerView()),
                              static_cast<QWidget*>(grid->collectionView()->cellForItem(0))}) {
            ASSERT_NE(line, nullptr);
            auto* first = viewWithTag(line, 101);
            ASSERT_NE(first, nullptr);
            EXPECT_GE(first->mapTo(window.get(), QPoint()).x(), 10);
        }
    }

    // The window turned to the other idiom's width and back: each time the screen takes that width's
    // layout, as the check says, and its picture is written for review.
    void acrossResizes(const QString& name, const std::function<bool(bool wide)>& laidOut) {
        const QSize other(tablet() ? kPhone.width() : kTablet.width(), GetParam().height());
        for (const QSize size : {other, GetParam()}) {
            window->resize(size);
            const bool wide = size.width() >= 768;
            EXPECT_TRUE(QTest::qWaitFor([&] { return laidOut(wide); }, kWait))
                << name.toStdString() << " at " << size.width();
            EXPECT_TRUE(waitUntilNothingFades(window.get(), kWait));
            writeCheckedReviewPicture(
                window.get(),
                QStringLiteral("sqlserver-%1-%2-at-%3.png").arg(name, idiom()).arg(size.width()));
        }
    }

    // The blank a column grid keeps before its first column; -1 while it shows none.
    int leadInset() const {
        auto* grid = qobject_cast<CollectionViewController*>(top());
        const QWidget* lead = grid && grid->collectionView()
                                  ? viewWithTag(grid->collectionView()->headerView(), 10002)
                                  : nullptr;
        return lead && lead->isVisible() ? lead->width() : -1;
    }

    // The designer's Script refused with that information alert; nothing went to the server.
    void expectScriptRefused(const QString& message) {
        alerts.clear();
        const int sent = requestsOf(QStringLiteral("CreateTable"));
        ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Script")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() > 0; }, kWait));
        EXPECT_EQ(alerts.shown().first().message, message);
        EXPECT_EQ(alerts.count(), 1);
        EXPECT_EQ(requestsOf(QStringLiteral("CreateTable")), sent);
        EXPECT_EQ(topScreenId(), QStringLiteral("SCREEN_SQLSERVER_TABLE_ADD_EDIT_ID"));
    }
};

TEST_P(SqlServerObjectsRoadTest, logsOnOpensTablesRunsHelpScriptsATableAndDesignsOne) {
    ASSERT_NO_FATAL_FAILURE(openSalesTables(true));
    EXPECT_EQ(lastParameters(QStringLiteral("GetUserTables")), (QJsonArray{kObjectsToken, "Sales"}));
    shoot(QStringLiteral("tables"));
    // The tables list's bar follows the width: a tablet's Add, Edit and Delete, a phone's one menu.
    acrossResizes(QStringLiteral("tables-resized"), [&](bool wide) {
        const bool separate = AccessibleTree::find(window.get(), QStringLiteral("Edit"), QAccessible::Button);
        const bool menu =
            AccessibleTree::find(window.get(), QStringLiteral("Add, Edit or Delete"), QAccessible::Button);
        return separate == wide && menu == !wide;
    });

    // Help shows the procedure's result grid.
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Help")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_QUERY_RESULT"))) << topScreenId().toStdString();
    EXPECT_EQ(lastParameters(QStringLiteral("Execute")),
              (QJsonArray{kObjectsToken, "sp_help [dbo.Orders]", "N", "Sales"}));
    ASSERT_NE(waitSaying(QStringLiteral("user table"), QAccessible::ListItem), nullptr);
    expectFirstColumnInset();
    shoot(QStringLiteral("result"));
    // Its blank before the first column follows the width: a phone's 10, a tablet's 15.
    acrossResizes(QStringLiteral("result-resized"),
                  [&](bool wide) { return leadInset() == (wide ? 15 : 10); });
    ASSERT_NO_FATAL_FAILURE(back());

    // Script opens the table's script in the studio.
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_DATABASE_TABLE")));
    ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("Orders")));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Script")));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return qobject_cast<QueryStudioViewController*>(top()) != nullptr; }, kWait));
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
    // The chooser is whole on screen, a phone's too, and the column grid starts below it.
    const QRect chooser(designer->schemaPicker()->mapTo(window.get(), QPoint()),
                        designer->schemaPicker()->size());
    EXPECT_TRUE(window->rect().contains(chooser)) << chooser.x() << "," << chooser.y();
    ASSERT_NE(designer->collectionView(), nullptr);
    EXPECT_GE(designer->collectionView()->mapTo(window.get(), QPoint()).y(), chooser.bottom());
    shoot(QStringLiteral("add-table"));
    // A window narrowed to a phone's width and widened again keeps the chooser whole above the grid.
    const auto chooserShown = [&] {
        const QRect at(designer->schemaPicker()->mapTo(window.get(), QPoint()),
                       designer->schemaPicker()->size());
        return window->rect().contains(at) &&
               designer->collectionView()->mapTo(window.get(), QPoint()).y() >= at.bottom();
    };
    // The grid's blank before its first column follows the width too: a phone's 10, a tablet's 15.
    for (const QSize size : {QSize(kPhone.width(), GetParam().height()), GetParam()}) {
        window->resize(size);
        EXPECT_TRUE(QTest::qWaitFor(chooserShown, kWait)) << size.width();
        const int inset = size.width() < 768 ? 10 : 15;
        EXPECT_TRUE(QTest::qWaitFor([&] { return leadInset() == inset; }, kWait))
            << size.width() << ": " << leadInset();
    }
    // A screen reader hears the chooser by what it chooses, with the schema as its value.
    QAccessibleInterface* schema = waitFor(QStringLiteral("Schema"), QAccessible::ComboBox);
    ASSERT_NE(schema, nullptr);
    EXPECT_EQ(schema->text(QAccessible::Value), QStringLiteral("dbo"));
    EXPECT_EQ(AccessibleTree::find(window.get(), QStringLiteral("dbo"), QAccessible::ComboBox), nullptr);
    QAccessibleInterface* name = waitFor(QStringLiteral("Table"), QAccessible::EditableText);
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(AccessibleTree::typeInto(name, QStringLiteral("Items")));

    ASSERT_NO_FATAL_FAILURE(fillNewColumn(QStringLiteral("Id"), QStringLiteral("int")));
    ASSERT_NE(waitSaying(QStringLiteral("Primary Key"), QAccessible::ListItem), nullptr);
    if (idiom() == QLatin1String("tablet")) {
        ASSERT_NE(designer->popupController, nullptr);
        EXPECT_EQ(designer->popupController->contentSize(), QSizeF(600, 570));
    }
    shoot(QStringLiteral("designer"));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Save"), QAccessible::Button));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_TABLE_ADD_EDIT_ID")));
    ASSERT_NE(waitSaying(QStringLiteral("Id"), QAccessible::ListItem), nullptr);
    EXPECT_TRUE(alerts.shown().isEmpty()) << alerts.shown().first().message.toStdString();
    EXPECT_EQ(requestsOf(QStringLiteral("GetSqlDataTypes")), 1);
    // The designer itself, which the column form covers on a phone.
    shoot(QStringLiteral("designer-columns"));

    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Script")));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return qobject_cast<QueryStudioViewController*>(top()) != nullptr; }, kWait));
    const QJsonArray create = lastParameters(QStringLiteral("CreateTable"));
    ASSERT_EQ(create.size(), 6);
    EXPECT_EQ(create[1].toString(), QStringLiteral("Items"));
    EXPECT_EQ(create[2].toString(), QStringLiteral("dbo"));
    EXPECT_EQ(create[3].toString(), QStringLiteral("Sales"));
    EXPECT_EQ(create[4].toObject().value("Rows").toArray().size(), 1)
        << QJsonDocument(create[4].toObject()).toJson(QJsonDocument::Compact).toStdString();
    EXPECT_EQ(create[5].toString(), QStringLiteral("S"));

    // Back through the designer: the list's bar works again.
    ASSERT_NO_FATAL_FAILURE(backFromStudioToTables());
    expectBarsEnabled(QStringLiteral("Script"));
}

TEST_P(SqlServerObjectsRoadTest, editsATableColumnAndScriptsTheChange) {
    ASSERT_NO_FATAL_FAILURE(openSalesTables(false));
    ASSERT_NO_FATAL_FAILURE(tablesAction(QStringLiteral("Edit")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_TABLE_ADD_EDIT_ID")))
        << topScreenId().toStdString();
    ASSERT_TRUE(waitForTitle(QStringLiteral("Edit Table"))) << topTitle().toStdString();
    ASSERT_NE(waitSaying(QStringLiteral("Note"), QAccessible::ListItem), nullptr);
    EXPECT_EQ(lastParameters(QStringLiteral("GetColumns")),
              (QJsonArray{kObjectsToken, "Orders", "dbo", "Sales"}));

    // The name and the schema are the edited table's, shown and not to be changed; no chooser.
    QAccessibleInterface* name = waitFor(QStringLiteral("Table"), QAccessible::EditableText);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(QAccessible::Value), QStringLiteral("Orders"));
    EXPECT_TRUE(name->state().disabled);
    QAccessibleInterface* schema = waitFor(QStringLiteral("Schema"), QAccessible::EditableText);
    ASSERT_NE(schema, nullptr)
        << AccessibleTree::names(window.get(), QAccessible::EditableText).join(", ").toStdString();
    EXPECT_EQ(schema->text(QAccessible::Value), QStringLiteral("dbo"));
    EXPECT_TRUE(schema->state().disabled);
    // Screen readers hear both as read-only, and text set there as a screen reader sets it is refused: the
    // script below still alters this table in its own schema.
    for (QAccessibleInterface* shown : {name, schema}) {
        EXPECT_TRUE(shown->state().readOnly);
        EXPECT_FALSE(shown->state().editable);
        const QString kept = shown->text(QAccessible::Value);
        ASSERT_NE(shown->editableTextInterface(), nullptr);
        shown->editableTextInterface()->replaceText(0, shown->textInterface()->characterCount(),
                                                    QStringLiteral("Customers"));
        shown->setText(QAccessible::Value, QStringLiteral("Customers"));
        EXPECT_EQ(shown->text(QAccessible::Value), kept);
    }
    auto* designer = qobject_cast<TableViewController*>(top());
    ASSERT_NE(designer, nullptr);
    EXPECT_EQ(designer->schemaPicker(), nullptr);

    expectFirstColumnInset();
    shoot(QStringLiteral("edit-table"));

    // The second column found through the search, widened and renamed through its form: the column
    // selected among those shown is the one changed.
    QAccessibleInterface* search = waitFor(QStringLiteral("Search"), QAccessible::EditableText);
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(AccessibleTree::typeInto(search, QStringLiteral("Note")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return designer->dataController->count() == 1; }, kWait));
    ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("Note")));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Edit")));
    QAccessibleInterface* length = waitFor(QStringLiteral("Length"), QAccessible::EditableText);
    ASSERT_NE(length, nullptr)
        << AccessibleTree::names(window.get(), QAccessible::EditableText).join(", ").toStdString();
    auto* form = qobject_cast<ViewController*>(designer->dataController->lastDetailViewController.data());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->title(), QStringLiteral("Edit Column"));
    EXPECT_EQ(length->text(QAccessible::Value), QStringLiteral("50"));
    ASSERT_TRUE(AccessibleTree::typeInto(length, QStringLiteral("80")));
    QAccessibleInterface* columnName = waitFor(QStringLiteral("Name"), QAccessible::EditableText);
    ASSERT_NE(columnName, nullptr);
    EXPECT_EQ(columnName->text(QAccessible::Value), QStringLiteral("Note"));
    ASSERT_TRUE(AccessibleTree::typeInto(columnName, QStringLiteral("Remark")));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Save"), QAccessible::Button));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_TABLE_ADD_EDIT_ID")));
    EXPECT_TRUE(alerts.shown().isEmpty()) << alerts.shown().first().message.toStdString();
    EXPECT_EQ(requestsOf(QStringLiteral("GetColumns")), 1);
    ASSERT_NE(waitSaying(QStringLiteral("Remark"), QAccessible::ListItem), nullptr);
    search = waitFor(QStringLiteral("Search"), QAccessible::EditableText);
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(AccessibleTree::typeInto(search, QString()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return designer->dataController->count() == 2; }, kWait));
    ASSERT_NE(waitSaying(QStringLiteral("OrderNo"), QAccessible::ListItem), nullptr);
    EXPECT_EQ(AccessibleTree::findSaying(window.get(), QStringLiteral("Note"), QAccessible::ListItem),
              nullptr);

    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Script")));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return qobject_cast<QueryStudioViewController*>(top()) != nullptr; }, kWait));
    EXPECT_EQ(requestsOf(QStringLiteral("CreateTable")), 0);
    const QJsonArray alter = lastParameters(QStringLiteral("AlterTable"));
    ASSERT_EQ(alter.size(), 6);
    EXPECT_EQ(alter[1].toString(), QStringLiteral("Orders"));
    EXPECT_EQ(alter[2].toString(), QStringLiteral("dbo"));
    EXPECT_EQ(alter[3].toString(), QStringLiteral("Sales"));
    const QJsonObject columns = alter[4].toObject();
    const QJsonArray rows = columns.value("Rows").toArray();
    ASSERT_EQ(rows.size(), 2) << QJsonDocument(columns).toJson(QJsonDocument::Compact).toStdString();
    const QByteArray key = QJsonDocument(rows[0].toObject()).toJson(QJsonDocument::Compact);
    EXPECT_TRUE(key.contains("\"OrderNo\"") && !key.contains("80")) << key.toStdString();
    const QByteArray widened = QJsonDocument(rows[1].toObject()).toJson(QJsonDocument::Compact);
    EXPECT_TRUE(widened.contains("80") && widened.contains("\"Remark\"")) << widened.toStdString();
    EXPECT_EQ(alter[5].toString(), QStringLiteral("S"));

    // Back through the designer: the list's bar works again.
    ASSERT_NO_FATAL_FAILURE(backFromStudioToTables());
    expectBarsEnabled(QStringLiteral("Script"));
}

TEST_P(SqlServerObjectsRoadTest, designerScriptSendsNothingWithoutATableNameColumnsOrASchema) {
    // This database has no schema to choose.
    bridge.addReply(objectsType("Schema"), QStringLiteral("GetSecuritySchemas"),
                    FakeBridge::textTableReply({"Name"}, {}));
    ASSERT_NO_FATAL_FAILURE(openSalesTables(false));
    ASSERT_NO_FATAL_FAILURE(tablesAction(QStringLiteral("Add")));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Add Table"))) << topTitle().toStdString();
    auto* designer = qobject_cast<TableViewController*>(top());
    ASSERT_NE(designer, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return designer->schemaPicker() != nullptr; }, kWait));
    EXPECT_EQ(designer->schemaPicker()->count(), 0);

    // The name is checked first: the empty column list is not mentioned.
    ASSERT_NO_FATAL_FAILURE(expectScriptRefused(QStringLiteral("Table name is invalid.")));
    QAccessibleInterface* name = waitFor(QStringLiteral("Table"), QAccessible::EditableText);
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(AccessibleTree::typeInto(name, QStringLiteral("Items")));
    ASSERT_NO_FATAL_FAILURE(expectScriptRefused(QStringLiteral("No Columns defined.")));

    ASSERT_NO_FATAL_FAILURE(fillNewColumn(QStringLiteral("Id"), QStringLiteral("int")));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Save"), QAccessible::Button));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_TABLE_ADD_EDIT_ID")));
    ASSERT_NE(waitSaying(QStringLiteral("Id"), QAccessible::ListItem), nullptr);
    ASSERT_NO_FATAL_FAILURE(expectScriptRefused(QStringLiteral("Schema is invalid.")));
    EXPECT_EQ(requestsOf(QStringLiteral("GetSecuritySchemas")), 1);
}

// Home's tiles and a module's take the current width's insets after a resize either way: a phone's 10
// on both sides, a tablet's 15.
TEST_P(SqlServerObjectsRoadTest, tilesKeepTheirWidthsInsetsAfterAResize) {
    ASSERT_TRUE(waitForTitle(QStringLiteral("Bridges"))) << topTitle().toStdString();
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Home"))) << topTitle().toStdString();
    const auto insetsAre = [&](bool wide) {
        auto* grid = qobject_cast<CollectionViewController*>(top());
        CollectionView* view = grid ? grid->collectionView() : nullptr;
        CollectionViewCell* first = view ? view->cellForItem(0) : nullptr;
        if (!first)
            return false;
        const int inset = wide ? 15 : 10;
        const int right = view->viewport()->width() - first->geometry().right() - 1;
        // A tablet's last tile of the line ends 15 from the edge, give or take the rounding of its width.
        return first->x() == inset && (wide || std::abs(right - inset) <= 1);
    };
    acrossResizes(QStringLiteral("home-resized"), insetsAre);
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Sql Server")));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Sql Server"))) << topTitle().toStdString();
    acrossResizes(QStringLiteral("tiles-resized"), insetsAre);
}

// Script chosen by keys on the tables list opens the studio; the studio's Back, pressed by keys, gives the
// keyboard back to Script, which the user acted on, not to the list's first control.
TEST_P(SqlServerObjectsRoadTest, theStudiosBackGivesTheKeyboardBackToScript) {
    ASSERT_NO_FATAL_FAILURE(openSalesTables(false));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWait));
    expectBarsEnabled(QStringLiteral("Script"));
    QStringList stops;
    ASSERT_TRUE(KeyboardWalk::tabTo(window.get(), QStringLiteral("Script"), QAccessible::Button, &stops))
        << "Tab stopped at " << stops.join(", ").toStdString();
    KeyboardWalk::key(window.get(), Qt::Key_Return);
    QueryStudioViewController* studio = waitForStudio();
    ASSERT_NE(studio, nullptr) << topScreenId().toStdString();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return studio->contentController()->queryText().startsWith(QStringLiteral("CREATE TABLE")); },
        kWait));
    stops.clear();
    ASSERT_TRUE(KeyboardWalk::tabTo(window.get(), QStringLiteral("Back"), QAccessible::Button, &stops))
        << "Tab stopped at " << stops.join(", ").toStdString();
    KeyboardWalk::key(window.get(), Qt::Key_Return);
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_DATABASE_TABLE")))
        << topScreenId().toStdString();
    EXPECT_TRUE(KeyboardWalk::waitUntilOn(QStringLiteral("Script"), QAccessible::Button))
        << "the keyboard is on " << KeyboardWalk::whereTheKeyboardIs().toStdString();
}

// Script chosen by keys, then the window turned to the other width while the studio shows: the tables'
// bar is made again for that width, and the studio's Back still gives the keyboard to Script. Where the
// narrow bar keeps Script behind its overflow button, the keyboard goes to the row Script was for, where
// the user left the list; never to the list's Search.
TEST_P(SqlServerObjectsRoadTest, theStudiosBackAfterAResizeGivesTheKeyboardBackToScript) {
    ASSERT_NO_FATAL_FAILURE(openSalesTables(false));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWait));
    expectBarsEnabled(QStringLiteral("Script"));
    QStringList stops;
    ASSERT_TRUE(KeyboardWalk::tabTo(window.get(), QStringLiteral("Script"), QAccessible::Button, &stops))
        << "Tab stopped at " << stops.join(", ").toStdString();
    const QPointer<QWidget> scriptAtFirst = QApplication::focusWidget();
    KeyboardWalk::key(window.get(), Qt::Key_Return);
    QueryStudioViewController* studio = waitForStudio();
    ASSERT_NE(studio, nullptr) << topScreenId().toStdString();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return studio->contentController()->queryText().startsWith(QStringLiteral("CREATE TABLE")); },
        kWait));

    const QSize other(tablet() ? kPhone.width() : kTablet.width(), GetParam().height());
    window->resize(other);
    // The list's bar below the studio is made anew: the Script the user pressed is gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scriptAtFirst.isNull(); }, kWait));
    ASSERT_TRUE(waitUntilNothingFades(window.get(), kWait));

    stops.clear();
    ASSERT_TRUE(KeyboardWalk::tabTo(window.get(), QStringLiteral("Back"), QAccessible::Button, &stops))
        << "Tab stopped at " << stops.join(", ").toStdString();
    KeyboardWalk::key(window.get(), Qt::Key_Return);
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_DATABASE_TABLE")))
        << topScreenId().toStdString();
    ASSERT_TRUE(waitUntilNothingFades(window.get(), kWait));
    QAccessibleInterface* script =
        AccessibleTree::find(window.get(), QStringLiteral("Script"), QAccessible::Button);
    if (script) {
        EXPECT_TRUE(KeyboardWalk::waitUntilOn(QStringLiteral("Script"), QAccessible::Button))
            << "the keyboard is on " << KeyboardWalk::whereTheKeyboardIs().toStdString();
        EXPECT_TRUE(KeyboardWalk::heardOn(window.get(), KeyboardWalk::focused()))
            << KeyboardWalk::heardFocused(window.get()).toStdString();
    } else {
        EXPECT_TRUE(
            QTest::qWaitFor([] { return KeyboardWalk::rowSaid().contains(QStringLiteral("Orders")); }, kWait))
            << "the keyboard is on " << KeyboardWalk::whereTheKeyboardIs().toStdString();
    }
    EXPECT_NE(KeyboardWalk::focusedName(), QStringLiteral("Search"));
    writeCheckedReviewPicture(
        window.get(),
        QStringLiteral("sqlserver-back-after-resize-%1-at-%2.png").arg(idiom()).arg(other.width()));
}

// The tables list by keys: one Tab stop, the arrows walk the tables with the reader on each row, Tab
// leaves for the toolbar in one step; Return opens the table the keyboard is on, and Back by keys brings
// the keyboard back to that row.
TEST_P(SqlServerObjectsRoadTest, theTablesAreOneStopWalkedByTheArrowsAndBackComesToTheRowOpened) {
    bridge.addReply(objectsType("Table"), QStringLiteral("GetUserTables"),
                    FakeBridge::textTableReply(
                        {"Table", "Schema", "Rows"},
                        {{"Customers", "dbo", "4"}, {"Orders", "dbo", "12"}, {"Products", "dbo", "7"}}, "T",
                        20));
    ASSERT_NO_FATAL_FAILURE(openSalesTables(false));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWait));
    expectBarsEnabled(QStringLiteral("Script"));
    const auto onRow = [](const QString& table) {
        return QTest::qWaitFor(
            [&] {
                QAccessibleInterface* now = KeyboardWalk::focused();
                return now && now->role() == QAccessible::ListItem &&
                       now->text(QAccessible::Name).contains(table) &&
                       qobject_cast<CollectionViewCell*>(QApplication::focusWidget());
            },
            kWait);
    };
    QStringList stops;
    ASSERT_TRUE(KeyboardWalk::tabIntoList(window.get(), &stops)) << stops.join(", ").toStdString();
    stops.clear();
    ASSERT_TRUE(KeyboardWalk::arrowTo(window.get(), QStringLiteral("Customers"), &stops))
        << stops.join(", ").toStdString();
    ASSERT_TRUE(onRow(QStringLiteral("Customers"))) << KeyboardWalk::whereTheKeyboardIs().toStdString();

    // From the first row, one Tab to the toolbar; Shift+Tab back to the row.
    KeyboardWalk::key(window.get(), Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && window->navigationController()->toolbar()->isAncestorOf(focus))
        << KeyboardWalk::whereTheKeyboardIs().toStdString();
    KeyboardWalk::key(window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(onRow(QStringLiteral("Customers"))) << KeyboardWalk::whereTheKeyboardIs().toStdString();

    KeyboardWalk::key(window.get(), Qt::Key_Down);
    ASSERT_TRUE(onRow(QStringLiteral("Orders"))) << KeyboardWalk::whereTheKeyboardIs().toStdString();
    KeyboardWalk::key(window.get(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return topScreenId() != QStringLiteral("SCREEN_SQLSERVER_DATABASE_TABLE"); }, kWait));
    stops.clear();
    ASSERT_TRUE(KeyboardWalk::tabTo(window.get(), KeyboardWalk::isBackButton, &stops))
        << "Tab stopped at " << stops.join(", ").toStdString();
    KeyboardWalk::key(window.get(), Qt::Key_Return);
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_DATABASE_TABLE")))
        << topScreenId().toStdString();
    EXPECT_TRUE(onRow(QStringLiteral("Orders")))
        << "the keyboard is on " << KeyboardWalk::whereTheKeyboardIs().toStdString();
}

// A table opened by Return on its row, the window turned to the other width while the table's objects
// show: the list below is laid out anew for that width, and Back by keys still brings the keyboard to the
// row opened, not to the list's Search.
TEST_P(SqlServerObjectsRoadTest, backAfterAResizeComesToTheRowOpened) {
    bridge.addReply(objectsType("Table"), QStringLiteral("GetUserTables"),
                    FakeBridge::textTableReply(
                        {"Table", "Schema", "Rows"},
                        {{"Customers", "dbo", "4"}, {"Orders", "dbo", "12"}, {"Products", "dbo", "7"}}, "T",
                        20));
    ASSERT_NO_FATAL_FAILURE(openSalesTables(false));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWait));
    expectBarsEnabled(QStringLiteral("Script"));
    QStringList heard;
    ASSERT_TRUE(KeyboardWalk::walkToRow(window.get(), QStringLiteral("Orders"), &heard))
        << heard.join(", ").toStdString();
    KeyboardWalk::key(window.get(), Qt::Key_Return);
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_TABLE_HOME_ID")))
        << topScreenId().toStdString();

    window->resize(tablet() ? kPhone.width() : kTablet.width(), GetParam().height());
    ASSERT_TRUE(waitUntilNothingFades(window.get(), kWait));
    QStringList stops;
    ASSERT_TRUE(KeyboardWalk::tabTo(window.get(), KeyboardWalk::isBackButton, &stops))
        << "Tab stopped at " << stops.join(", ").toStdString();
    KeyboardWalk::key(window.get(), Qt::Key_Return);
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_DATABASE_TABLE")))
        << topScreenId().toStdString();
    // On the row or on its Open, which the arrows walk on from as from the row.
    const auto onOrders = [] {
        return KeyboardWalk::rowSaid().contains(QStringLiteral("Orders")) &&
               KeyboardWalk::shows(QApplication::focusWidget());
    };
    EXPECT_TRUE(QTest::qWaitFor(onOrders, kWait))
        << "the keyboard is on " << KeyboardWalk::whereTheKeyboardIs().toStdString();
    EXPECT_TRUE(waitUntilNothingFades(window.get(), kWait));
    EXPECT_TRUE(onOrders()) << "the keyboard is on " << KeyboardWalk::whereTheKeyboardIs().toStdString();
    KeyboardWalk::key(window.get(), Qt::Key_Down);
    EXPECT_TRUE(
        QTest::qWaitFor([] { return KeyboardWalk::rowSaid().contains(QStringLiteral("Products")); }, kWait))
        << "the keyboard is on " << KeyboardWalk::whereTheKeyboardIs().toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, SqlServerObjectsRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
