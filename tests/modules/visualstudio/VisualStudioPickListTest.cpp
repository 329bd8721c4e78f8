// The command pick lists: each of the four command screens lists with the parameters it was given, shows
// every row with the list's image and hands a tapped row and its index to the list's handler.
#include "VisualStudioFixture.h"
#include "core/bridge/ResponseRow.h"
#include "modules/visualstudio/TemplateSelectDataController.h"
#include "modules/visualstudio/VisualStudioScreenFactory.h"
#include "shell/controllers/ListSelectViewController.h"
#include "support/ModuleWindowFixture.h"

namespace {

// Each case runs against the fixture's bridge in a MainWindow of its own. A
// ListSelectViewController gets its parameters, image and screen definition, the window shows it,
// and the test then reads the request sent, the images of the loaded rows and what the handler was
// given. The test parameter is the window size.
class VisualStudioPickListTest : public ModuleWindowFixture {
protected:
    void registerModule() override { registerVisualStudioModule(); }
};

TEST_P(VisualStudioPickListTest, aCommandListSendsItsParametersShowsItsImageAndHandsOverTheTappedRow) {
    const QStringList columns{"Name", "Config", "File", "Id"};
    const QList<QStringList> rows{
        {"Core", "Debug", "a.cs", "p1"}, {"Web", "Release", "b.cs", "p2"}, {"Tests", "Test", "c.cs", "p3"}};
    struct Case {
        const char* screen;
        const char* method;
        QVariantList given;
        QJsonArray sent;
        const char* image;
    };
    // The connection token goes first and the list's own parameters follow: {"p9"} becomes
    // {kConnection, "p9"}. An empty string still counts as a parameter, so GetGAC gets two values,
    // while the last two lists send the token alone. The first and third screens are given
    // "labels" although their definitions name "workitems", so the list's image must win.
    const Case cases[] = {
        {"SCREEN_VISUALSTUDIO_ADD_REFERENCE_SOLUTION", "GetProjects", {"p9"}, {kConnection, "p9"}, "labels"},
        {"SCREEN_VISUALSTUDIO_ADD_GAC", "GetGAC", {""}, {kConnection, ""}, "workitems"},
        {"SCREEN_VISUALSTUDIO_BUILD_CONFIG", "GetConfig", {}, {kConnection}, "labels"},
        {"SCREEN_VISUALSTUDIO_ERROR_LIST", "GetErrorList", {}, {kConnection}, "alerts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        bridge.addReply(kVisualStudioService, QString::fromLatin1(c.method), tableReply(columns, rows));
        QList<std::pair<QString, qint64>> handed;
        auto* list = new ListSelectViewController(QVariantList(), [&](const QVariant& row, qint64 index) {
            const ResponseRowPtr picked = row.value<ResponseRowPtr>();
            const BaseDataController* source =
                qobject_cast<ListSelectViewController*>(window->navigationController()->topViewController())
                    ->dataController.get();
            handed.append(
                {picked ? picked->GetColumnValue("Id", source->table->Columns).toString() : QString(),
                 index});
        });
        list->image = QString::fromLatin1(c.image);
        list->bridgeParameters = c.given;
        list->setScreen(VisualStudioScreenFactory::GetScreen(QString::fromLatin1(c.screen), nullptr));

        Device::setOverrideForTesting(QSizeF(GetParam()));
        window = std::make_unique<MainWindow>();
        window->resize(GetParam());
        window->navigationController()->setRootViewController(list);
        window->show();
        // The reply comes through the event loop, and the checks below read rows 0 to 2, so the
        // case stops here unless three rows have arrived.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return list->dataController && list->dataController->count() == 3; }, kScreenWait));
        EXPECT_EQ(lastParametersOf(QString::fromLatin1(c.method)), c.sent);
        for (qint64 row = 0; row < 3; ++row)
            EXPECT_EQ(list->dataController->getGMGridData(row)->Image, QString::fromLatin1(c.image)) << row;

        // Index 2 is the last of the three rows and 7 lies past the end, so the handler may hear
        // of the first tap only.
        QMetaObject::invokeMethod(list->dataController.get(), "tapOnDisclosure", Q_ARG(qint64, 2));
        QMetaObject::invokeMethod(list->dataController.get(), "tapOnDisclosure", Q_ARG(qint64, 7));
        EXPECT_EQ(handed, (QList<std::pair<QString, qint64>>{{"p3", 2}}));
        // The list's handler refers to handed, so the window goes while handed is still in scope.
        window.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Idioms, VisualStudioPickListTest,
                         ::testing::Values(WindowIdioms::kPhone, WindowIdioms::kTablet),
                         WindowIdioms::idiomName);

TEST(VisualStudioTemplateListTest, handsOverTheTappedRowAndGivesItsRowsAsParameters) {
    QList<std::pair<QString, qint64>> handed;
    ListSelectViewController list({QStringLiteral("Library"), QStringLiteral("Console")},
                                  [&](const QVariant& row, qint64 index) {
                                      handed.append({row.toString(), index});
                                  });
    TemplateSelectDataController templates;
    templates.setViewController(&list);
    // The controller works on its own rows, so it gets those of the list; an index then means the
    // same row in both.
    templates.rows = list.rows;

    // With two rows, 1 is the last valid index and 2 the first one past the end, which must be
    // ignored.
    templates.tapOnDisclosure(1);
    templates.tapOnDisclosure(2);

    EXPECT_EQ(handed, (QList<std::pair<QString, qint64>>{{"Console", 1}}));
    EXPECT_EQ(templates.projectTemplateParameters(), list.rows);
}

} // namespace
