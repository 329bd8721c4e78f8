/*
 * Checks what each toolbar button of a list does by calling its handler directly and reading the
 * traces it leaves. The handlers act on a HookedList attached to a grid double: the grid supplies
 * the selection and the screen definition and records what it is asked to open or refresh, the
 * list records its own hooks, and the alert presenter holds messages until a test answers them.
 * Alerts arrive through the event loop, so tests wait for them, while the other effects are
 * checked right after the call.
 */
#include "GridDouble.h"
#include "GridDoubleRows.h"
#include "core/app/AppDelegateRegistry.h"
#include "core/app/PellorinAppDelegate.h"
#include "framework/data/TableDataController.h"
#include "framework/screens/BridgeScreenData.h"
#include "platform/RecordingAlertPresenter.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// A list with the optional hooks the shared toolbar hooks call, recording each call.
class HookedList : public TableDataController {
    Q_OBJECT
public:
    Q_INVOKABLE void addRow() { calls.append(QStringLiteral("addRow")); }
    // Keeps the row it was given, so a test can check that the hook saw the same row that the form
    // opens.
    Q_INVOKABLE void beforeEdit(const QVariant& row) {
        calls.append(QStringLiteral("beforeEdit"));
        beforeEditRow = row;
    }
    // Leaves rows untouched and only reports deleteAnswer, which lets a test play a failed delete
    // as well as a successful one.
    Q_INVOKABLE bool deleteRow() {
        calls.append(QStringLiteral("deleteRow"));
        return deleteAnswer;
    }
    Q_INVOKABLE bool canDelete() { return mayDelete; }
    Q_INVOKABLE QString deleteMessage() { return QStringLiteral("Drop the table?"); }
    // Reached through the screen's toolbarMethod "serviceAction:", whose trailing colon is not
    // part of the C++ name. The button is kept to show that the sender is passed on.
    Q_INVOKABLE void serviceAction(QObject* button) {
        calls.append(QStringLiteral("serviceAction"));
        buttons.append(button);
    }

    // Hook names in the order they ran; an empty list proves that no recording hook was called.
    QStringList calls;
    QVariant beforeEditRow;
    QList<QObject*> buttons;
    bool deleteAnswer = true;
    // The answer of canDelete; when false, remove stops before it shows any alert.
    bool mayDelete = true;
};

class ToolbarHooksTest : public ::testing::Test {
protected:
    // The grid and the test share one screen object, so a test can change screen afterwards and
    // the handlers see it without setting it again.
    void SetUp() override {
        screen = std::make_shared<BridgeScreenData>();
        screen->id = QStringLiteral("SCREEN_TABLES");
        screen->rowView = QStringLiteral("ColumnsRowViewController");
        grid.screenDefinition = screen;
        grid.attach(&list);
        table = makeTable("T", {"name"}, {{QStringLiteral("a")}, {QStringLiteral("b")}});
        list.table = table;
        list.rows = rowsOf(table);
    }

    // Returns true as soon as at least count alerts are there, or false after five seconds. A test
    // that needs an exact number must check it as well.
    bool waitForAlerts(int count) {
        return QTest::qWaitFor([&] { return alerts.count() >= count; }, 5000);
    }

    // Members are destroyed in reverse order: the list goes before the grid it is attached to, and
    // the alert presenter outlives both.
    RecordingAlertPresenter alerts;
    GridDouble grid;
    HookedList list;
    BridgeScreenDataPtr screen;
    ResponseTablePtr table;
};

TEST_F(ToolbarHooksTest, rowActionsWithoutASelectionOnlyAskForOne) {
    using Action = void (BaseDataController::*)(QObject*);
    for (Action action :
         {&BaseDataController::edit, &BaseDataController::detail, &BaseDataController::remove}) {
        alerts.clear();
        // -1 stands for no selection.
        grid.selected = -1;
        (list.*action)(nullptr);
        ASSERT_TRUE(waitForAlerts(1));
        EXPECT_EQ(alerts.shown().first().message, "Please select a Row.");
        // The wait above also accepts more than one alert, so this line is what rules out a second
        // message, such as a delete confirmation.
        EXPECT_EQ(alerts.count(), 1);
    }
    // A selection beyond the rows shown (they changed under it) counts as none.
    alerts.clear();
    // The two rows have the indexes 0 and 1, so 2 is the first one out of range.
    grid.selected = 2;
    list.detail(nullptr);
    ASSERT_TRUE(waitForAlerts(1));
    EXPECT_TRUE(grid.details.isEmpty());
    EXPECT_TRUE(grid.rowDetails.isEmpty());
    // Neither beforeEdit nor deleteRow may run when there is no row to hand them.
    EXPECT_TRUE(list.calls.isEmpty());
}

TEST_F(ToolbarHooksTest, editAndDetailOpenTheSelectedRow) {
    grid.selected = 1;
    list.edit(nullptr);
    ASSERT_EQ(grid.details.size(), 1);
    EXPECT_TRUE(grid.details.first().type.isEmpty()); // the screen's own form
    // Compares with the table's own row, so the form must receive that very row and not a copy of
    // it.
    EXPECT_EQ(grid.details.first().row.value<ResponseRowPtr>(), table->Rows.at(1));
    EXPECT_EQ(list.calls, QStringList{"beforeEdit"});
    EXPECT_EQ(list.beforeEditRow.value<ResponseRowPtr>(), table->Rows.at(1));

    // Detail is recorded in rowDetails, apart from the forms that edit opens in details.
    list.detail(nullptr);
    ASSERT_EQ(grid.rowDetails.size(), 1);
    EXPECT_EQ(grid.rowDetails.first().value<ResponseRowPtr>(), table->Rows.at(1));

    list.add(nullptr);
    EXPECT_EQ(list.calls.last(), "addRow");
    EXPECT_EQ(list.lastClickedButton, 1u);
}

TEST_F(ToolbarHooksTest, deleteIsConfirmedAndReloadsOnlyWhenTheRowWasDeleted) {
    struct Case {
        // Index of the pressed button in {"Cancel", "Ok"}: 0 cancels and 1 confirms.
        int answer;
        bool deleted;
        QStringList calls;
        bool reloads;
    };
    // The first two cases both confirm and differ only in what deleteRow returns, so the reload
    // must depend on that result. In the third deleteRow would succeed, yet Cancel must keep it
    // from being called at all.
    for (const Case& c : {Case{1, true, {"deleteRow"}, true}, Case{1, false, {"deleteRow"}, false},
                          Case{0, true, {}, false}}) {
        alerts.clear();
        list.calls.clear();
        // Without this, the refreshView recorded in the first case would still be found in the
        // next two.
        grid.calls.clear();
        list.deleteAnswer = c.deleted;
        grid.selected = 0;
        list.remove(nullptr);
        ASSERT_TRUE(waitForAlerts(1));
        const RecordingAlertPresenter::Shown shown = alerts.shown().first();
        EXPECT_EQ(shown.title, "Confirmation");
        EXPECT_EQ(shown.message, "Drop the table?");
        EXPECT_EQ(shown.buttons, (QStringList{"Cancel", "Ok"}));
        EXPECT_EQ(shown.tag, 3);
        EXPECT_TRUE(list.calls.isEmpty()); // nothing before the answer
        ASSERT_TRUE(alerts.answer(0, c.answer));
        EXPECT_EQ(list.calls, c.calls);
        EXPECT_EQ(grid.calls.contains("refreshView"), c.reloads);
    }
    // A controller that refuses the delete is not asked.
    alerts.clear();
    list.mayDelete = false;
    // Row 0 is still selected from the loop, so a missing alert can only come from the refusal and
    // not from a missing selection.
    list.remove(nullptr);
    // Lets a queued alert appear; without it the count would be 0 even if one were on its way.
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts.count(), 0);
}

TEST_F(ToolbarHooksTest, searchButtonTogglesTheBarInTheNavigationBarElseShowsThePager) {
    list.search(nullptr);
    // The first press ran without this flag and opened the pager popup; the same handler must now
    // toggle the search bar.
    grid.buttonsInTopBar = true;
    list.search(nullptr);
    EXPECT_EQ(grid.calls, (QStringList{"showPagerPopup", "showHideSearchBar"}));
    list.addeditdelete(nullptr);
    EXPECT_EQ(grid.calls.last(), "showAddEditDeletePopup");
}

TEST_F(ToolbarHooksTest, stateButtonsRunTheDefinitionsToolbarOperation) {
    using Action = void (BaseDataController::*)(QObject*);
    // Each handler is paired with the number it must leave in lastClickedButton.
    const QList<std::pair<Action, quint64>> buttons{{&BaseDataController::start, 14},
                                                    {&BaseDataController::stop, 15},
                                                    {&BaseDataController::pause, 22},
                                                    {&BaseDataController::restart, 23},
                                                    {&BaseDataController::suspend, 24}};
    QObject button;
    (list.*buttons.first().first)(&button); // no toolbar operation: nothing
    EXPECT_TRUE(list.calls.isEmpty());
    screen->toolbarMethod = QStringLiteral("serviceAction:");
    for (const auto& [action, number] : buttons) {
        (list.*action)(&button);
        // All five buttons run the same operation, so this number is what tells the hook which one
        // was pressed.
        EXPECT_EQ(list.lastClickedButton, number);
    }
    // One call for each button; the press made before toolbarMethod was set added none.
    EXPECT_EQ(list.calls.size(), 5);
    EXPECT_EQ(list.buttons.last(), &button);
}

TEST_F(ToolbarHooksTest, expandCollapseSwitchesBetweenTheTwoRowViewsAndBack) {
    list.expandcollapse(nullptr);
    EXPECT_TRUE(grid.rowViewChanges.isEmpty()); // no alternate row view

    screen->alternateRowView = QStringLiteral("GenericRowViewController");
    list.expandcollapse(nullptr);
    // The second press returns to the screen's rowView, ColumnsRowViewController, as set in SetUp.
    list.expandcollapse(nullptr);
    EXPECT_EQ(grid.rowViewChanges, (QStringList{"GenericRowViewController", "ColumnsRowViewController"}));
}

TEST_F(ToolbarHooksTest, columnsMenuOffersOneToFourTilesPerLineOnTileViewsOnly) {
    list.columns(nullptr);
    EXPECT_TRUE(grid.menuEntries.isEmpty());

    // With these row view classes the same press now opens the menu that it did not open before.
    grid.rowViewClasses = QStringList{"ListSelectRowViewController", "GenericRowViewController"};
    list.columns(nullptr);
    // Stops the test here if entries are missing, because the lines below index up to 3.
    ASSERT_EQ(grid.menuEntries.size(), 4);
    EXPECT_EQ(grid.menuButton, 37u);
    EXPECT_EQ(grid.menuEntries.at(0).text, "1 Column");
    EXPECT_EQ(grid.menuEntries.at(3).text, "4 Column");
    EXPECT_EQ(grid.menuEntries.at(2).image, "columnselect");
    // Index 2 is the third entry, so choosing it must set three columns and then redraw the grid.
    grid.menuEntries.at(2).action();
    EXPECT_EQ(list.ipadColumns, 3u);
    EXPECT_EQ(grid.calls.last(), "refreshGrid");
}

TEST_F(ToolbarHooksTest, orderButtonOpensTheEmptyReorderFormOnlyWithRows) {
    list.order(nullptr);
    ASSERT_EQ(grid.details.size(), 1);
    EXPECT_EQ(grid.details.first().type, "OrderingDetailViewController");
    EXPECT_TRUE(grid.details.first().title.isNull());
    EXPECT_TRUE(grid.details.first().row.toMap().isEmpty());
    // An invalid QVariant would also turn into an empty map above, so the type is checked too: the
    // form gets a real map without entries.
    EXPECT_EQ(grid.details.first().row.metaType().id(), QMetaType::QVariantMap);

    list.rows.clear();
    list.order(nullptr);
    // The count stays at the one form opened earlier, so the press without rows opened nothing.
    EXPECT_EQ(grid.details.size(), 1);
}

TEST_F(ToolbarHooksTest, refreshAndQueryRecordNoButton) {
    // A number set beforehand, so that any handler that records its button would overwrite it and
    // be noticed.
    list.lastClickedButton = 9;
    list.extraData = QStringLiteral("select 1");
    list.refresh(nullptr);
    list.query(nullptr);
    EXPECT_EQ(list.lastClickedButton, 9u);
    // The single entry comes from refresh; query shows up only as a segue, with the grid as its
    // sender.
    EXPECT_EQ(grid.calls, QStringList{"refreshView"});
    EXPECT_FALSE(list.extraData.isValid());
    ASSERT_EQ(grid.segues.size(), 1);
    EXPECT_EQ(grid.segues.first().first, "QUERY_STUDIO");
    EXPECT_EQ(grid.segues.first().second, &grid);
}

TEST_F(ToolbarHooksTest, shareOpensTheExportMenuOfThisList) {
    PellorinAppDelegate delegate;
    QList<QObject*> shared;
    // Stands in for the real menu: it notes which controller it was asked for and returns an empty
    // one. It holds a reference to the local list shared, so it must not be called after this test
    // ends.
    AppDelegateRegistry::setShareMenuFactory([&shared](QObject* dataController) {
        shared.append(dataController);
        return AppDelegateRegistry::ShareMenu{};
    });
    list.share(nullptr);
    AppDelegateRegistry::resetForTesting();
    EXPECT_EQ(list.lastClickedButton, 40u);
    EXPECT_EQ(shared, QList<QObject*>{&list});
}

} // namespace

#include "ToolbarHooksTest.moc"
