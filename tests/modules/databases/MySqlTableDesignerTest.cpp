// The table designer over the MySQL map: the column call of an add and an edit, the flags in the server's
// spellings, auto-increment among the other words of "EXTRA", sizes the server left out, and the column
// form with its data types.
#include "MySqlFixture.h"
#include "forms/model/FmSection.h"
#include "support/TableDesignerHarness.h"

namespace {

// The same id opens the designer and looks up its column map, so the two must stay equal.
const QString kMyDesigner = QStringLiteral("SCREEN_MYSQL_TABLE_ADD_EDIT_ID");
// The sizes come last, so that a shorter row leaves them out.
const QStringList kMyCells{"COLUMN_NAME",
                           "DATA_TYPE",
                           "IS_NULLABLE",
                           "IS_PRIMARYKEY",
                           "EXTRA",
                           "COLUMN_DEFAULT",
                           "CHARACTER_MAXIMUM_LENGTH",
                           "NUMERIC_PRECISION",
                           "NUMERIC_SCALE"};

// The tables list is opened first and its selected row becomes the designer's parent. A test then
// opens the designer as an add or an edit, takes a column through columnOf, changes it, hands it
// to save and reads the stored cells back.
class MySqlTableDesignerTest : public MySqlListFixture, protected TableDesignerHarness {
protected:
    // The fixture's SetUp has to run first: it answers Table Columns too, and the reply added
    // after it is the one these tests read.
    void SetUp() override {
        MySqlListFixture::SetUp();
        // The first row fills all nine cells, the second only six, which leaves its three sizes
        // out. The two flags differ in spelling on purpose: YES and NO for nullable, Yes and No
        // for the primary key.
        bridge.addReply(
            myType("Table"), QStringLiteral("Columns"),
            tableReply(kMyCells, {{"id", "int", "YES", "Yes", "auto_increment", "", "11", "10", "0"},
                                  {"stamp", "timestamp", "NO", "No", "on update CURRENT_TIMESTAMP",
                                   "CURRENT_TIMESTAMP"}}));
        // No timestamp here, although the second column has that type; the form test relies on the
        // gap.
        bridge.addReply(myType("Table"), QStringLiteral("DataTypes"), single(true, {"int", "varchar"}));
        openTables(tables, QStringLiteral("shop"), QStringLiteral("orders"));
        // The parent is made after openTables has selected the row, as the designer takes table
        // and schema from it.
        table = tables.grid.createParent();
    }

    // Opens the designer as the tables list's add (1) or edit (2); the column call's body.
    QJsonObject openDesigner(quint64 tablesButton) {
        // Set before the designer opens, because the button decides whether its request names the
        // table.
        tables.controller.lastClickedButton = tablesButton;
        return openDesignerOn(MySqlScreenFactory::GetScreen(kMyDesigner, table), table, bridge);
    }

    // The column the form opens for the row, as the toolbar's edit hands it over.
    TableColumnPtr columnOf(qint64 row) {
        grid.selected = row;
        // Cleared so that entry 0 can only come from the edit below.
        grid.details.clear();
        designer.edit(nullptr);
        // Null when no form was opened, or when the row holds another type. Callers assert on it
        // before use.
        return grid.details.isEmpty() ? nullptr : grid.details[0].row.value<TableColumnPtr>();
    }

    // Saves the column as the form would, editing the selected row or adding one.
    bool save(const TableColumnPtr& column, quint64 button) {
        // This is the designer's own button, not the tables list's. With 2 the row last selected,
        // usually by columnOf, is overwritten; with 1 a row is added.
        designer.lastClickedButton = button;
        return designer.saveRow(QVariant::fromValue(column));
    }

    MyList tables;
    ParentPtr table;
};

// An add still sends both parameters, as empty texts, so their number does not depend on the
// button.
TEST_F(MySqlTableDesignerTest, anEditNamesTheTableAndItsDatabaseAndAnAddSendsTwoEmptyTexts) {
    struct Case {
        quint64 button;
        QStringList parameters;
        const char* title;
    };
    for (const Case& c : {Case{2, {"orders", "shop"}, "Edit Table"}, Case{1, {"", ""}, "Add Table"}}) {
        SCOPED_TRACE(c.title);
        const QJsonObject body = openDesigner(c.button);
        EXPECT_EQ(body.value("Type").toString(), myType("Table"));
        EXPECT_EQ(body.value("Method").toString(), QStringLiteral("Columns"));
        EXPECT_EQ(textsAfterToken(body), c.parameters);
        EXPECT_EQ(designer.getTitle(), QString::fromLatin1(c.title));
        // The fake bridge gives the same two rows whatever the parameters, so an add counts two as
        // well.
        EXPECT_EQ(designer.count(), 2);
    }
}

// Each flag has to be written back in the spelling of its own column, not in one shared spelling.
TEST_F(MySqlTableDesignerTest, flagsReadAndWriteInTheServersLetterCaseAndMissingSizesAreZero) {
    ASSERT_FALSE(openDesigner(2).isEmpty());
    const TableColumnPtr id = columnOf(0);
    ASSERT_NE(id, nullptr);
    EXPECT_TRUE(id->nullable);
    EXPECT_TRUE(id->primarykey);
    EXPECT_TRUE(id->identity);
    EXPECT_EQ(id->length.toInt(), 11);
    // Saved as it came, the row keeps its three spellings.
    ASSERT_TRUE(save(id, 2));
    EXPECT_EQ(cellOf(0, "IS_NULLABLE"), QStringLiteral("YES"));
    EXPECT_EQ(cellOf(0, "IS_PRIMARYKEY"), QStringLiteral("Yes"));
    EXPECT_EQ(cellOf(0, "EXTRA"), QStringLiteral("auto_increment"));

    const TableColumnPtr stamp = columnOf(1);
    ASSERT_NE(stamp, nullptr);
    EXPECT_FALSE(stamp->nullable);
    EXPECT_FALSE(stamp->primarykey);
    EXPECT_FALSE(stamp->identity);
    // toInt gives 0 for an invalid value too, so validity is checked first to prove that a real
    // zero was stored.
    for (const QVariant& size : {stamp->length, stamp->precision, stamp->scale}) {
        EXPECT_TRUE(size.isValid());
        EXPECT_EQ(size.toInt(), 0);
    }
    // One changed flag is written as "YES", while the primary key beside it keeps "No".
    stamp->nullable = true;
    ASSERT_TRUE(save(stamp, 2));
    EXPECT_EQ(cellOf(1, "IS_NULLABLE"), QStringLiteral("YES"));
    EXPECT_EQ(cellOf(1, "IS_PRIMARYKEY"), QStringLiteral("No"));
}

TEST_F(MySqlTableDesignerTest, autoIncrementIsAddedOrRemovedAmongTheOtherWordsOfExtra) {
    ASSERT_FALSE(openDesigner(2).isEmpty());
    struct Case {
        const char* name;
        qint64 row;
        bool identity;
        const char* extra;
    };
    // The order matters, since each case starts from what the one before saved. Row 0 goes from
    // the word to empty and back. Row 1 gains the word in front of "on update CURRENT_TIMESTAMP",
    // loses it, then is saved unchanged.
    const std::vector<Case> cases{
        {"turned off alone", 0, false, ""},
        {"turned on again", 0, true, "auto_increment"},
        {"turned on beside other words", 1, true, "auto_increment on update CURRENT_TIMESTAMP"},
        {"turned off beside other words", 1, false, "on update CURRENT_TIMESTAMP"},
        {"left off", 1, false, "on update CURRENT_TIMESTAMP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TableColumnPtr column = columnOf(c.row);
        ASSERT_NE(column, nullptr);
        column->identity = c.identity;
        ASSERT_TRUE(save(column, 2));
        EXPECT_EQ(cellOf(c.row, "EXTRA"), QString::fromLatin1(c.extra));
        // Reading the column again proves that the written text is also understood on the way
        // back.
        EXPECT_EQ(columnOf(c.row)->identity, c.identity);
    }
    // The word is found in any letter case and among more words.
    TableDesignerMap map = *TableDesignerMaps::forScreen(kMyDesigner);
    EXPECT_TRUE(map.identityIn(QStringLiteral("AUTO_INCREMENT")));
    EXPECT_TRUE(map.identityIn(QStringLiteral("DEFAULT_GENERATED  auto_increment")));
    // Only a whole word counts; a longer word that begins with it does not.
    EXPECT_FALSE(map.identityIn(QStringLiteral("auto_incremented")));
    // Removal ignores letter case too and leaves no space behind.
    EXPECT_EQ(map.identityWritten(QStringLiteral("DEFAULT_GENERATED AUTO_INCREMENT"), false),
              QStringLiteral("DEFAULT_GENERATED"));

    // A new column holds only the word, or nothing.
    for (const bool identity : {true, false}) {
        // The count before the add is also the index of the new row, which the last check uses.
        const qint64 before = designer.count();
        auto column = std::make_shared<TableColumn>();
        column->name = identity ? QStringLiteral("counter") : QStringLiteral("note");
        column->type = QStringLiteral("int");
        column->identity = identity;
        // Nothing is selected, so the save cannot land on an existing row.
        grid.selected = -1;
        ASSERT_TRUE(save(column, 1));
        ASSERT_EQ(designer.count(), before + 1);
        EXPECT_EQ(cellOf(before, "EXTRA"), identity ? QStringLiteral("auto_increment") : QString());
    }
}

// The form must offer the flag and a type list that also covers types the server did not name.
TEST_F(MySqlTableDesignerTest, theColumnFormOffersAutoIncrementAndTheServersDataTypes) {
    ASSERT_FALSE(openDesigner(2).isEmpty());
    const FmRootElementPtr form = buildForm(2, 1);
    ASSERT_NE(form, nullptr);
    QStringList binds;
    for (const FmSectionPtr& section : form->sections())
        for (const FmElementPtr& element : section->elements())
            binds.append(element->bind());
    EXPECT_TRUE(binds.contains(QStringLiteral("boolValue:identity"))) << binds.join(", ").toStdString();
    // The reply holds int and varchar only. "None" is put in front, and timestamp, the second
    // column's type, follows at the end.
    EXPECT_EQ(designer.getDataTypes(), (QStringList{"None", "int", "varchar", "timestamp"}));
    // Building the form and asking for the types again cost one request in all.
    EXPECT_EQ(requestsOf(QStringLiteral("DataTypes")), 1);
    EXPECT_EQ(bodiesOf(QStringLiteral("DataTypes")).first().value("Type").toString(), myType("Table"));
}

// Under a search a row number counts the shown columns, not the full list. If stamp alone were
// shown it would be row 0, which is the place of id in the full list, so saving by that number
// would change the wrong column.
TEST_F(MySqlTableDesignerTest, underASearchTheColumnSelectedAmongThoseShownIsTheOneChanged) {
    ASSERT_FALSE(openDesigner(2).isEmpty());
    expectSearchActsOnTheSelectedColumn(QStringLiteral("COLUMN_NAME"), QStringLiteral("id"),
                                        QStringLiteral("stamp"), QStringLiteral("varchar"));
}

} // namespace
