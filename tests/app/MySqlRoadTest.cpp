// The MySQL road in the real application against a bridge on loopback, from the home screen that lists
// every module: log on to a saved connection, open a database's tables, Script one into the studio,
// delete one and find its DROP statement waiting in the studio, then design a table with an
// auto-increment column and Script it. Pictures of the first screen after the log-on, of the designer
// with its column form and its type list, and of the designer's grid (scrolled to its last column by
// mouse and by keyboard too) are written for review.
#include "DatabaseRoadFixture.h"
#include "forms/designer/TableViewController.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ViewTag.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>

namespace {

const QString kMyToken = QStringLiteral("mysql-connection-4");

QString myRoadType(const char* kind) {
    return QStringLiteral("Quorral.Bridge.MySql.%1, Quorral.Bridge.MySql").arg(QString::fromLatin1(kind));
}

QJsonObject myRoadRows(const QJsonArray& values) {
    return QJsonObject{{"Success", true}, {"Message", ""}, {"Rows", values}};
}

class MySqlRoadTest : public DatabaseRoadFixture {
protected:
    void prepare() override {
        openHomeAfterLogon();
        bridge.addReply(myRoadType("Connection"), QStringLiteral("GetToken"), myRoadRows({kMyToken}));
        bridge.addReply(myRoadType("Database"), QStringLiteral("Databases"),
                        FakeBridge::textTableReply({"SCHEMA_NAME"}, {{"shop"}, {"stock"}}));
        bridge.addReply(
            myRoadType("Table"), QStringLiteral("Tables"),
            FakeBridge::textTableReply({"TABLE_NAME", "TABLE_ROWS"}, {{"orders", "12"}}, "T", 20));
        bridge.addReply(myRoadType("Database"), QStringLiteral("Script"),
                        FakeBridge::textTableReply({"Table", "CREATE TABLE"},
                                                   {{"orders", "CREATE TABLE `orders` (`id` int)"}}),
                        QStringLiteral("BridgeMatrix"));
        bridge.addReply(myRoadType("Table"), QStringLiteral("Columns"),
                        FakeBridge::textTableReply({"COLUMN_NAME", "DATA_TYPE", "CHARACTER_MAXIMUM_LENGTH",
                                                    "NUMERIC_PRECISION", "NUMERIC_SCALE", "IS_NULLABLE",
                                                    "IS_PRIMARYKEY", "EXTRA", "COLUMN_DEFAULT"},
                                                   {}, "T", 20),
                        QStringLiteral("BridgeMatrix"));
        bridge.addReply(myRoadType("Table"), QStringLiteral("DataTypes"), myRoadRows({"int", "varchar"}));
        bridge.addReply(myRoadType("Table"), QStringLiteral("CreateTable"),
                        myRoadRows({QStringLiteral("CREATE TABLE `items` (`id` int AUTO_INCREMENT)")}));
        saveLoopbackBridge();
        ServerPtr connection = Server::Add();
        connection->setType(1);
        connection->setName(QStringLiteral("Shop Server"));
        connection->setServer(QStringLiteral("db02"));
        connection->setPort(3306);
        connection->setDatabase(QStringLiteral("latin1"));
        connection->setUser(QStringLiteral("root"));
        connection->setPassword(CryptoHelper::encrypt(QStringLiteral("Pa55word")));
        ASSERT_TRUE(connection->Save());
    }

    void shoot(const QString& name) { DatabaseRoadFixture::shoot(QStringLiteral("mysql"), name); }

    // From the bridges list through Home to the saved MySQL server's home screen.
    void logOnToShopServer() {
        ASSERT_TRUE(waitForTitle(QStringLiteral("Bridges"))) << topTitle().toStdString();
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("127.0.0.1")));
        ASSERT_TRUE(waitForTitle(QStringLiteral("Home"))) << topTitle().toStdString();
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("MySql")));
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Shop Server")));
        ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_MYSQL_HOME"))) << topScreenId().toStdString();
    }

    // The text of the studio's first tab, once the studio is on top.
    QString studioText() {
        QueryStudioViewController* studio = waitForStudio();
        return studio ? studio->contentController()->query()->toPlainText() : QStringLiteral("(no studio)");
    }
};

TEST_P(MySqlRoadTest, logsOnScriptsAndDropsATableAndDesignsOneWithAnAutoIncrementColumn) {
    ASSERT_NO_FATAL_FAILURE(logOnToShopServer());
    EXPECT_EQ(BridgeCaller::AppToken(), kMyToken);
    ASSERT_NE(waitSaying(QStringLiteral("Databases"), QAccessible::ListItem), nullptr);
    ASSERT_NE(waitSaying(QStringLiteral("Users"), QAccessible::ListItem), nullptr);
    expectAllNamed("the first screen after the log-on");
    shoot(QStringLiteral("home"));

    // The tables of the database shop.
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Databases")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_MYSQL_DATABASES")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("shop")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_MYSQL_DATABASE")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Tables")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_MYSQL_TABLE")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("Tables")) > 0; }, kWait));
    EXPECT_EQ(lastParameters(QStringLiteral("Tables")), (QJsonArray{kMyToken, "shop"}));
    ASSERT_NE(waitSaying(QStringLiteral("orders"), QAccessible::ListItem), nullptr);
    expectAllNamed("the tables list");

    // Script puts the table's CREATE statement into the studio.
    ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("orders")));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Script")));
    EXPECT_EQ(studioText(), QStringLiteral("CREATE TABLE `orders` (`id` int)"));
    EXPECT_EQ(lastParameters(QStringLiteral("Script")), (QJsonArray{kMyToken, "orders", "shop", "TABLE"}));
    ASSERT_NO_FATAL_FAILURE(back());

    // Delete asks, then only puts the DROP statement into the studio.
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_MYSQL_TABLE")));
    ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("orders")));
    const qsizetype requests = bridge.requests().size();
    const int asked = alerts.count();
    ASSERT_NO_FATAL_FAILURE(tablesAction(QStringLiteral("Delete")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() > asked; }, kWait));
    EXPECT_EQ(alerts.shown()[asked].message, QStringLiteral("Delete Record?"));
    ASSERT_TRUE(alerts.answer(asked, int(alerts.shown()[asked].buttons.indexOf(QStringLiteral("Ok")))));
    EXPECT_EQ(studioText(), QStringLiteral("DROP TABLE `shop`.`orders` "));
    EXPECT_EQ(bridge.requests().size(), requests);
    ASSERT_NO_FATAL_FAILURE(back());

    // A new table with an auto-increment column through the column form.
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_MYSQL_TABLE")));
    ASSERT_NO_FATAL_FAILURE(tablesAction(QStringLiteral("Add")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_MYSQL_TABLE_ADD_EDIT_ID")))
        << topScreenId().toStdString();
    ASSERT_TRUE(waitForTitle(QStringLiteral("Add Table"))) << topTitle().toStdString();
    auto* designer = qobject_cast<TableViewController*>(top());
    ASSERT_NE(designer, nullptr);
    EXPECT_EQ(designer->schemaPicker(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("Columns")) > 0; }, kWait));
    EXPECT_EQ(lastParameters(QStringLiteral("Columns")), (QJsonArray{kMyToken, "", ""}));
    QAccessibleInterface* name = waitFor(QStringLiteral("Table"), QAccessible::EditableText);
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(AccessibleTree::typeInto(name, QStringLiteral("items")));

    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Add")));
    QAccessibleInterface* column = waitFor(QStringLiteral("Name"), QAccessible::EditableText);
    ASSERT_NE(column, nullptr)
        << AccessibleTree::names(window.get(), QAccessible::EditableText).join(", ").toStdString();
    ASSERT_TRUE(AccessibleTree::typeInto(column, QStringLiteral("id")));
    ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("Type")));
    ASSERT_NE(waitSaying(QStringLiteral("varchar"), QAccessible::ListItem), nullptr);
    shoot(QStringLiteral("type-list"));
    ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("int")));
    // The choice list closes a moment after the pick.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !AccessibleTree::findSaying(window.get(), QStringLiteral("varchar"),
                                               QAccessible::ListItem);
        },
        kWait));
    QAccessibleInterface* autoIncrement =
        AccessibleTree::waitFor(window.get(), QStringLiteral("Auto Increment"), QAccessible::CheckBox, kWait);
    ASSERT_NE(autoIncrement, nullptr)
        << AccessibleTree::names(window.get(), QAccessible::CheckBox).join(", ").toStdString();
    QAccessibleActionInterface* actions = autoIncrement->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()))
        << actions->actionNames().join(", ").toStdString();
    actions->doAction(QAccessibleActionInterface::toggleAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return autoIncrement->state().checked; }, kWait));
    expectAllNamed("the designer with its column form");
    shoot(QStringLiteral("designer"));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Save"), QAccessible::Button));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_MYSQL_TABLE_ADD_EDIT_ID")));
    ASSERT_NE(waitSaying(QStringLiteral("auto_increment"), QAccessible::ListItem), nullptr)
        << AccessibleTree::names(window.get(), QAccessible::ListItem).join(" | ").toStdString();
    EXPECT_TRUE(alerts.shown().size() == asked + 1) << alerts.shown().last().message.toStdString();
    EXPECT_EQ(requestsOf(QStringLiteral("DataTypes")), 1);
    // The grid of the designer itself, whose titles are wider than their columns on a phone, scrolls
    // sideways to its last column.
    shoot(QStringLiteral("designer-columns"));
    CollectionView* grid = designer->collectionView();
    ASSERT_NE(grid, nullptr);
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    QWidget* last = viewWithTag(grid->headerView(), 109);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return last->mapTo(grid->viewport(), QPoint(last->width(), 0)).x() <= grid->viewport()->width();
        },
        kWait))
        << last->mapTo(grid->viewport(), QPoint(last->width(), 0)).x() << " > " << grid->viewport()->width();
    shoot(QStringLiteral("designer-scrolled"));
    grid->horizontalScrollBar()->setValue(0);

    // By keyboard too: on the column's row, where Left and Right move between rows, Shift+Right
    // scrolls sideways until the last column is in sight, and Shift+Left back.
    QAccessibleInterface* idRow = waitSaying(QStringLiteral("auto_increment"), QAccessible::ListItem);
    ASSERT_NE(idRow, nullptr);
    auto* row = qobject_cast<CollectionViewCell*>(idRow->object());
    ASSERT_NE(row, nullptr);
    row->setFocus(Qt::TabFocusReason);
    const auto lastEnd = [&] { return last->mapTo(grid->viewport(), QPoint(last->width(), 0)).x(); };
    for (int key = 0; key < 20 && lastEnd() > grid->viewport()->width(); ++key)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_LE(lastEnd(), grid->viewport()->width());
    EXPECT_EQ(QApplication::focusWidget(), row);
    shoot(QStringLiteral("designer-keyboard-scrolled"));
    for (int key = 0; key < 20 && grid->horizontalScrollBar()->value() > 0; ++key)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(QApplication::focusWidget(), row);

    // A screen reader meets every column's title in the header and every cell in the row's name,
    // whether the column is in sight or not.
    QAccessibleInterface* header = QAccessible::queryAccessibleInterface(grid->headerView());
    ASSERT_NE(header, nullptr);
    QStringList read;
    // The blank inset before the first column has no title to read.
    for (QAccessibleInterface* title : AccessibleTree::inReadingOrder(header, QAccessible::StaticText))
        if (!title->text(QAccessible::Name).isEmpty())
            read << title->text(QAccessible::Name);
    QStringList titles;
    for (int tag = 100; tag <= 109; ++tag) {
        if (auto* title = viewWithTag<QLabel>(grid->headerView(), tag))
            titles << title->text();
        if (auto* cell = viewWithTag<QLabel>(row, tag)) {
            EXPECT_TRUE(idRow->text(QAccessible::Name).contains(cell->text()))
                << tag << ": " << idRow->text(QAccessible::Name).toStdString();
        }
    }
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles.last(), qobject_cast<QLabel*>(last)->text());
    EXPECT_EQ(read, titles);
    // An empty cell keeps its place in the row's name, so every value stays under its column's title.
    QStringList cells;
    for (int tag = 100; tag <= 109; ++tag)
        if (auto* cell = viewWithTag<QLabel>(row, tag); cell && cell->isVisibleTo(row))
            cells << (cell->text().isEmpty() ? QStringLiteral("blank") : cell->text());
    EXPECT_EQ(cells.size(), titles.size());
    EXPECT_TRUE(cells.contains(QStringLiteral("blank"))) << cells.join(", ").toStdString();
    EXPECT_EQ(idRow->text(QAccessible::Name), cells.join(QStringLiteral(", ")));

    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Script")));
    EXPECT_EQ(studioText(), QStringLiteral("CREATE TABLE `items` (`id` int AUTO_INCREMENT)"));
    const QJsonArray create = lastParameters(QStringLiteral("CreateTable"));
    ASSERT_EQ(create.size(), 4);
    EXPECT_EQ(create[0].toString(), kMyToken);
    EXPECT_EQ(create[1].toString(), QStringLiteral("items"));
    EXPECT_EQ(create[2].toString(), QStringLiteral("shop"));
    const QString columns =
        QString::fromUtf8(QJsonDocument(create[3].toObject()).toJson(QJsonDocument::Compact));
    EXPECT_EQ(create[3].toObject().value("Rows").toArray().size(), 1) << columns.toStdString();
    EXPECT_TRUE(columns.contains(QStringLiteral("\"auto_increment\""))) << columns.toStdString();
}

TEST_P(MySqlRoadTest, editsATableWhoseGreyedNameAScreenReaderCannotChange) {
    bridge.addReply(myRoadType("Table"), QStringLiteral("Columns"),
                    FakeBridge::textTableReply({"COLUMN_NAME", "DATA_TYPE", "CHARACTER_MAXIMUM_LENGTH",
                                                "NUMERIC_PRECISION", "NUMERIC_SCALE", "IS_NULLABLE",
                                                "IS_PRIMARYKEY", "EXTRA", "COLUMN_DEFAULT"},
                                               {{"id", "int", "", "10", "0", "NO", "Yes", "", ""}}, "T", 20),
                    QStringLiteral("BridgeMatrix"));
    bridge.addReply(myRoadType("Table"), QStringLiteral("AlterTable"),
                    myRoadRows({QStringLiteral("ALTER TABLE `shop`.`orders` MODIFY `id` int")}));
    ASSERT_NO_FATAL_FAILURE(logOnToShopServer());
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Databases")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_MYSQL_DATABASES")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("shop")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_MYSQL_DATABASE")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Tables")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_MYSQL_TABLE")));
    ASSERT_NE(waitSaying(QStringLiteral("orders"), QAccessible::ListItem), nullptr);
    ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("orders")));
    ASSERT_NO_FATAL_FAILURE(tablesAction(QStringLiteral("Edit")));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Edit Table"))) << topTitle().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("Columns")) > 0; }, kWait));
    EXPECT_EQ(lastParameters(QStringLiteral("Columns")), (QJsonArray{kMyToken, "orders", "shop"}));

    // The greyed name is heard as read-only and text set there every way a screen reader sets it is
    // refused, so Script alters this table and no other.
    ASSERT_NO_FATAL_FAILURE(expectRefusesSetText(waitFor(QStringLiteral("Table"), QAccessible::EditableText),
                                                 QStringLiteral("orders")));

    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Script")));
    EXPECT_EQ(studioText(), QStringLiteral("ALTER TABLE `shop`.`orders` MODIFY `id` int"));
    const QJsonArray alter = lastParameters(QStringLiteral("AlterTable"));
    ASSERT_EQ(alter.size(), 4);
    EXPECT_EQ(alter[1].toString(), QStringLiteral("orders"));
    EXPECT_EQ(alter[2].toString(), QStringLiteral("shop"));
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, MySqlRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
