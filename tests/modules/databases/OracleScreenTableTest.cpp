// The Oracle screen table, Script and the dependency lists against the calls the bridge receives.
#include "OracleListFixture.h"
#include "platform/Device.h"
#include "shell/theme/ThemedImage.h"

namespace {

// Every column any list or Script reads.
const QStringList kOraColumns{"USERNAME",        "TABLE_NAME",     "VIEW_NAME",      "INDEX_NAME",
                              "OBJECT_NAME",     "TRIGGER_NAME",   "TYPE_NAME",      "SEQUENCE_NAME",
                              "SYNONYM_NAME",    "PROCEDURE_NAME", "ARGUMENT_NAME",  "COLUMN_NAME",
                              "CONSTRAINT_NAME", "NAME",           "CONSTRAINT_TYPE"};

// Kind and method together make a call, so Triggers stands here three times, for Database, Table
// and View. A list added to the factory needs its pair here, or it opens without an answer from
// SetUp. The last two pairs serve the dependency lists, the others one list each.
const std::vector<ListCall> kOraCalls{
    {"User", "GetAllUsers"},        {"Table", "Tables"},          {"View", "Views"},
    {"Database", "Indexes"},        {"Procedure", "Procedures"},  {"Function", "Functions"},
    {"Database", "Triggers"},       {"Database", "Types"},        {"Database", "Sequences"},
    {"Database", "Synonyms"},       {"Package", "Packages"},      {"Database", "IndexColumns"},
    {"Package", "Children"},        {"Package", "Arguments"},     {"Procedure", "Arguments"},
    {"Function", "Arguments"},      {"Table", "Columns"},         {"Table", "Constraints"},
    {"Table", "ConstraintColumns"}, {"Table", "Indexes"},         {"Table", "IndexColumns"},
    {"Table", "Triggers"},          {"Table", "Browse"},          {"View", "Columns"},
    {"View", "Triggers"},           {"Database", "Dependencies"}, {"Database", "References"}};

// Each test starts as a tablet with every list call and Script answered. The tests then open lists
// below a chain of parents and compare the requests and the screen definitions with tables of
// expected values. Script presses go through one helper, which hands back only the parameters that
// differ between lists.
class OracleScreenTableTest : public OracleListFixture {
protected:
    void SetUp() override {
        // The base comes first, as it prepares the bridge that the answers below are added to.
        OracleListFixture::SetUp();
        // A tablet size makes the tables list carry buttons 1, 2 and 3, which the first test
        // expects.
        Device::setOverrideForTesting(QSizeF(1024, 768));
        for (const ListCall& call : kOraCalls)
            answer(call.kind, call.method, kOraColumns);
        // One column serves all entities here, so the statement cannot show which entity was asked
        // for; the parameters have to prove it.
        bridge.addReply(oracleType("Database"), QStringLiteral("Script"),
                        tableReply({"QUERY"}, {{QStringLiteral("CREATE something;")}}));
    }

    // The size override belongs to Device, not to the fixture, so it would carry over into later
    // tests if it were not cleared.
    void TearDown() override {
        Device::clearOverrideForTesting();
        OracleListFixture::TearDown();
    }

    // Script on the list's second row; the parameters after the connection token, once the studio opened.
    QStringList script(OracleList& list) {
        QJsonObject body;
        // The body comes back through the last argument and stays empty if the helper stops early.
        scriptSecondRow(list, QStringLiteral("CREATE something;"), body);
        // An empty list is returned instead of reading a missing body. The caller's comparison
        // then fails, as it expects three parameters.
        if (body.isEmpty())
            return {};
        EXPECT_EQ(body.value("PageSize").toInt(), -1);
        return textsAfterToken(body);
    }
};

// The parents are opened once and each case is opened below them. Besides the request, each case
// checks the views, key, title, child and buttons of its screen, and then Script where the list
// has an entity.
TEST_F(OracleScreenTableTest, everyListSendsItsCallAndEveryScriptItsObjectOwnerAndEntity) {
    std::deque<OracleList> ancestors;
    // Each list that some case needs as a parent stands in this chain, down to the children of a
    // package, whose arguments need procedure, package and owner. The deque keeps references to
    // its elements valid as the chain grows.
    const ParentPtr link = openChain(
        ancestors, {oracleId("USERS"), oracleId("TABLE"), oracleId("TABLE_CONSTRAINT"),
                    oracleId("TABLE_INDEX"), oracleId("VIEW"), oracleId("INDEX"), oracleId("PROCEDURE"),
                    oracleId("FUNCTION"), oracleId("PACKAGE"), oracleId("PACKAGE_CHILDREN")});
    // Oracle's lists hang below a user, so the owner plays the part the schema has in the MySQL
    // table and usually comes last.
    const QString owner = cell("User", "GetAllUsers", "USERNAME");
    const QString table = cell("Table", "Tables", "TABLE_NAME");
    const QString view = cell("View", "Views", "VIEW_NAME");
    // The object comes before its owner; both pairs are shared by the lists directly under a table
    // or a view.
    const QStringList ofTable{table, owner};
    const QStringList ofView{view, owner};

    // The base's values open each row without inner braces, and the eight fields below follow in
    // order. Four of them are neighbouring flags, so swapping two would still compile.
    struct Case : ListCase {
        // Used twice: as the screen's only key field, and as the column from which Script's first
        // parameter is expected. Empty only for the browse list, which has no key.
        const char* keyField;
        // A list below a single object often names that object's key column here: INDEX_COLUMNS
        // has INDEX_NAME, while its own key is COLUMN_NAME.
        const char* titleField;
        // Short id without the prefix. Empty means no child and so no disclosure.
        const char* child;
        const char* entity; // empty: no Script button
        // True for eight lists, the same eight that the dependency test opens. The triggers under
        // a table or view have a Script button but not these two.
        bool dependencies;  // Dependencies and References buttons
        // Only USERS sets this.
        bool tilesFirst;    // tiles with the column grid as alternate
        // Only TABLE_BROWSE_ID sets this. It wins over tilesFirst when the alternate is chosen.
        bool columnsOnly;   // no alternate, no switch
        // Adds button 40. FUNCTION_ARGUMENTS is the one list without it.
        bool share;
    };
    // The parameters do not follow one pattern, so check each row before copying it. A
    // constraint's columns send the table and then the constraint, with no owner. A table index's
    // columns send the index and the owner, with no table. A package's arguments send three
    // values: procedure, package, owner.
    const std::vector<Case> cases{
        {"USERS",
         "Users",
         "",
         {"User", "GetAllUsers"},
         {},
         "USERNAME",
         "name",
         "USER_HOME",
         "",
         false,
         true,
         false,
         true},
        {"TABLE",
         "Tables",
         "tables",
         {"Table", "Tables"},
         {owner},
         "TABLE_NAME",
         "",
         "TABLE_HOME",
         "TABLE",
         true,
         false,
         false,
         true},
        {"VIEW",
         "Views",
         "views",
         {"View", "Views"},
         {owner},
         "VIEW_NAME",
         "",
         "VIEW_HOME_ID",
         "VIEW",
         true,
         false,
         false,
         true},
        {"INDEX",
         "Indexes",
         "indexes",
         {"Database", "Indexes"},
         {owner},
         "INDEX_NAME",
         "",
         "INDEX_COLUMNS",
         "INDEX",
         false,
         false,
         false,
         true},
        {"PROCEDURE",
         "Procedures",
         "procedures",
         {"Procedure", "Procedures"},
         {owner},
         "OBJECT_NAME",
         "",
         "PROCEDURE_ARGUMENTS",
         "PROCEDURE",
         true,
         false,
         false,
         true},
        {"FUNCTION",
         "Functions",
         "functions",
         {"Function", "Functions"},
         {owner},
         "OBJECT_NAME",
         "",
         "FUNCTION_ARGUMENTS",
         "FUNCTION",
         true,
         false,
         false,
         true},
        {"TRIGGER",
         "Triggers",
         "triggers",
         {"Database", "Triggers"},
         {owner},
         "TRIGGER_NAME",
         "",
         "",
         "TRIGGER",
         true,
         false,
         false,
         true},
        {"TYPE",
         "Types",
         "types",
         {"Database", "Types"},
         {owner},
         "TYPE_NAME",
         "",
         "",
         "TYPE",
         true,
         false,
         false,
         true},
        {"SEQUENCE",
         "Sequences",
         "sequences",
         {"Database", "Sequences"},
         {owner},
         "SEQUENCE_NAME",
         "",
         "",
         "SEQUENCE",
         true,
         false,
         false,
         true},
        {"SYNONYM",
         "Synonyms",
         "aliases",
         {"Database", "Synonyms"},
         {owner},
         "SYNONYM_NAME",
         "",
         "",
         "SYNONYM",
         false,
         false,
         false,
         true},
        {"PACKAGE",
         "Packages",
         "packages",
         {"Package", "Packages"},
         {owner},
         "OBJECT_NAME",
         "",
         "PACKAGE_CHILDREN",
         "PACKAGE",
         true,
         false,
         false,
         true},
        {"INDEX_COLUMNS",
         "Columns",
         "columns",
         {"Database", "IndexColumns"},
         {cell("Database", "Indexes", "INDEX_NAME"), owner},
         "COLUMN_NAME",
         "INDEX_NAME",
         "",
         "",
         false,
         false,
         false,
         true},
        {"PACKAGE_CHILDREN",
         "Columns",
         "procedures",
         {"Package", "Children"},
         {cell("Package", "Packages", "OBJECT_NAME"), owner},
         "PROCEDURE_NAME",
         "OBJECT_NAME",
         "PACKAGE_ARGUMENTS",
         "",
         false,
         false,
         false,
         true},
        {"PACKAGE_ARGUMENTS",
         "Columns",
         "arguments",
         {"Package", "Arguments"},
         {cell("Package", "Children", "PROCEDURE_NAME"), cell("Package", "Packages", "OBJECT_NAME"), owner},
         "ARGUMENT_NAME",
         "PROCEDURE_NAME",
         "",
         "",
         false,
         false,
         false,
         true},
        {"PROCEDURE_ARGUMENTS",
         "Arguments",
         "arguments",
         {"Procedure", "Arguments"},
         {cell("Procedure", "Procedures", "OBJECT_NAME"), owner},
         "ARGUMENT_NAME",
         "OBJECT_NAME",
         "",
         "",
         false,
         false,
         false,
         true},
        {"FUNCTION_ARGUMENTS",
         "Columns",
         "arguments",
         {"Function", "Arguments"},
         {cell("Function", "Functions", "OBJECT_NAME"), owner},
         "ARGUMENT_NAME",
         "OBJECT_NAME",
         "",
         "",
         false,
         false,
         false,
         false},
        {"TABLE_COLUMN",
         "Columns",
         "columns",
         {"Table", "Columns"},
         ofTable,
         "COLUMN_NAME",
         "",
         "",
         "",
         false,
         false,
         false,
         true},
        {"TABLE_CONSTRAINT",
         "Constraints",
         "constraints",
         {"Table", "Constraints"},
         ofTable,
         "CONSTRAINT_NAME",
         "",
         "TABLE_CONSTRAINT_COLUMNS",
         "CONSTRAINT",
         false,
         false,
         false,
         true},
        {"TABLE_CONSTRAINT_COLUMNS",
         "Columns",
         "columns",
         {"Table", "ConstraintColumns"},
         {table, cell("Table", "Constraints", "CONSTRAINT_NAME")},
         "COLUMN_NAME",
         "CONSTRAINT_NAME",
         "",
         "",
         false,
         false,
         false,
         true},
        {"TABLE_INDEX",
         "Indexes",
         "indexes",
         {"Table", "Indexes"},
         ofTable,
         "INDEX_NAME",
         "",
         "TABLE_INDEX_COLUMNS",
         "INDEX",
         false,
         false,
         false,
         true},
        {"TABLE_INDEX_COLUMNS",
         "Columns",
         "columns",
         {"Table", "IndexColumns"},
         {cell("Table", "Indexes", "INDEX_NAME"), owner},
         "COLUMN_NAME",
         "INDEX_NAME",
         "",
         "",
         false,
         false,
         false,
         true},
        {"TABLE_TRIGGER",
         "Triggers",
         "triggers",
         {"Table", "Triggers"},
         ofTable,
         "TRIGGER_NAME",
         "",
         "",
         "TRIGGER",
         false,
         false,
         false,
         true},
        {"TABLE_BROWSE_ID",
         "Browse",
         "columns",
         {"Table", "Browse"},
         ofTable,
         "",
         "",
         "",
         "",
         false,
         false,
         true,
         true},
        {"VIEW_COLUMN",
         "Columns",
         "columns",
         {"View", "Columns"},
         ofView,
         "COLUMN_NAME",
         "",
         "",
         "",
         false,
         false,
         false,
         true},
        {"VIEW_TRIGGER",
         "Triggers",
         "triggers",
         {"View", "Triggers"},
         ofView,
         "TRIGGER_NAME",
         "",
         "",
         "TRIGGER",
         false,
         false,
         false,
         true},
    };
    const char* const columns = "ColumnsRowViewController";
    const char* const tiles = "GenericRowViewController";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A fresh list for each case keeps the grid, selection and screen of one from reaching the
        // next.
        OracleList list;
        openListCase(list, c, oracleId(c.id), link);
        EXPECT_EQ(list.screen->dataController, QStringLiteral("OracleBridgeDataController"));
        EXPECT_EQ(list.screen->rowView, QString::fromLatin1(c.tilesFirst ? tiles : columns));
        // Browse expects an empty text, USERS the column grid, and the others tiles.
        EXPECT_EQ(list.screen->alternateRowView,
                  QString::fromLatin1(c.columnsOnly ? "" : (c.tilesFirst ? columns : tiles)));
        // An empty key field stands for an empty list, which is not equal to a list holding one
        // empty text.
        EXPECT_EQ(list.screen->keyFields,
                  *c.keyField ? QStringList{QString::fromLatin1(c.keyField)} : QStringList());
        EXPECT_EQ(list.screen->titleField, QString::fromLatin1(c.titleField));
        // The empty case is taken apart because oracleId would turn "" into the bare prefix, which
        // is not empty.
        EXPECT_EQ(list.screen->childscreen, *c.child ? oracleId(c.child) : QString());
        EXPECT_EQ(list.screen->disclosure, *c.child != 0);
        EXPECT_EQ(list.screen->bridgeEntity, QString::fromLatin1(c.entity));
        // These five are common to every list; the flags of the case add the rest. TABLE ends up
        // with 1, 2, 3, 4, 5, 7, 8, 10, 11, 12, 27, 35 and 40, browse with only 4, 5, 7, 12, 27
        // and 40.
        std::vector<quint32> buttons{4, 5, 7, 12, 27};
        if (c.share)
            buttons.push_back(40);
        // Without an alternate view there is nothing to switch to, so 35 is left out.
        if (!c.columnsOnly)
            buttons.push_back(35);
        if (*c.entity)
            buttons.push_back(8);
        if (c.dependencies)
            buttons.insert(buttons.end(), {10, 11});
        // The tables list's editing buttons by idiom; the test runs as a tablet.
        if (QLatin1String(c.id) == QLatin1String("TABLE"))
            buttons.insert(buttons.end(), {1, 2, 3});
        // The numbers were appended out of order, and vectors compare element by element, so they
        // are sorted before the comparison.
        std::sort(buttons.begin(), buttons.end());
        EXPECT_EQ(buttonsOf(*list.screen), buttons);
        if (*c.entity) {
            // The key is looked up in the list's own answer. VIEW expects its view name, the owner
            // and "VIEW"; a trigger under a table expects the trigger name, the owner and
            // "TRIGGER", without the table.
            EXPECT_EQ(script(list), (QStringList{cell(c.call.kind, c.call.method, c.keyField), owner,
                                                 QString::fromLatin1(c.entity)}));
        }
    }
}

// Each opener is checked in two ways: first the two lists are opened directly below its selected
// row, then its own two actions are pressed on a grid that records the transitions.
TEST_F(OracleScreenTableTest, dependencyListsAskTheOppositeOfATableOrViewAndOpenByTheOpenersTransition) {
    std::deque<OracleList> ancestors;
    const ParentPtr users = openChain(ancestors, {oracleId("USERS")});
    // Set on the users list, before any opener is opened below it. The later check finds this name
    // in the recorded transitions, which shows that it comes from the list above and not from the
    // opener itself.
    ancestors.front().screen->toSegue = QStringLiteral("Menus2");
    const QString owner = cell("User", "GetAllUsers", "USERNAME");

    struct Case {
        const char* opener;
        ListCall call;
        const char* key;
        // Decides which of the two methods an id asks for.
        bool tableOrView;
    };
    // These are the lists whose dependencies flag is set in the first test; a list that gains the
    // two buttons belongs here as well.
    const std::vector<Case> cases{
        {"TABLE", {"Table", "Tables"}, "TABLE_NAME", true},
        {"VIEW", {"View", "Views"}, "VIEW_NAME", true},
        {"PROCEDURE", {"Procedure", "Procedures"}, "OBJECT_NAME", false},
        {"FUNCTION", {"Function", "Functions"}, "OBJECT_NAME", false},
        {"TRIGGER", {"Database", "Triggers"}, "TRIGGER_NAME", false},
        {"TYPE", {"Database", "Types"}, "TYPE_NAME", false},
        {"SEQUENCE", {"Database", "Sequences"}, "SEQUENCE_NAME", false},
        {"PACKAGE", {"Package", "Packages"}, "OBJECT_NAME", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        OracleList opener;
        // An empty body would mean that no request was sent, and the rest of the case would have
        // no rows to work on.
        ASSERT_FALSE(open(opener, oracleId(c.opener), users).isEmpty());
        // The second row is selected before the parent is made, since the expected key is that
        // row's. Selecting it afterwards would leave the parent without it.
        opener.grid.selected = 1;
        const ParentPtr link = opener.grid.createParent();
        // Both lists send the same two values. No entity goes with them, unlike Script.
        const QStringList parameters{cell(c.call.kind, c.call.method, c.key), owner};

        for (const char* id : {"DEPENDENCY", "REFERENCE"}) {
            SCOPED_TRACE(id);
            // Tells which of the two lists is open, whatever method it ends up calling.
            const bool dependencies = QLatin1String(id) == QLatin1String("DEPENDENCY");
            OracleList list;
            const QJsonObject body = open(list, oracleId(id), link);
            EXPECT_EQ(body.value("Type").toString(), oracleType("Database"));
            // Equal flags mean Dependencies. For TABLE the DEPENDENCY id gives true and true, so
            // Dependencies is called. For PROCEDURE it gives false and true, so References is
            // called, and its REFERENCE id, false and false, calls Dependencies.
            EXPECT_EQ(body.value("Method").toString(), c.tableOrView == dependencies
                                                           ? QStringLiteral("Dependencies")
                                                           : QStringLiteral("References"));
            EXPECT_EQ(textsAfterToken(body), parameters);
            EXPECT_EQ(list.screen->keyFields, QStringList{"NAME"});
            // Title and image follow the id and not the method, so a procedure's DEPENDENCY list
            // is titled Dependencies although it calls References.
            EXPECT_EQ(list.screen->title,
                      dependencies ? QStringLiteral("Dependencies") : QStringLiteral("References"));
            EXPECT_EQ(list.screen->image,
                      dependencies ? QStringLiteral("odependency") : QStringLiteral("oreference"));
            EXPECT_FALSE(list.screen->disclosure);
            EXPECT_EQ(buttonsOf(*list.screen), (std::vector<quint32>{4, 5, 7, 12, 27, 35, 40}));
        }

        // The actions open them by the transition of the list's own opener, naming them as the list's
        // child only while the transition runs.
        ChildNotingGrid watched;
        // The second grid shares the opener's screen object, so a child name set on that screen
        // during a transition is visible to the grid. Its link is the users list, where the
        // transition's name was set.
        watched.screenDefinition = opener.screen;
        watched.link = users;
        watched.attach(&opener.controller);
        // Kept for the last check, as the actions change this field for a moment.
        const QString ownChild = opener.screen->childscreen;
        // Drops earlier alerts, so the count of one below belongs to this press alone.
        alerts.clear();
        // No row has been selected on the new grid yet, so the action must show the alert and
        // start no transition.
        opener.controller.dependentTouched(nullptr);
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("Please select a Row."));
        EXPECT_TRUE(watched.segues.isEmpty());
        watched.selected = 1;
        opener.controller.dependentTouched(nullptr);
        opener.controller.referenceTouched(nullptr);
        // A fatal check, because the next lines read entries 0 and 1.
        ASSERT_EQ(watched.segues.size(), 2);
        EXPECT_EQ(watched.segues[0].first, QStringLiteral("Menus2"));
        EXPECT_EQ(watched.segues[1].first, QStringLiteral("Menus2"));
        // Recorded inside the transition, before the field is put back; read afterwards, the two
        // names would be gone.
        EXPECT_EQ(watched.childDuringSegue, (QStringList{oracleId("DEPENDENCY"), oracleId("REFERENCE")}));
        // The screen object outlives the action. If the name were left in place, opening a row
        // later would lead to the references instead of the list's own child.
        EXPECT_EQ(opener.screen->childscreen, ownChild);
    }
}

// Covers the ids outside the list table, then runs over every id of the factory for its picture,
// and last compares the tables list on both device sizes.
TEST_F(OracleScreenTableTest, menusDesignerQueryScreensUnknownIdsAndTheTablesButtonsByIdiom) {
    const ParentPtr link = menusLink(oracleId("USERS"));
    // A child missing from a menu would leave its list out of reach from there, so the children
    // are listed in full and in order.
    expectMenus(link, {
                          {oracleId("USER_HOME"),
                           "Objects",
                           "user",
                           "USERNAME",
                           {oracleId("TABLE"), oracleId("VIEW"), oracleId("INDEX"), oracleId("PROCEDURE"),
                            oracleId("FUNCTION"), oracleId("TRIGGER"), oracleId("TYPE"), oracleId("SEQUENCE"),
                            oracleId("SYNONYM"), oracleId("PACKAGE")}},
                          {oracleId("TABLE_HOME"),
                           "Objects",
                           "",
                           "TABLE_NAME",
                           {oracleId("TABLE_COLUMN"), oracleId("TABLE_CONSTRAINT"), oracleId("TABLE_INDEX"),
                            oracleId("TABLE_TRIGGER"), oracleId("TABLE_BROWSE_ID")}},
                          {oracleId("VIEW_HOME_ID"),
                           "Objects",
                           "",
                           "VIEW_NAME",
                           {oracleId("VIEW_COLUMN"), oracleId("VIEW_TRIGGER")}},
                      });

    // The cast is unchecked and only opens the way to the bridge fields, which the base type
    // returned by the factory does not offer.
    const auto designer = std::static_pointer_cast<BridgeScreenData>(
        OracleScreenFactory::GetScreen(oracleId("TABLE_ADD_EDIT_ID"), link));
    EXPECT_EQ(designer->title, QStringLiteral("Table"));
    EXPECT_EQ(designer->dataController, QStringLiteral("TableAddEditDataController"));
    EXPECT_EQ(designer->detailViewController, QStringLiteral("TableColumnDetailViewController"));
    EXPECT_EQ(designer->rowView, QStringLiteral("ColumnsRowViewController"));
    // With no alternate view, the designer's buttons below do not contain 35 either.
    EXPECT_TRUE(designer->alternateRowView.isEmpty());
    EXPECT_EQ(designer->brigeType, oracleType("Table"));
    EXPECT_EQ(designer->bridgeMethod, QStringLiteral("Columns"));
    // Names where the parameters come from, in place of fixed ones; the MySQL designer uses the
    // same name.
    EXPECT_EQ(designer->determinBridgeParameters, QStringLiteral("tableParameters"));
    EXPECT_EQ(buttonsOf(*designer), (std::vector<quint32>{1, 2, 3, 8, 12, 40}));

    // The studio's screens take the opener's application.
    expectQueryScreens(QStringLiteral("OracleQueryDataController"));

    // An id the factory does not know still gives a screen, so callers get an object and not null.
    expectBareScreen(oracleId("NOTHING"), link, QStringLiteral("Menus2"));

    // Rows and tiles recolour the master picture; a missing one would show the question mark.
    for (const QString& id : OracleScreenFactory::screenIds()) {
        // Going through screenIds means that a newly added screen is checked without a new row
        // here.
        const ScreenDataPtr screen = OracleScreenFactory::GetScreen(id, link);
        // Screens without a picture are passed over, since the suffix alone would be looked up as
        // a name.
        if (!screen->image.isEmpty()) {
            // The looked-up name is the screen's image with "Black" added: "odependency" needs a
            // picture named "odependencyBlack".
            EXPECT_TRUE(ThemedImage::hasImageNamed(screen->image + QStringLiteral("Black")))
                << id.toStdString() << " " << screen->image.toStdString();
        }
    }

    // A phone gets the add/edit/delete popup instead of the three buttons.
    struct Idiom {
        const char* name;
        QSizeF size;
        std::vector<quint32> editing;
    };
    // Both sizes run in one test, each replacing the override before it; TearDown clears the last.
    for (const Idiom& idiom :
         {Idiom{"tablet", QSizeF(1024, 768), {1, 2, 3}}, Idiom{"phone", QSizeF(375, 667), {30}}}) {
        SCOPED_TRACE(idiom.name);
        // Has to be in force before the screen is made below, or the pass would compare the
        // buttons of the previous size.
        Device::setOverrideForTesting(idiom.size);
        // The part that does not depend on the device, equal to what the first test builds for
        // TABLE without its editing buttons.
        std::vector<quint32> buttons{4, 5, 7, 8, 10, 11, 12, 27, 35, 40};
        buttons.insert(buttons.end(), idiom.editing.begin(), idiom.editing.end());
        // The editing buttons were put at the end. On a phone 30 has to move between 27 and 35, on
        // a tablet 1, 2 and 3 to the front.
        std::sort(buttons.begin(), buttons.end());
        EXPECT_EQ(buttonsOf(*OracleScreenFactory::GetScreen(oracleId("TABLE"), link)), buttons);
    }
}

} // namespace
