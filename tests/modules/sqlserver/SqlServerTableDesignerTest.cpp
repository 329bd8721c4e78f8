// The table designer over the SQL Server map: the column call, the column checks and writes kept in
// memory, and the data types fetched once while a column form is built.
#include "SqlServerFixture.h"
#include "support/TableDesignerHarness.h"

namespace {

// Runs the SQL Server table designer against a scripted bridge and checks what it sends, shows and
// holds in memory. The setup walks from the database to the table list and takes the link of a
// table, under which each test opens the designer as an add or an edit. Saves then change the rows
// held, and the results are read back from cells, alerts and the number of requests. The button
// and the selected row have to be set before each call, since the designer works from both.
const QString kDesigner = QStringLiteral("SCREEN_SQLSERVER_TABLE_ADD_EDIT_ID");
// The GetColumns rows in the setup give their nine values in this order, so a cell added here
// needs a value at the same place in both rows.
const QStringList kCells{"Name",       "Type",         "Length",     "Precision", "Scale",
                         "IsNullable", "IsPrimaryKey", "IsIdentity", "Default"};

class SqlServerTableDesignerTest : public SqlServerFixture, protected TableDesignerHarness {
protected:
    void SetUp() override {
        SqlServerFixture::SetUp();
        bridge.addReply(sqlType(QStringLiteral("Table")), QStringLiteral("GetUserTables"),
                        tableReply({"Table", "Schema"}, {{"Orders", "dbo"}}));
        // Id, at row 0, is the primary key and identity; Note, at row 1, is nullable. Its type
        // geography is absent from the type list below, which the column form test depends on.
        bridge.addReply(sqlType(QStringLiteral("Table")), QStringLiteral("GetColumns"),
                        tableReply(kCells, {{"Id", "int", "4", "10", "0", "No", "Yes", "Yes", ""},
                                            {"Note", "geography", "50", "0", "0", "Yes", "No", "No", "''"}}));
        bridge.addReply(sqlType(QStringLiteral("Table")), QStringLiteral("GetSqlDataTypes"),
                        single(true, {"int", "nvarchar"}));
        // A failed ASSERT inside a helper only leaves that helper; the wrapper makes it end the
        // setup too.
        ASSERT_NO_FATAL_FAILURE(openSalesDatabase());
        ASSERT_FALSE(open(tables, QStringLiteral("SCREEN_SQLSERVER_DATABASE_TABLE"), databaseHome).isEmpty());
        table = tables.linkToSelected();
    }

    // Opens the designer as the tables list's add (1) or edit (2); the column call's body.
    QJsonObject openDesigner(quint64 tablesButton) {
        // The list's button decides what the designer asks for: 2 sends the table and its schema,
        // 1 sends both as empty text. It must be set before the designer opens.
        tables.controller.lastClickedButton = tablesButton;
        return openDesignerOn(SqlServerScreenFactory::GetScreen(kDesigner, table), table, bridge);
    }

    // Saves a column as the form would: add (1) or edit (2) of the selected row.
    bool save(quint64 button, qint64 selected, const QString& name, const QString& type) {
        // The button tells add from edit, not the row, so an edit can come with -1, no row
        // selected, and is then refused. Every column saved here is nullable with length 20, where
        // the later Yes and 20 come from.
        designer.lastClickedButton = button;
        grid.selected = selected;
        auto column = std::make_shared<TableColumn>();
        column->name = name;
        column->type = type;
        column->nullable = true;
        column->length = 20;
        return designer.saveRow(QVariant::fromValue(column));
    }

    SqlServerList tables;
    ParentPtr table;
};

TEST_F(SqlServerTableDesignerTest, theColumnCallNamesTheEditedTableOrNoneAndRunsOnce) {
    struct Case {
        quint64 button;
        QStringList parameters;
        const char* title;
    };
    // The scripted reply does not depend on the parameters, so the add gets the same two columns
    // and both cases expect a count of 2.
    for (const Case& c :
         {Case{2, {"Orders", "dbo", "Sales"}, "Edit Table"}, Case{1, {"", "", "Sales"}, "Add Table"}}) {
        SCOPED_TRACE(c.title);
        const QJsonObject body = openDesigner(c.button);
        EXPECT_EQ(body.value("Method").toString(), QStringLiteral("GetColumns"));
        EXPECT_EQ(texts(body.value("Parameters").toArray()), QStringList{kConnection} + c.parameters);
        EXPECT_EQ(designer.getTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(designer.count(), 2);
    }
    // A reload after a column form only redraws what is held.
    const int calls = requestsOf(QStringLiteral("GetColumns"));
    ASSERT_TRUE(save(1, -1, QStringLiteral("Created"), QStringLiteral("int")));
    // The add has made three rows of the two fetched. Another fetch would bring back the scripted
    // two, so a count of 3 shows that the column kept in memory survived the reload.
    designer.loadData(table);
    EXPECT_FALSE(designer.isAsyncLoad());
    EXPECT_EQ(requestsOf(QStringLiteral("GetColumns")), calls);
    EXPECT_EQ(designer.count(), 3);
}

TEST_F(SqlServerTableDesignerTest, columnChecksCollectEveryFailureAndLeaveTheListAsItWas) {
    ASSERT_FALSE(openDesigner(2).isEmpty());
    struct Case {
        const char* name;
        quint64 button;
        qint64 selected;
        const char* column;
        const char* type;
        const char* message; // empty: saved
    };
    // The cases share one designer and run in order, so a saved row stays for the later ones: the
    // edit that keeps Id leaves two rows, then "id" joins as a third because names are compared
    // with their letter case. The type "None" counts as no type, just like an empty one.
    const std::vector<Case> cases{
        {"no name and no type", 1, -1, "", "None", "Column Name is invalid.\r\nColumn Type is invalid."},
        {"a missing type", 1, -1, "Created", "", "Column Type is invalid."},
        {"an added name present", 1, -1, "Id", "int", "Duplicate Column."},
        {"an edit taking another's name", 2, 0, "Note", "int", "Duplicate Column."},
        {"an edit keeping its name", 2, 0, "Id", "int", ""},
        {"another letter case", 1, -1, "id", "int", ""},
        {"an edit with no row selected", 2, -1, "Other", "int", "Please select a Row."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        const qint64 before = designer.count();
        const bool saved =
            save(c.button, c.selected, QString::fromLatin1(c.column), QString::fromLatin1(c.type));
        EXPECT_EQ(saved, QString::fromLatin1(c.message).isEmpty());
        if (saved) {
            EXPECT_TRUE(alerts.shown().isEmpty());
            EXPECT_EQ(designer.count(), before + (c.button == 1 ? 1 : 0));
        } else {
            // Failed checks are joined into one alert, so the case with neither name nor type
            // still gives a count of 1.
            ASSERT_EQ(alerts.count(), 1);
            EXPECT_EQ(alerts.shown()[0].message, QString::fromLatin1(c.message));
            EXPECT_EQ(designer.count(), before);
        }
    }
}

TEST_F(SqlServerTableDesignerTest, aColumnSavedWhenTheColumnCallFailedSaysSoAndKeepsTheForm) {
    // Takes the place of the setup's good reply for the same method, so it has to be added before
    // the designer loads.
    bridge.addReply(sqlType(QStringLiteral("Table")), QStringLiteral("GetColumns"),
                    QJsonObject{{"Success", false}, {"Message", "Denied"}});
    tables.controller.lastClickedButton = 2;
    loadDesigner(SqlServerScreenFactory::GetScreen(kDesigner, table), table);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() > 0; }, kWait));
    // Drops the alert of the failed load, so the count below belongs to the save alone.
    alerts.clear();
    // Name and type would both pass the checks; the save is refused because there is no column
    // list to add to.
    EXPECT_FALSE(save(1, -1, QStringLiteral("Created"), QStringLiteral("int")));
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.shown()[0].message,
              QStringLiteral("The table's columns could not be read. Refresh and try again."));
}

TEST_F(SqlServerTableDesignerTest, aSavedColumnIsWrittenInTheServersSpellingsAndANewOrderIsNeverRepeated) {
    ASSERT_FALSE(openDesigner(2).isEmpty());
    // The edited row keeps its place; its flags are written as Yes and No.
    ASSERT_TRUE(save(2, 1, QStringLiteral("Remark"), QStringLiteral("nvarchar")));
    EXPECT_EQ(cellOf(1, "Name"), QStringLiteral("Remark"));
    EXPECT_EQ(cellOf(1, "Type"), QStringLiteral("nvarchar"));
    EXPECT_EQ(cellOf(1, "Length"), QStringLiteral("20"));
    EXPECT_EQ(cellOf(1, "IsNullable"), QStringLiteral("Yes"));
    EXPECT_EQ(cellOf(1, "IsPrimaryKey"), QStringLiteral("No"));
    EXPECT_EQ(cellOf(1, "IsIdentity"), QStringLiteral("No"));

    // After the first column goes, a new one still gets an Order no other row has.
    grid.selected = 0;
    // With rows numbered 0 and 1, deleting the first leaves 1, and an Order taken from the row
    // count, now 1, would repeat it. The new Order must therefore come from the rows still held.
    ASSERT_TRUE(designer.deleteRow());
    ASSERT_EQ(designer.count(), 1);
    ASSERT_TRUE(save(1, -1, QStringLiteral("Created"), QStringLiteral("int")));
    ASSERT_EQ(designer.count(), 2);
    const quint64 kept = designer.getRowData(0).value<ResponseRowPtr>()->Order;
    const quint64 added = designer.getRowData(1).value<ResponseRowPtr>()->Order;
    EXPECT_NE(kept, added);
    EXPECT_GT(added, kept);
    EXPECT_EQ(cellOf(1, "Name"), QStringLiteral("Created"));
}

TEST_F(SqlServerTableDesignerTest, theColumnFormListsTheDataTypesFetchedOnceAndAnEditedTypeTheServerLacks) {
    ASSERT_FALSE(openDesigner(2).isEmpty());
    const FmRootElementPtr add = buildForm(1, -1);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->title(), QStringLiteral("Add Column"));
    EXPECT_EQ(designer.getDataTypes(), (QStringList{"None", "int", "nvarchar"}));
    ASSERT_EQ(grid.details.size(), 1);
    EXPECT_EQ(grid.details[0].row.value<TableColumnPtr>()->length.toInt(), 0);

    // The edited column's own type is offered although the server does not list it.
    const FmRootElementPtr edit = buildForm(2, 1);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->title(), QStringLiteral("Edit Column"));
    EXPECT_EQ(designer.getDataTypes(), (QStringList{"None", "int", "nvarchar", "geography"}));
    ASSERT_EQ(grid.details.size(), 1);
    const TableColumnPtr column = grid.details[0].row.value<TableColumnPtr>();
    EXPECT_EQ(column->name, QStringLiteral("Note"));
    EXPECT_TRUE(column->nullable);
    EXPECT_FALSE(column->primarykey);
    EXPECT_EQ(column->defaultvalue, QStringLiteral("''"));
    // Two forms were built, yet the types were asked for once; the second form used those already
    // held.
    EXPECT_EQ(requestsOf(QStringLiteral("GetSqlDataTypes")), 1);
}

TEST_F(SqlServerTableDesignerTest, underASearchTheColumnSelectedAmongThoseShownIsTheOneChanged) {
    ASSERT_FALSE(openDesigner(2).isEmpty());
    // When a search hides Id, Note is row 0 of those shown while row 0 of the whole list is still
    // Id. An index taken from one and used on the other would change the primary key.
    expectSearchActsOnTheSelectedColumn(QStringLiteral("Name"), QStringLiteral("Id"), QStringLiteral("Note"),
                                        QStringLiteral("nvarchar"));
    // The primary key kept its own cells.
    designer.isSearchActive = false;
    EXPECT_EQ(cellOf(0, "Type"), QStringLiteral("int"));
    EXPECT_EQ(cellOf(0, "IsPrimaryKey"), QStringLiteral("Yes"));
}

} // namespace
