/*
 * Drives the lists of a unit-test tab, telling them apart by the id of the screen the main grid
 * shows. Going down a level pushes a new UnitTestViewController that shares the test assembly and
 * holds a parent link made from the list before it. The parameters of each list's call are then
 * worked out from that link. A run passes its scope the same way: the starting list keeps a marker
 * in extraData, which the results list reads back through the link, so the marker must be settled
 * before the push. The chart is built from the last reply held.
 */
#include "modules/visualstudio/UnitTestDataController.h"

#include "charts/ChartHostViewController1.h"
#include "charts/SimplePieChart.h"
#include "core/bridge/ResponseRow.h"
#include "core/strings/LocalizedStrings.h"
#include "framework/data/GridViewControllerProtocol.h"
#include "modules/visualstudio/UnitTestViewController.h"
#include "modules/visualstudio/VisualStudioScreenFactory.h"
#include "platform/NavigationController.h"
#include "shell/menus/VerticalMenuViewController.h"
#include "shell/theme/Theme.h"

namespace {

// The id by which the grid is asked for the start button's view, so that the run menu can point at
// it.
constexpr quint32 kStartButton = 14;
constexpr int kArrowFromBelow = 16;

// QString tells null from empty; a null text is replaced here, so no parameter goes out as a null
// string.
QString textOrEmpty(const QVariant& value) {
    const QString text = value.toString();
    return text.isNull() ? QString(QLatin1String("")) : text;
}

// The table is passed along because a row finds its value by name through the table's columns. A
// null row gives a null string.
QString outcomeCell(const ResponseTable& table, const ResponseRowPtr& row, const QString& name) {
    return row ? row->GetColumnValue(name, table.Columns).toString() : QString();
}

} // namespace

UnitTestDataController::UnitTestDataController(QObject* parent) : TableDataController(parent) {}

UnitTestViewController* UnitTestDataController::unittestViewController() const {
    return qobject_cast<UnitTestViewController*>(viewController());
}

// Null while the grid or its screen is missing, which matches none of the three screen ids, so
// callers then treat the list as no known level.
QString UnitTestDataController::screenId() const {
    const GridViewControllerProtocol* grid = mainGridViewController();
    const ScreenDataPtr screen = grid ? grid->screen() : nullptr;
    return screen ? screen->id : QString();
}

// The number of parameters follows the level: one for the classes, two for the methods, three for
// the results. A run from the methods list names the class, and the method too unless all were
// run; a run from the classes list names the class only for Run Selected.
QVariantList UnitTestDataController::unittestParameters() {
    const UnitTestViewController* level = unittestViewController();
    const QString assembly =
        textOrEmpty(level && level->testContainer ? level->testContainer->fullName : QString());
    const GridViewControllerProtocol* grid = mainGridViewController();
    const ParentPtr link = grid ? grid->parentLink() : nullptr;
    const QString empty(QLatin1String(""));
    // Looked up only when called, since the classes list and a run of all classes need no class
    // name.
    const auto className = [&] {
        return textOrEmpty(getColumnValueInScreen(ClassesScreen, QStringLiteral("FullName"), link));
    };
    const QString shown = screenId();
    if (shown == ClassesScreen)
        return {assembly};
    if (shown == MethodsScreen)
        return {assembly, className()};
    // The results: what the list they were run from asked for.
    const ScreenDataPtr opener = link ? link->screen.lock() : nullptr;
    // The marker is on the list that started the run, not on this one, and is read at the time of
    // the call.
    const bool all =
        link && link->dataController && link->dataController->extraData.toString() == RunAllMarker;
    if (opener && opener->id == MethodsScreen) {
        if (all)
            return {assembly, className(), empty};
        return {assembly, className(),
                textOrEmpty(getColumnValueInScreen(MethodsScreen, QStringLiteral("Name"), link))};
    }
    if (all)
        return {assembly, empty, empty};
    return {assembly, className(), empty};
}

// The base class makes the item, which may be null; only the picture is set here, and rows of the
// results keep what the base gave them.
GMGridDataPtr UnitTestDataController::getGMGridData(qint64 index) {
    GMGridDataPtr item = TableDataController::getGMGridData(index);
    if (!item)
        return item;
    const QString shown = screenId();
    if (shown == ClassesScreen)
        item->Image = QStringLiteral("unittests");
    else if (shown == MethodsScreen)
        item->Image = QStringLiteral("unittest");
    return item;
}

void UnitTestDataController::pushLevel(const QString& screenId) {
    GridViewControllerProtocol* grid = mainGridViewController();
    UnitTestViewController* level = unittestViewController();
    NavigationController* tab = level ? level->navigationController() : nullptr;
    if (!grid || !tab)
        return;
    // One link serves both the new screen and the new controller. It has to come from the grid
    // shown now, before the push, because the next level finds its class or method through it.
    const ParentPtr link = grid->createParent();
    auto* next = new UnitTestViewController;
    next->testContainer = level->testContainer;
    next->setScreen(VisualStudioScreenFactory::GetScreen(screenId, link));
    next->BaseViewController::parentLink = link;
    tab->pushViewController(next, true);
}

void UnitTestDataController::tapOnDisclosure(qint64 index) {
    GridViewControllerProtocol* grid = mainGridViewController();
    if (!grid || screenId() != ClassesScreen || index < 0 || index >= count())
        return;
    // Selected before the push, so the link is made from a grid that already stands on the tapped
    // row.
    grid->setSelectedIndex(index);
    pushLevel(MethodsScreen);
}

void UnitTestDataController::startTouched(QObject* button) {
    auto* level = qobject_cast<BaseViewController*>(viewController());
    const QString shown = screenId();
    if (!level || (shown != ClassesScreen && shown != MethodsScreen))
        return;
    // The menu's actions hold a guarded pointer, as the list may be gone by the time one is
    // chosen.
    const QPointer<UnitTestDataController> self(this);
    const QList<MenuItemPtr> items{
        MenuItem::create(QStringLiteral("Run All"), QStringLiteral("startmb"),
                         [self](const MenuItemPtr&) {
                             if (!self)
                                 return;
                             self->extraData = RunAllMarker;
                             self->runUnitTest(true);
                         }),
        MenuItem::create(QStringLiteral("Run Selected"), QStringLiteral("startmb"),
                         [self](const MenuItemPtr&) {
                             // With no row selected there is nothing to run, and the marker is
                             // left as it was.
                             if (!self || !self->isRowSelected())
                                 return;
                             // Clears the marker an earlier Run All may have left on this list;
                             // otherwise the results would be asked for as a run of everything.
                             self->extraData.clear();
                             self->runUnitTest(false);
                         }),
    };
    auto* menu = new VerticalMenuViewController(items, level, Theme::current()->toolbarColor());
    const QSizeF size = menu->menuSize() + QSizeF(30, 10);
    QWidget* anchor = nullptr;
    // The popover points at the grid's own start button where it has one, else at the object that
    // was touched if that is a widget.
    if (auto* grid = qobject_cast<MainCollectionViewController*>(level))
        anchor = grid->viewForButton(kStartButton);
    if (!anchor)
        anchor = qobject_cast<QWidget*>(button);
    level->showPopupController(menu, size, kArrowFromBelow, anchor, false, 0, false);
}

// The caller sets or clears extraData first, as the menu's actions do; the argument changes
// nothing here.
void UnitTestDataController::runUnitTest(bool all) {
    Q_UNUSED(all); // the marker on this list says it
    pushLevel(ResultsScreen);
}

// The second table gives the slices and the third, when there is one, the bars behind each. With
// outcome rows "Passed" 75 and "Failed" 25, the pie gets two slices, and the "Failed" slice's
// child chart gets a bar for each class row whose Outcome is "Failed".
ChartInfoPtr UnitTestDataController::resultsChart() const {
    const MatrixResponsePtr reply = matrixResponse();
    if (!reply || reply->Tables.size() < 2 || !reply->Tables[1])
        return nullptr;
    auto chart = std::make_shared<ChartInfo>();
    chart->title = LocalizedStrings::TestResults();
    const ResponseTable& outcomes = *reply->Tables[1];
    const ResponseTablePtr classes = reply->Tables.size() > 2 ? reply->Tables[2] : nullptr;
    for (const ResponseRowPtr& row : outcomes.Rows) {
        auto slice = std::make_shared<ChartData>();
        slice->label = outcomeCell(outcomes, row, QStringLiteral("Outcome"));
        slice->value = row ? row->GetColumnValue(QStringLiteral("Percentage"), outcomes.Columns) : QVariant();
        if (classes) {
            auto child = std::make_shared<ChartInfo>();
            child->title = slice->label;
            child->ytitle = QStringLiteral("%");
            for (const ResponseRowPtr& entry : classes->Rows) {
                // Class rows are matched to the slice by the exact outcome text. A slice that no
                // row matches still gets a child chart, with no bars.
                if (!entry || outcomeCell(*classes, entry, QStringLiteral("Outcome")) != slice->label)
                    continue;
                auto bar = std::make_shared<ChartData>();
                bar->label = outcomeCell(*classes, entry, QStringLiteral("TestClass"));
                bar->value = entry->GetColumnValue(QStringLiteral("Percentage"), classes->Columns);
                child->chartData.append(bar);
            }
            slice->childChart = child;
        }
        chart->chartData.append(slice);
    }
    return chart;
}

void UnitTestDataController::sizeTouched(QObject* button) {
    Q_UNUSED(button);
    // Before a reply, or with fewer than two tables, there is nothing to draw.
    const ChartInfoPtr chart = screenId() == ResultsScreen ? resultsChart() : nullptr;
    auto* results = qobject_cast<ViewController*>(viewController());
    NavigationController* tab = results ? results->navigationController() : nullptr;
    // Checked before anything is created, so a touch without a chart or a navigation controller
    // leaves nothing behind.
    if (!chart || !tab)
        return;
    auto* pie = new SimplePieChart(chart);
    pie->parentViewController = results;
    auto* host = new ChartHostViewController1;
    tab->pushViewController(host, true);
    host->setPlotItem(pie);
    // Held by a guarded pointer, so chartHost() gives null again once the chart screen is
    // destroyed.
    chartHost_ = host;
}
