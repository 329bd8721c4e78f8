// The Visual Studio screen table: the ten definitions and the bodies of the lists that need no builder.
#include "VisualStudioFixture.h"
#include "framework/data/TableDataController.h"
#include "framework/screens/BridgeScreenData.h"
#include "modules/visualstudio/VisualStudioScreenFactory.h"

namespace {

// The definitions are read straight from the factory, first the ten known ids and then an unknown
// one. The last test goes a step further and lets a plain TableDataController load two of them, to
// see the request that a definition alone leads to.
class VisualStudioScreenTableTest : public VisualStudioFixture {};

TEST_F(VisualStudioScreenTableTest, everyScreenHasItsTitleControllerRowsToolbarAndCall) {
    // One expected definition. An empty string means the field must be left empty, and an empty
    // method marks a screen that loads nothing from the bridge, so its service must be empty too.
    struct Case {
        const char* id;
        const char* title;
        const char* controller;
        const char* rowView;
        const char* alternate;
        bool disclosure;
        std::vector<quint32> buttons;
        const char* method;
        const char* builder;
        const char* key;
        const char* titleField;
        const char* image;
        const char* child;
    };
    // The row views that the lists share, used both ways round: the GAC list shows C with P as the
    // alternate, the two unit test lists P with C.
    const char* P = "ListSelectRowViewController";
    const char* C = "ListSelectColumnsRowViewController";
    // The order of the rows counts, since their ids are compared as a list with screenIds().
    // Button numbers stand in ascending order, to be compared with what buttonsOf reads from the
    // definition.
    const std::vector<Case> cases{
        {"SCREEN_VISUALSTUDIO_HOME",
         "Visual Studio",
         "VisualStudioHomeDataController",
         "",
         "",
         false,
         {12, 31},
         "",
         "",
         "",
         "",
         "",
         ""},
        {"SCREEN_VISUALSTUDIO_EXPLORER",
         "Explorer",
         "VisualStudioExplorerDataController",
         "VisualStudioExplorerRowViewController",
         C,
         true,
         {1, 2, 3, 4, 27, 32, 35},
         "OpenSolution",
         "explorerParameters",
         "Name",
         "Name",
         "",
         ""},
        {"SCREEN_VISUALSTUDIO_ADD_REFERENCE_SOLUTION",
         "Add Reference",
         "AddReferenceDataController",
         P,
         "",
         true,
         {4, 27},
         "GetProjects",
         "getReferenceParameters",
         "Name",
         "",
         "workitems",
         ""},
        {"SCREEN_VISUALSTUDIO_ADD_GAC",
         "Add Reference",
         "AddReferenceDataController",
         C,
         P,
         true,
         {4, 27, 35},
         "GetGAC",
         "getReferenceParameters",
         "Name",
         "",
         "workitems",
         ""},
        {"SCREEN_VISUALSTUDIO_BUILD_CONFIG",
         "Configuration",
         "AddReferenceDataController",
         C,
         "",
         true,
         {4, 27},
         "GetConfig",
         "",
         "Config",
         "",
         "workitems",
         ""},
        {"SCREEN_VISUALSTUDIO_ERROR_LIST",
         "Errors",
         "AddReferenceDataController",
         C,
         "",
         true,
         {4, 27},
         "GetErrorList",
         "",
         "File",
         "",
         "alerts",
         ""},
        {"SCREEN_VISUALSTUDIO_UNIT_TEST_ID",
         "Test Classes",
         "UnitTestDataController",
         P,
         C,
         true,
         {4, 14, 27, 35},
         "GetUnitTests",
         "unittestParameters",
         "Name",
         "",
         "unittests",
         "SCREEN_VISUALSTUDIO_UNIT_TEST_METHODS_ID"},
        {"SCREEN_VISUALSTUDIO_UNIT_TEST_METHODS_ID",
         "Test Methods",
         "UnitTestDataController",
         P,
         C,
         false,
         {4, 14, 27, 35},
         "GetUnitTestMethods",
         "unittestParameters",
         "Name",
         "",
         "unittests",
         "SCREEN_VISUALSTUDIO_UNIT_TEST_METHODS_ID"},
        {"SCREEN_VISUALSTUDIO_RUN_UNIT_TEST_ID",
         "Results",
         "UnitTestDataController",
         C,
         "",
         false,
         {4, 13, 27, 40},
         "RunUnitTest",
         "unittestParameters",
         "TestName",
         "",
         "unittests",
         ""},
        {"SCREEN_VISUALSTUDIO_REFLECTOR_ID",
         "Object Browser",
         "ReflectorDataController",
         P,
         "",
         true,
         {4, 8, 27, 35},
         "GetReflectionChilds",
         "reflectorParameters",
         "Name",
         "Name",
         "",
         ""},
    };
    QStringList ids;
    for (const Case& c : cases)
        ids.append(QString::fromLatin1(c.id));
    EXPECT_EQ(VisualStudioScreenFactory::screenIds(), ids);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const auto screen = std::dynamic_pointer_cast<BridgeScreenData>(
            VisualStudioScreenFactory::GetScreen(QString::fromLatin1(c.id), nullptr));
        // A null pointer means there is no definition or one of another type. The test stops then,
        // because the checks below read through the pointer.
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->id, QString::fromLatin1(c.id));
        EXPECT_EQ(screen->application, QStringLiteral("APP_VISUALSTUDIO"));
        EXPECT_TRUE(screen->toSegue.isEmpty()) << "asked for with no parent";
        EXPECT_EQ(screen->title, QString::fromLatin1(c.title));
        EXPECT_EQ(screen->dataController, QString::fromLatin1(c.controller));
        EXPECT_EQ(screen->rowView, QString::fromLatin1(c.rowView));
        EXPECT_EQ(screen->alternateRowView, QString::fromLatin1(c.alternate));
        EXPECT_EQ(screen->disclosure, c.disclosure);
        EXPECT_EQ(buttonsOf(*screen), c.buttons);
        // Home is the one row with an empty method, so it is the one that must name no service.
        const bool list = *c.method != '\0';
        EXPECT_EQ(screen->brigeType, list ? kVisualStudioService : QString());
        EXPECT_EQ(screen->bridgeMethod, QString::fromLatin1(c.method));
        EXPECT_EQ(screen->determinBridgeParameters, QString::fromLatin1(c.builder));
        // No definition carries parameters of its own; where they depend on the screen, it names a
        // builder for them instead.
        EXPECT_TRUE(screen->bridgeParameters.count() == 0);
        // A list holding one empty string is not equal to an empty list, so a screen with no key
        // is compared with a list of no elements.
        EXPECT_EQ(screen->keyFields, *c.key ? QStringList{QString::fromLatin1(c.key)} : QStringList());
        EXPECT_EQ(screen->titleField, QString::fromLatin1(c.titleField));
        EXPECT_EQ(screen->image, QString::fromLatin1(c.image));
        EXPECT_EQ(screen->childscreen, QString::fromLatin1(c.child));
    }
}

TEST_F(VisualStudioScreenTableTest, anUnknownIdHasOnlyItsIdTheOpenersTransitionAndApplication) {
    // Made with no parent, this screen has an empty toSegue, so the transition is set by hand for
    // the unknown screen to take over.
    const ScreenDataPtr opener =
        VisualStudioScreenFactory::GetScreen(QStringLiteral("SCREEN_VISUALSTUDIO_HOME"), nullptr);
    opener->toSegue = QStringLiteral("VISUAL_STUDIO");
    auto link = std::make_shared<Parent>();
    link->screen = opener;

    const auto screen = std::static_pointer_cast<BridgeScreenData>(
        VisualStudioScreenFactory::GetScreen(QStringLiteral("SCREEN_VISUALSTUDIO_NOTHING"), link));

    EXPECT_EQ(screen->id, QStringLiteral("SCREEN_VISUALSTUDIO_NOTHING"));
    EXPECT_EQ(screen->toSegue, QStringLiteral("VISUAL_STUDIO"));
    EXPECT_EQ(screen->application, QStringLiteral("APP_VISUALSTUDIO"));
    EXPECT_TRUE(screen->title.isEmpty());
    EXPECT_TRUE(screen->dataController.isEmpty());
    EXPECT_TRUE(screen->brigeType.isEmpty());
    // Button 4 is on nine of the ten known screens, all but home, so its absence shows that no
    // toolbar was filled in.
    EXPECT_FALSE(screen->buttonBits.getBit(4));
}

TEST_F(VisualStudioScreenTableTest, theConfigurationAndErrorListsSendTheConnectionTokenAlone) {
    // Both methods get the same table; its contents do not matter here, as only the request is
    // compared.
    for (const char* method : {"GetConfig", "GetErrorList"})
        bridge.addReply(kVisualStudioService, QString::fromLatin1(method),
                        tableReply({"Config", "File"}, {{"a", "b"}}));
    for (const auto& [id, method] : std::vector<std::pair<const char*, const char*>>{
             {"SCREEN_VISUALSTUDIO_BUILD_CONFIG", "GetConfig"},
             {"SCREEN_VISUALSTUDIO_ERROR_LIST", "GetErrorList"}}) {
        SCOPED_TRACE(id);
        // Locals are destroyed in reverse order, so the controller goes before the grid it is
        // attached to.
        GridDouble grid;
        TableDataController controller;
        grid.screenDefinition = VisualStudioScreenFactory::GetScreen(QString::fromLatin1(id), nullptr);
        grid.attach(&controller);
        // The bridge keeps its requests from one round to the next, so the new one is found by
        // position: with one already recorded, before is 1, the wait is for two and at(1) is read.
        const qsizetype before = bridge.requests().size();

        controller.loadData(nullptr);

        ASSERT_TRUE(waitForRequests(before + 1));
        const QJsonObject body = bridge.requests().at(before).body;
        EXPECT_EQ(body.value("Type").toString(), kVisualStudioService);
        EXPECT_EQ(body.value("Method").toString(), QString::fromLatin1(method));
        // These definitions name no builder and carry no parameters, which leaves the token as the
        // only element.
        EXPECT_EQ(body.value("Parameters").toArray(), QJsonArray{kConnection});
        // The reply must be handled before the round ends, or it could arrive when the grid and
        // controller are already gone.
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid.afterLoadCount > 0; }, kWait));
    }
}

} // namespace
