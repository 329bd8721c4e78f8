// The one fill that turns a screen table's row into a definition.
#include "framework/factory/ScreenRow.h"
#include "framework/QStringPrinter.h"
#include "framework/factory/ModuleScreenFactories.h"
#include "platform/Device.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// Presets an application in its constructor, so a case can tell the record's own value from one
// the row sets or one taken from the opener.
class ModuleTestScreenData : public BridgeScreenData {
public:
    ModuleTestScreenData() { application = QStringLiteral("APP_MODULE"); }
};

// What a module's own definition class adds, given through the row's extra.
struct HelpExtra {
    // A plain pointer that owns nothing; the test below gives it a string literal, which lives as
    // long as the program.
    const char* helpCommand;
};

// Tests every bit from 0 to ButtonCount - 1, so a comparison also fails on a button that is on
// without being expected. With bits 4 and 8 on it gives {4, 8}; being a set, the result does not
// depend on the order in which the row names them.
std::set<quint32> bitsOn(const BitManager& bits) {
    std::set<quint32> on;
    for (quint32 bit = 0; bit < BitManager::ButtonCount; ++bit)
        if (bits.getBit(bit))
            on.insert(bit);
    return on;
}

// A link from an opening screen with that id and application, whose transition the new screen inherits.
ParentPtr openedFrom(const ScreenDataPtr& opener) {
    // The link holds its screen weakly (the finish step below has to lock() it), so it does not
    // keep the opener alive. The caller must hold the opener until the fill is done.
    auto link = std::make_shared<Parent>();
    link->screen = opener;
    return link;
}

// Gives the opener a segue and an application of its own, so that what a new screen inherits
// differs from what its row or record sets.
ScreenDataPtr opener(const char* id, const char* application, const char* segue) {
    auto screen = std::make_shared<BridgeScreenData>();
    screen->id = QString::fromLatin1(id);
    screen->application = QString::fromLatin1(application);
    screen->toSegue = QString::fromLatin1(segue);
    return screen;
}

class ScreenRowTest : public ::testing::Test {
protected:
    // The overriding window size outlives a test, so it is cleared here, where it also happens
    // after a failed assertion. Otherwise the next test would run with the window of the last
    // case.
    void TearDown() override { Device::clearOverrideForTesting(); }
};

// Runs one row per case through the fill and checks the four results that depend on more than a
// plain copy: disclosure, buttons, segue and application.
TEST_F(ScreenRowTest, theFillFollowsTheRowAndItsDefaults) {
    // Held in a local for the whole test because the links made from it are weak. Its segue and
    // application differ from those in the rows and the record, so each expected text points to
    // one source.
    const ScreenDataPtr list = opener("SCREEN_LIST", "APP_OTHER", "Menus1");
    struct Case {
        const char* what;
        ScreenRow row;
        QSize window;
        bool disclosure;
        std::set<quint32> buttons;
        const char* segue;
        const char* application;
    };
    // The two windows choose the idiom: this one makes the fill take tabletButtons, the phone size
    // below makes it take phoneButtons.
    const QSize tablet{1024, 768};
    const QSize phone{390, 700};
    // A field that a row does not name keeps its default. For the disclosure, unset means derived:
    // it is on with a childscreen, a childChooser or a menu, while a set value wins both ways. For
    // the buttons the idiom's set joins the common one: {4, 8} with {1, 2, 3} for tablets and {30}
    // for phones gives {1, 2, 3, 4, 8} on the tablet and {4, 8, 30} on the phone.
    const std::vector<Case> cases{
        {"a child screen gives a disclosure",
         {.id = "A", .childscreen = "B"},
         tablet,
         true,
         {},
         "Menus1",
         "APP_MODULE"},
        {"a child chooser gives one",
         {.id = "A", .childChooser = "choose"},
         tablet,
         true,
         {},
         "Menus1",
         "APP_MODULE"},
        {"a menu gives one",
         {.id = "A", .menu = true, .tiles = {"B"}},
         tablet,
         true,
         {},
         "Menus1",
         "APP_MODULE"},
        {"a row leading nowhere has none",
         {.id = "A", .buttons = {4}},
         tablet,
         false,
         {4},
         "Menus1",
         "APP_MODULE"},
        {"a row may refuse the disclosure of its child",
         {.id = "A", .childscreen = "B", .disclosure = false},
         tablet,
         false,
         {},
         "Menus1",
         "APP_MODULE"},
        {"or show one without a child",
         {.id = "A", .disclosure = true},
         tablet,
         true,
         {},
         "Menus1",
         "APP_MODULE"},
        {"a tablet adds its buttons",
         {.id = "A", .buttons = {4, 8}, .tabletButtons = {1, 2, 3}, .phoneButtons = {30}},
         tablet,
         false,
         {1, 2, 3, 4, 8},
         "Menus1",
         "APP_MODULE"},
        {"a phone adds its own",
         {.id = "A", .buttons = {4, 8}, .tabletButtons = {1, 2, 3}, .phoneButtons = {30}},
         phone,
         false,
         {4, 8, 30},
         "Menus1",
         "APP_MODULE"},
        {"idiom buttons alone make the set",
         {.id = "A", .phoneButtons = {30}},
         phone,
         false,
         {30},
         "Menus1",
         "APP_MODULE"},
        {"a segue of the row wins over the opener's",
         {.id = "A", .segue = "Source"},
         tablet,
         false,
         {},
         "Source",
         "APP_MODULE"},
        {"an application of the row wins over the record's",
         {.id = "A", .application = "APP_FIXED"},
         tablet,
         false,
         {},
         "Menus1",
         "APP_FIXED"},
        {"or the opener's is taken",
         {.id = "A", .inheritsApplication = true},
         tablet,
         false,
         {},
         "Menus1",
         "APP_OTHER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before the fill, which picks the idiom's buttons while it builds the screen.
        Device::setOverrideForTesting(QSizeF(c.window));
        const auto screen = ModuleScreenFactories::screenFromTable<ModuleTestScreenData>(
            {c.row}, QStringLiteral("A"), openedFrom(list));
        EXPECT_EQ(screen->disclosure, c.disclosure);
        // Compares the whole set, so buttons of the other idiom would show up as extra bits.
        EXPECT_EQ(bitsOn(screen->buttonBits), c.buttons);
        EXPECT_EQ(screen->toSegue, QString::fromLatin1(c.segue));
        EXPECT_EQ(screen->application, QString::fromLatin1(c.application));
    }
}

TEST_F(ScreenRowTest, aRowStatesEveryFieldOfTheDefinitionAndUnsetTextsStayNull) {
    // Designated initialisers must name the fields in the order ScreenRow declares them, so
    // reordering the fields there stops this table from compiling.
    const std::vector<ScreenRow> rows{
        {.id = "SCREEN_TABLES",
         .title = "Tables",
         .dataController = "ModuleBridgeDataController",
         .rowView = "ColumnsRowViewController",
         .alternateRowView = "GenericRowViewController",
         .image = "tables",
         .form = "TableForm",
         .childscreen = "SCREEN_TABLE_HOME",
         .buttons = {4},
         .toolbarMethod = "showAction:",
         .type = "Module.Table, Module",
         .method = "GetTables",
         .parameters = {{"Database", "SCREEN_DATABASES"}, {"PLACEHOLDER_PARAM", "PLACEHOLDER_PARAM"}},
         .keyFields = {"Table", "Schema"},
         .titleField = "Database",
         .entity = "Tables"},
        {.id = "SCREEN_MENU", .tiles = {"SCREEN_TABLES", "SCREEN_VIEWS"}}};

    const auto tables = ModuleScreenFactories::screenFromTable<ModuleTestScreenData>(
        rows, QStringLiteral("SCREEN_TABLES"), nullptr);
    EXPECT_EQ(tables->id, QStringLiteral("SCREEN_TABLES"));
    EXPECT_EQ(tables->title, QStringLiteral("Tables"));
    EXPECT_EQ(tables->dataController, QStringLiteral("ModuleBridgeDataController"));
    EXPECT_EQ(tables->rowView, QStringLiteral("ColumnsRowViewController"));
    EXPECT_EQ(tables->alternateRowView, QStringLiteral("GenericRowViewController"));
    EXPECT_EQ(tables->image, QStringLiteral("tables"));
    // Some row fields land under another name: form goes to detailViewController, type to
    // brigeType, method to bridgeMethod, parameters to bridgeParameters and entity to
    // bridgeEntity.
    EXPECT_EQ(tables->detailViewController, QStringLiteral("TableForm"));
    EXPECT_EQ(tables->childscreen, QStringLiteral("SCREEN_TABLE_HOME"));
    EXPECT_EQ(tables->toolbarMethod, QStringLiteral("showAction:"));
    EXPECT_EQ(tables->brigeType, QStringLiteral("Module.Table, Module"));
    EXPECT_EQ(tables->bridgeMethod, QStringLiteral("GetTables"));
    // The keys must come back in the row's order, because parameters are sent to the bridge by
    // position.
    EXPECT_EQ(tables->bridgeParameters.keyEnumerator(), (QStringList{"Database", "PLACEHOLDER_PARAM"}));
    EXPECT_EQ(tables->bridgeParameters.objectForKey(QStringLiteral("Database")).toString(),
              QStringLiteral("SCREEN_DATABASES"));
    EXPECT_EQ(tables->keyFields, (QStringList{"Table", "Schema"}));
    EXPECT_EQ(tables->titleField, QStringLiteral("Database"));
    EXPECT_EQ(tables->bridgeEntity, QStringLiteral("Tables"));
    EXPECT_TRUE(tables->toSegue.isNull()) << "no opener, no transition";
    // isNull() is stricter than isEmpty(): a text filled from an empty literal would be empty but
    // not null and would fail here.
    for (const QString* unset :
         {&tables->determinBridgeParameters, &tables->determineChildScreen, &tables->selectMethod})
        EXPECT_TRUE(unset->isNull());

    // The menu keeps its tiles in order; it is a menu only when the row says so.
    const auto menu = ModuleScreenFactories::screenFromTable<ModuleTestScreenData>(
        rows, QStringLiteral("SCREEN_MENU"), nullptr);
    EXPECT_EQ(menu->childScreens, (QStringList{"SCREEN_TABLES", "SCREEN_VIEWS"}));
    // The row has tiles but leaves menu unset, so a list of child screens alone does not turn a
    // screen into a menu.
    EXPECT_FALSE(menu->contentismenu);

    // An id the table lacks: only what the record was made with.
    const auto bare = ModuleScreenFactories::screenFromTable<ModuleTestScreenData>(
        rows, QStringLiteral("SCREEN_NONE"), nullptr);
    // A missing id still yields a screen object, so a null check on the result does not tell a
    // caller that the row was not found.
    EXPECT_EQ(bare->application, QStringLiteral("APP_MODULE"));
    EXPECT_TRUE(bare->title.isNull());
    EXPECT_TRUE(bare->brigeType.isNull());
}

TEST_F(ScreenRowTest, theFinishStepSeesTheOpenerAndRunsAfterTheRowsFields) {
    // As a parameter list taking the id of whichever list opened it, titled after it.
    const std::vector<ScreenRow> rows{
        {.id = "SCREEN_PARAMETERS",
         .title = "Parameters",
         .method = "GetParameters",
         .parameters = {{"Database", "SCREEN_DATABASES"}},
         .finish = [](BridgeScreenData& screen, const ParentPtr& parent) {
             // Covers both a missing link and a link whose opener is already gone; either way the
             // name falls back to "nobody".
             const ScreenDataPtr from = parent ? parent->screen.lock() : nullptr;
             const QString opener = from ? from->id : QStringLiteral("nobody");
             // Appends to the title the row has already set. If the step ran before the row's
             // fields, the fill would overwrite the addition.
             screen.title += QStringLiteral(" of ") + opener;
             // setObject takes the value first and the key second, so this stores the opener's id
             // under "Function".
             screen.bridgeParameters.setObject(opener, QStringLiteral("Function"));
         }}};
    struct Case {
        const char* opener;
        const char* title;
    };
    // Both openers go through the same rows. The second title must not contain the first opener's
    // id, which shows that the step changes the new screen and leaves the row as it was.
    for (const Case c : {Case{"SCREEN_SCALAR", "Parameters of SCREEN_SCALAR"},
                         Case{"SCREEN_TABLE_VALUED", "Parameters of SCREEN_TABLE_VALUED"}}) {
        SCOPED_TRACE(c.opener);
        // The opener is a temporary that lives until the end of this statement. That is long
        // enough, since the finish step locks the link during the call.
        const auto screen = ModuleScreenFactories::screenFromTable<ModuleTestScreenData>(
            rows, QStringLiteral("SCREEN_PARAMETERS"), openedFrom(opener(c.opener, "APP_MODULE", "Menus1")));
        EXPECT_EQ(screen->title, QString::fromLatin1(c.title));
        // "Function" comes after "Database" because the row's parameters were in place when the
        // finish step added its own.
        EXPECT_EQ(screen->bridgeParameters.keyEnumerator(), (QStringList{"Database", "Function"}));
        EXPECT_EQ(screen->bridgeParameters.objectForKey(QStringLiteral("Function")).toString(),
                  QString::fromLatin1(c.opener));
    }
}

TEST_F(ScreenRowTest, aRowCarriesTheMembersOfItsModulesOwnDefinition) {
    const std::vector<ScreenRow> rows{{.id = "SCREEN_TABLES", .extra = HelpExtra{"sp_help"}},
                                      {.id = "SCREEN_KEYS"}};

    // Dereferenced without a check because this id is in the table; for an id the table lacks
    // findScreenRow gives null, as the last expectation shows.
    const HelpExtra* help = screenRowExtra<HelpExtra>(*findScreenRow(rows, QStringLiteral("SCREEN_TABLES")));
    ASSERT_NE(help, nullptr);
    EXPECT_STREQ(help->helpCommand, "sp_help");
    // A row without an extra gives null, so callers have to check the pointer before reading a
    // member.
    EXPECT_EQ(screenRowExtra<HelpExtra>(*findScreenRow(rows, QStringLiteral("SCREEN_KEYS"))), nullptr);
    EXPECT_EQ(findScreenRow(rows, QStringLiteral("SCREEN_NONE")), nullptr);
}

} // namespace
