// The table designer over the Oracle map: the column call for an add or an edit, the Y and N flags read
// and written, sizes the server left out read as 0, no identity row, and the script's parameters.
#include "OracleListFixture.h"
#include "forms/model/FmSection.h"
#include "support/TableDesignerHarness.h"

namespace {

const QString kOraDesigner = QStringLiteral("SCREEN_ORACLE_TABLE_ADD_EDIT_ID");
// The sizes come last so that a row can leave them out.
const QStringList kOraCells{"COLUMN_NAME",  "DATA_TYPE",   "NULLABLE",       "ISPRIMARYKEY",
                            "DATA_DEFAULT", "DATA_LENGTH", "DATA_PRECISION", "DATA_SCALE"};

// SetUp leaves SALES selected in the users list and ORDERS in the tables list, since openChain
// selects each second row. The tests then open the designer below that pair and work on its two
// columns, ID and NOTE.
class OracleTableDesignerTest : public OracleListFixture, protected TableDesignerHarness {
protected:
    void SetUp() override {
        OracleListFixture::SetUp();
        bridge.addReply(oracleType("User"), QStringLiteral("GetAllUsers"),
                        tableReply({"USERNAME"}, {{"SYSTEM"}, {"SALES"}}));
        bridge.addReply(oracleType("Table"), QStringLiteral("Tables"),
                        tableReply({"TABLE_NAME"}, {{"CUSTOMERS"}, {"ORDERS"}}));
        // ID fills all eight cells, while NOTE stops after the default and so has no length,
        // precision or scale. NOTE's type CLOB is also absent from the DataTypes reply below.
        bridge.addReply(oracleType("Table"), QStringLiteral("Columns"),
                        tableReply(kOraCells, {{"ID", "NUMBER", "N", "Y", "", "22", "10", "0"},
                                               {"NOTE", "CLOB", "Y", "N", "'none'"}}));
        bridge.addReply(oracleType("Table"), QStringLiteral("DataTypes"),
                        single(true, {"NUMBER", "VARCHAR2"}));
        tables =
            openChain(lists, {QStringLiteral("SCREEN_ORACLE_USERS"), QStringLiteral("SCREEN_ORACLE_TABLE")});
    }

    // Opens the designer as the tables list's add (1) or edit (2); the column call's body.
    QJsonObject openDesigner(quint64 tablesButton) {
        // The button must be set before the screen is opened, because the designer learns from the
        // tables list whether it adds or edits. The tables list is the last one opened, hence
        // back().
        lists.back().controller.lastClickedButton = tablesButton;
        return openDesignerOn(OracleScreenFactory::GetScreen(kOraDesigner, tables), tables, bridge);
    }

    std::deque<OracleList> lists;
    ParentPtr tables;
};

TEST_F(OracleTableDesignerTest, anEditNamesTheTableAndOwnerAndAnAddSendsTwoEmptyTexts) {
    struct Case {
        quint64 button;
        QStringList parameters;
        const char* title;
    };
    // An add still makes the column call, with two empty texts in place of ORDERS and SALES. The
    // canned reply ignores the parameters, which is why the count is 2 in both cases.
    for (const Case& c : {Case{2, {"ORDERS", "SALES"}, "Edit Table"}, Case{1, {"", ""}, "Add Table"}}) {
        SCOPED_TRACE(c.title);
        const QJsonObject body = openDesigner(c.button);
        EXPECT_EQ(body.value("Type").toString(), oracleType("Table"));
        EXPECT_EQ(body.value("Method").toString(), QStringLiteral("Columns"));
        EXPECT_EQ(body.value("PageSize").toInt(), -1);
        EXPECT_EQ(textsAfterToken(body), c.parameters);
        EXPECT_EQ(designer.getTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(designer.count(), 2);
    }

    // The script names the table typed, the owner of the list above and the columns; no fifth text.
    const TableDesignerMap* map = TableDesignerMaps::forScreen(kOraDesigner);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->segue, QStringLiteral("SEGUE_ORACLE_TABLE"));
    EXPECT_TRUE(map->schemaMethod.isEmpty());
    const QVariant columns = designer.table->toDictionary().toVariantMap();
    // ITEMS is the typed name and replaces the selected ORDERS, while SALES is not passed in and
    // has to come from the users list. The empty text given as third argument leaves no entry in
    // the result.
    EXPECT_EQ(map->scriptParameters(designer, QStringLiteral("ITEMS"), QString(), columns),
              (QVariantList{QStringLiteral("ITEMS"), QStringLiteral("SALES"), columns}));
}

TEST_F(OracleTableDesignerTest, columnsOpenWithTheirYAndNFlagsAndMissingSizesAsZeroWithoutAnIdentityRow) {
    ASSERT_FALSE(openDesigner(2).isEmpty());
    struct Case {
        qint64 row;
        const char* name;
        bool nullable;
        bool primaryKey;
        int length;
        int precision;
        const char* defaultValue;
    };
    // For ID, N and Y turn into nullable false and primary key true, with sizes 22 and 10. NOTE
    // has the flags the other way round and no sizes, so it expects 0 and 0; its default keeps the
    // quotes it was sent with.
    for (const Case& c :
         {Case{0, "ID", false, true, 22, 10, ""}, Case{1, "NOTE", true, false, 0, 0, "'none'"}}) {
        SCOPED_TRACE(c.name);
        const FmRootElementPtr form = buildForm(2, c.row);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->title(), QStringLiteral("Edit Column"));
        QStringList captions;
        for (const FmElementPtr& element : form->sections().first()->elements())
            captions.append(element->caption());
        EXPECT_EQ(captions, (QStringList{"Name", "Type", "Length", "Precision", "Scale", "Nullable",
                                         "Primary Key", "Default"}));
        ASSERT_EQ(grid.details.size(), 1);
        const TableColumnPtr column = grid.details[0].row.value<TableColumnPtr>();
        EXPECT_EQ(column->name, QString::fromLatin1(c.name));
        EXPECT_EQ(column->nullable, c.nullable);
        EXPECT_EQ(column->primarykey, c.primaryKey);
        EXPECT_FALSE(column->identity);
        EXPECT_EQ(column->length.toInt(), c.length);
        EXPECT_EQ(column->precision.toInt(), c.precision);
        // An invalid QVariant also converts to 0, so the comparison below could not tell a missing
        // scale from one set to 0.
        EXPECT_TRUE(column->scale.isValid());
        EXPECT_EQ(column->scale.toInt(), 0);
        EXPECT_EQ(column->defaultvalue, QString::fromLatin1(c.defaultValue));
    }
    // The edited column's type is offered although the server does not list it; the list came once.
    EXPECT_EQ(designer.getDataTypes(), (QStringList{"None", "NUMBER", "VARCHAR2", "CLOB"}));
    // The form was built twice, once for each row, yet the types were requested a single time.
    EXPECT_EQ(requestsOf(QStringLiteral("DataTypes")), 1);
}

TEST_F(OracleTableDesignerTest, aSavedColumnIsWrittenWithYAndNAndNamesAreComparedOnTheColumnName) {
    ASSERT_FALSE(openDesigner(2).isEmpty());
    auto column = std::make_shared<TableColumn>();
    column->name = QStringLiteral("ID");
    column->type = QStringLiteral("NUMBER");
    // As an add, the name ID collides with the existing first row, so saveRow refuses it and shows
    // the alert.
    designer.lastClickedButton = 1;
    EXPECT_FALSE(designer.saveRow(QVariant::fromValue(column)));
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("Duplicate Column."));

    // The edited note flips both flags.
    designer.lastClickedButton = 2;
    // The edit goes to NOTE's row. Saving it under its own name is no duplicate, although the same
    // name already stands in the table.
    grid.selected = 1;
    column->name = QStringLiteral("NOTE");
    column->type = QStringLiteral("VARCHAR2");
    column->length = 200;
    column->nullable = false;
    column->primarykey = true;
    ASSERT_TRUE(designer.saveRow(QVariant::fromValue(column)));
    // NOTE arrived with Y for nullable and N for primary key, so both cells must have changed. The
    // length goes into a cell that the server had left out.
    EXPECT_EQ(cellOf(1, "NULLABLE"), QStringLiteral("N"));
    EXPECT_EQ(cellOf(1, "ISPRIMARYKEY"), QStringLiteral("Y"));
    EXPECT_EQ(cellOf(1, "DATA_TYPE"), QStringLiteral("VARCHAR2"));
    EXPECT_EQ(cellOf(1, "DATA_LENGTH"), QStringLiteral("200"));
    // The refused add left no row behind, and the edit replaced its row instead of appending one.
    EXPECT_EQ(designer.count(), 2);
}

// A search changes the position of a row: with only NOTE shown it stands at 0, where the whole
// table has ID. A change applied by the shown position would hit the wrong column.
TEST_F(OracleTableDesignerTest, underASearchTheColumnSelectedAmongThoseShownIsTheOneChanged) {
    ASSERT_FALSE(openDesigner(2).isEmpty());
    expectSearchActsOnTheSelectedColumn(QStringLiteral("COLUMN_NAME"), QStringLiteral("ID"),
                                        QStringLiteral("NOTE"), QStringLiteral("VARCHAR2"));
}

} // namespace
