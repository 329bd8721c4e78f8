// A unit-test tab: classes and methods with their images, the run menu and the parameters of each kind
// of run, refresh running again, and the outcome pie with its bar charts per outcome.
#include "VisualStudioFixture.h"
#include "charts/ChartHostViewController1.h"
#include "charts/SimplePieChart.h"
#include "modules/visualstudio/UnitTestDataController.h"
#include "modules/visualstudio/UnitTestViewController.h"
#include "support/ModuleWindowFixture.h"

namespace {

// The same path names the assembly in openClasses and is expected as the second parameter of each
// request checked below, so the two sides can't drift apart.
const QString kAssemblyPath = QStringLiteral("C:/src/Shop.Tests/bin/Shop.Tests.dll");

// A successful reply of several tables, each given as columns and rows of texts.
QJsonObject tablesReply(const QList<std::pair<QStringList, QList<QStringList>>>& tables) {
    // textTableReply wraps a single table in a reply of its own, so each one is built that way and
    // only its first table is taken out. The order of the list becomes the order of "Tables",
    // which the chart tests depend on: results first, then outcomes, then outcomes by class.
    QJsonArray all;
    for (const auto& [columns, rows] : tables)
        all.append(FakeBridge::textTableReply(columns, rows).value("Tables").toArray().first());
    return QJsonObject{{"Success", true}, {"Message", ""}, {"Tables", all}};
}

// Three rows, which is how the tests recognise a finished run: the lists of classes and methods
// have two rows each, so a wait for three can only be met by the results.
const std::pair<QStringList, QList<QStringList>> kResults{
    {"TestName", "Outcome"}, {{"AddsItem", "Passed"}, {"RemovesItem", "Failed"}, {"Totals", "Passed"}}};
// Each row becomes a slice of the pie, in this order: Passed is slice 0 and Failed is slice 1.
const std::pair<QStringList, QList<QStringList>> kOutcomes{{"Outcome", "Percentage"},
                                                           {{"Passed", "66.7"}, {"Failed", "33.3"}}};
// The rows of one outcome add up to its share in kOutcomes: Passed is 40 + 26.7 = 66.7 and Failed
// is 33.3. PriceTests appears under both outcomes, so a bar chart that failed to filter by outcome
// would show an extra bar.
const std::pair<QStringList, QList<QStringList>> kByClass{
    {"Outcome", "TestClass", "Percentage"},
    {{"Passed", "CartTests", "40"}, {"Failed", "PriceTests", "33.3"}, {"Passed", "PriceTests", "26.7"}}};

class VisualStudioUnitTestTest : public ModuleWindowFixture {
protected:
    void registerModule() override { registerVisualStudioModule(); }

    void SetUp() override {
        ModuleWindowFixture::SetUp();
        // The replies are in place before a test opens its window, because the lists ask for their
        // rows as soon as they are shown. A test that needs another answer adds a reply for the
        // same method again, as the two-table test does for RunUnitTest.
        bridge.addReply(kVisualStudioService, QStringLiteral("GetUnitTests"),
                        tableReply({"Name", "FullName"}, {{"CartTests", "Shop.Tests.CartTests"},
                                                          {"PriceTests", "Shop.Tests.PriceTests"}}));
        bridge.addReply(kVisualStudioService, QStringLiteral("GetUnitTestMethods"),
                        tableReply({"Name"}, {{"AddsItem"}, {"RemovesItem"}}));
        bridge.addReply(kVisualStudioService, QStringLiteral("RunUnitTest"),
                        tablesReply({kResults, kOutcomes, kByClass}));
    }

    // The classes list of the test assembly as the first screen of a window.
    UnitTestViewController* openClasses() {
        // The size override comes before the window is built, so that the window and its screens
        // are created for the idiom under test.
        Device::setOverrideForTesting(QSizeF(GetParam()));
        window = std::make_unique<MainWindow>();
        window->resize(GetParam());
        auto assembly = std::make_shared<FileInfo>();
        assembly->name = QStringLiteral("Shop.Tests.dll");
        assembly->fullName = kAssemblyPath;
        UnitTestViewController* classes = UnitTestViewController::forAssembly(assembly);
        window->navigationController()->setRootViewController(classes);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void. After a timeout the failure is recorded and the test goes on with the
        // returned screen.
        EXPECT_TRUE(waitForRows(classes, 2));
        return classes;
    }

    // Null when the top screen is of another class, for example while the chart host is on top.
    UnitTestViewController* top() const {
        return qobject_cast<UnitTestViewController*>(window->navigationController()->topViewController());
    }

    static UnitTestDataController* controllerOf(BaseViewController* level) {
        return level ? qobject_cast<UnitTestDataController*>(level->dataController.get()) : nullptr;
    }

    // The level is passed by value, so the wait stays with the screen given and doesn't follow a
    // later push. Callers therefore first wait for the top screen to change, or call this again
    // inside their own wait. A null level just runs into the timeout.
    static bool waitForRows(BaseViewController* level, qint64 rows) {
        return QTest::qWaitFor(
            [&] { return level && level->dataController && level->dataController->count() >= rows; },
            kScreenWait);
    }

    // The methods list of the second class.
    UnitTestViewController* openMethods(UnitTestViewController* classes) {
        // Row 1 is PriceTests, so requests made from the methods list are expected to carry
        // Shop.Tests.PriceTests.
        QMetaObject::invokeMethod(controllerOf(classes), "tapOnDisclosure", Q_ARG(qint64, 1));
        EXPECT_TRUE(QTest::qWaitFor([&] { return top() != classes; }, kWait));
        UnitTestViewController* methods = top();
        EXPECT_TRUE(waitForRows(methods, 2));
        return methods;
    }

    // Opens the run menu from the start button and chooses the entry as a person does.
    void run(UnitTestViewController* level, const QString& entry) {
        // The ASSERTs in this helper leave only the helper itself, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        QMetaObject::invokeMethod(controllerOf(level), "start", Q_ARG(QObject*, nullptr));
        // The menu of the run before may still be fading out with the same entry, which takes no press:
        // wait for the entry a user can press.
        QAccessibleInterface* item = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The search is repeated on each poll and its result kept in the outer variable,
                // so the item pressed below is the enabled one found last and not a stale one of
                // an earlier menu.
                item = AccessibleTree::findSaying(window.get(), entry, QAccessible::ListItem);
                return item && !item->state().disabled;
            },
            kWait))
            << AccessibleTree::names(window.get(), QAccessible::ListItem).join(" | ").toStdString();
        ASSERT_TRUE(AccessibleTree::press(item));
    }
};

TEST_P(VisualStudioUnitTestTest, eachListAndEachKindOfRunSendsItsParameters) {
    const QString priceTests = QStringLiteral("Shop.Tests.PriceTests");
    struct Case {
        const char* name;
        bool fromMethods;
        const char* entry;
        // Row selected before the run, with -1 for no selection. Row 1 is PriceTests in the
        // classes list and RemovesItem in the methods list.
        qint64 selected;
        // Connection, assembly, class and method, in that order. An empty text widens the run:
        // without a method it covers the class, without a class the whole assembly.
        QJsonArray parameters;
    };
    const Case cases[] = {
        {"all of the assembly", false, "Run All", -1, {kConnection, kAssemblyPath, "", ""}},
        {"the selected class", false, "Run Selected", 1, {kConnection, kAssemblyPath, priceTests, ""}},
        {"all of the class", true, "Run All", -1, {kConnection, kAssemblyPath, priceTests, ""}},
        {"the selected method",
         true,
         "Run Selected",
         1,
         {kConnection, kAssemblyPath, priceTests, "RemovesItem"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the count of RunUnitTest would still be 1 from the case before, and the
        // wait below would pass before the new request was sent.
        bridge.clearRequests();
        UnitTestViewController* classes = openClasses();
        EXPECT_EQ(lastParametersOf(QStringLiteral("GetUnitTests")), (QJsonArray{kConnection, kAssemblyPath}));
        UnitTestViewController* from = classes;
        if (c.fromMethods) {
            from = openMethods(classes);
            EXPECT_EQ(lastParametersOf(QStringLiteral("GetUnitTestMethods")),
                      (QJsonArray{kConnection, kAssemblyPath, priceTests}));
        }
        from->setSelectedIndex(c.selected);
        ASSERT_NO_FATAL_FAILURE(run(from, QString::fromLatin1(c.entry)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("RunUnitTest")) == 1; }, kWait));
        EXPECT_EQ(lastParametersOf(QStringLiteral("RunUnitTest")), c.parameters);
        // The container of the assembly is handed on from level to level, so the screen on top
        // after the run still shares the one of the classes list.
        EXPECT_EQ(top()->testContainer, classes->testContainer);
        // The old window goes before the next case opens one. The assignment in openClasses builds
        // the new window first, so both would exist for a moment otherwise.
        window.reset();
    }
}

TEST_P(VisualStudioUnitTestTest, runSelectedAfterRunAllFromTheSameListRunsTheSelectedMethodOnly) {
    UnitTestViewController* classes = openClasses();
    UnitTestViewController* methods = openMethods(classes);
    ASSERT_NO_FATAL_FAILURE(run(methods, QStringLiteral("Run All")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() != methods && waitForRows(top(), 3); }, kWait));
    // Run All leaves this mark on the controller of the list it was started from. The list stays
    // in the stack and is used again below, so the mark must be gone after Run Selected, or the
    // second run would cover the whole class.
    EXPECT_EQ(controllerOf(methods)->extraData.toString(), QStringLiteral("YES"));
    // Popped without animation, so the methods list is on top again at once with the same
    // controller as before.
    window->navigationController()->popViewControllerAnimated(false);

    methods->setSelectedIndex(0);
    ASSERT_NO_FATAL_FAILURE(run(methods, QStringLiteral("Run Selected")));
    // Requests are counted over the whole test: the first run made one, this one makes two, and
    // the refresh below makes three.
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("RunUnitTest")) == 2; }, kWait));
    EXPECT_EQ(lastParametersOf(QStringLiteral("RunUnitTest")),
              (QJsonArray{kConnection, kAssemblyPath, "Shop.Tests.PriceTests", "AddsItem"}));
    EXPECT_FALSE(controllerOf(methods)->extraData.isValid());

    // Refresh runs the tests again.
    ASSERT_TRUE(waitForRows(top(), 3));
    QMetaObject::invokeMethod(controllerOf(top()), "refresh", Q_ARG(QObject*, nullptr));
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("RunUnitTest")) == 3; }, kWait));
}

TEST_P(VisualStudioUnitTestTest, runSelectedWithoutASelectionOnlySaysARowMustBeSelected) {
    UnitTestViewController* classes = openClasses();
    ASSERT_NO_FATAL_FAILURE(run(classes, QStringLiteral("Run Selected")));
    // The alert marks the end of the handling, so the checks that nothing was pushed or sent come
    // after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
    EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("Please select a Row."));
    EXPECT_EQ(top(), classes);
    EXPECT_EQ(requestsOf(QStringLiteral("RunUnitTest")), 0);
}

TEST_P(VisualStudioUnitTestTest, classesAndMethodsShowTheirImagesAndOnlyClassesOpenALevel) {
    UnitTestViewController* classes = openClasses();
    EXPECT_EQ(controllerOf(classes)->getGMGridData(0)->Image, QStringLiteral("unittests"));
    UnitTestViewController* methods = openMethods(classes);
    EXPECT_EQ(controllerOf(methods)->getGMGridData(0)->Image, QStringLiteral("unittest"));
    EXPECT_EQ(methods->title(), QStringLiteral("Test Methods"));

    QMetaObject::invokeMethod(controllerOf(methods), "tapOnDisclosure", Q_ARG(qint64, 0));
    // Gives a push or a request that was only queued the chance to happen, so that the checks for
    // their absence mean something.
    QCoreApplication::processEvents();
    EXPECT_EQ(top(), methods);
    // The one request is that of openMethods; the tap on a method added none.
    EXPECT_EQ(requestsOf(QStringLiteral("GetUnitTestMethods")), 1);
}

TEST_P(VisualStudioUnitTestTest, theChartIsThePieOfOutcomesWhoseSlicesOpenTheirClassesAsBars) {
    UnitTestViewController* classes = openClasses();
    ASSERT_NO_FATAL_FAILURE(run(classes, QStringLiteral("Run All")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() != classes && waitForRows(top(), 3); }, kWait));
    UnitTestViewController* results = top();
    UnitTestDataController* runner = controllerOf(results);

    // The chart button calls "size", which puts the chart host on top of the results. From here
    // top() would be null, which is why results was kept beforehand.
    QMetaObject::invokeMethod(runner, "size", Q_ARG(QObject*, nullptr));
    ASSERT_TRUE(QTest::qWaitFor([&] { return runner->chartHost() != nullptr; }, kWait));
    auto* host = qobject_cast<ChartHostViewController1*>(runner->chartHost());
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(window->navigationController()->topViewController(), host);
    auto* pie = qobject_cast<SimplePieChart*>(host->plotItem());
    ASSERT_NE(pie, nullptr);
    EXPECT_EQ(pie->title, QStringLiteral("Test Results"));
    EXPECT_EQ(pie->parentViewController.data(), results);
    ASSERT_EQ(pie->plotData->chartData.size(), 2);
    const ChartDataPtr passed = pie->plotData->chartData[0];
    EXPECT_EQ(passed->label, QStringLiteral("Passed"));
    // Slice 1 is Failed, and its text "33.3" from the reply has become a number.
    EXPECT_DOUBLE_EQ(pie->numberForPlot(SimplePieChart::PieField::SliceWidth, 1), 33.3);
    ASSERT_TRUE(passed->childChart);
    EXPECT_EQ(passed->childChart->title, QStringLiteral("Passed"));
    EXPECT_EQ(passed->childChart->ytitle, QStringLiteral("%"));
    QStringList bars;
    // Only the Passed rows of the third table belong here: CartTests with 40 and PriceTests with
    // 26.7. The 33.3 of PriceTests is part of Failed and must not show up.
    for (const ChartDataPtr& bar : passed->childChart->chartData)
        bars.append(bar->label + QLatin1Char('=') + bar->value.toString());
    EXPECT_EQ(bars, (QStringList{"CartTests=40", "PriceTests=26.7"}));
}

TEST_P(VisualStudioUnitTestTest, withTwoTablesSlicesHaveNoBarsAndWithFewerTheChartButtonDrawsNothing) {
    bridge.addReply(kVisualStudioService, QStringLiteral("RunUnitTest"), tablesReply({kResults, kOutcomes}));
    UnitTestViewController* classes = openClasses();
    // Before any reply there is nothing to draw.
    UnitTestDataController unanswered;
    EXPECT_EQ(unanswered.resultsChart(), nullptr);

    ASSERT_NO_FATAL_FAILURE(run(classes, QStringLiteral("Run All")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() != classes && waitForRows(top(), 3); }, kWait));
    UnitTestDataController* runner = controllerOf(top());
    const ChartInfoPtr chart = runner->resultsChart();
    ASSERT_TRUE(chart);
    ASSERT_EQ(chart->chartData.size(), 2);
    // The slices come from the second table alone; the bars need the third, which this reply
    // lacks.
    EXPECT_FALSE(chart->chartData[0]->childChart);

    bridge.addReply(kVisualStudioService, QStringLiteral("RunUnitTest"), tablesReply({kResults}));
    QMetaObject::invokeMethod(runner, "refresh", Q_ARG(QObject*, nullptr));
    // The table count falls from two to one when the refreshed reply has arrived. Pressing the
    // chart button earlier would still draw from the old reply.
    ASSERT_TRUE(QTest::qWaitFor([&] { return runner->matrixResponse()->Tables.size() == 1; }, kWait));
    QMetaObject::invokeMethod(runner, "size", Q_ARG(QObject*, nullptr));
    QCoreApplication::processEvents();
    EXPECT_EQ(runner->chartHost(), nullptr);
    EXPECT_EQ(top(),
              qobject_cast<UnitTestViewController*>(window->navigationController()->topViewController()));
}

// Runs each test above twice, once with the phone size and once with the tablet size, which
// GetParam returns.
INSTANTIATE_TEST_SUITE_P(Idioms, VisualStudioUnitTestTest,
                         ::testing::Values(WindowIdioms::kPhone, WindowIdioms::kTablet),
                         WindowIdioms::idiomName);

} // namespace
