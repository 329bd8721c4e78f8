/*
 * Opens grid screens from in-memory definitions against the fixture's bridge and checks what
 * reaches the data controllers, the request body and the navigation stack. SetUp registers screen
 * factories by id, and a test opens one by that id or lets a grid open a second screen on top of
 * itself. The server's side is steered through fixture fields such as rowCount and secondTable,
 * which must be set before the reply they shape is made. Replies come in through the event loop,
 * so loads are awaited, while local steps such as narrowing a search are checked at once.
 */
#include "DetailFormFixture.h"
#include "GridScreenFixture.h"
#include "platform/ui/NavigationViewController.h"
#include "shell/controllers/ListSelectViewController.h"
#include "shell/menus/VerticalMenuViewController.h"
#include "shell/popover/SimplePopupViewController.h"
#include "shell/popover/TrevanePopoverController.h"

namespace {

// Takes button numbers, not a bit mask. The named list keeps them in place while
// createButtonVector reads them through a pointer and a count.
BitManager buttons(std::initializer_list<quint32> numbers) {
    const QList<quint32> list(numbers);
    return BitManager::createButtonVector(list.constData(), static_cast<quint32>(list.size()));
}

// Real grid screens driving the data controllers: the search, the filter editor, the columns menu and
// the row detail.
class GridDataFlowTest : public GridScreenFixture {
protected:
    void SetUp() override {
        GridScreenFixture::SetUp();
        definitions.insert(QStringLiteral("SCREEN_SEARCHED"), [] {
            auto screen = tableScreen();
            screen->id = QStringLiteral("SCREEN_SEARCHED");
            screen->dataController = QStringLiteral("TableDataController");
            // The row detail takes its title from this field: with row 3 selected the title is
            // "Tables 3".
            screen->keyFields = QStringList{QStringLiteral("name")};
            screen->buttonBits = buttons({4, 7, 27});
            return screen;
        });
        definitions.insert(QStringLiteral("SCREEN_INQUERY_GENERAL"), [] {
            auto screen = std::make_shared<ScreenData>();
            screen->id = QStringLiteral("SCREEN_INQUERY_GENERAL");
            screen->title = QStringLiteral("Filter");
            screen->dataController = QStringLiteral("FilterDataController");
            screen->rowView = QStringLiteral("GenericOrderableRowViewController");
            screen->buttonBits = buttons({1, 2, 3, 4, 7});
            return screen;
        });
        definitions.insert(QStringLiteral("SCREEN_QUERY_RESULT"), [] {
            auto screen = std::make_shared<BridgeScreenData>();
            screen->id = QStringLiteral("SCREEN_QUERY_RESULT");
            screen->dataController = QStringLiteral("QueryResultDataController");
            screen->rowView = QStringLiteral("ColumnsRowViewController");
            return screen;
        });
        // The pick list test calls this factory itself and casts the result to ScreenData, so the
        // object made here has to be one.
        definitions.insert(QStringLiteral("SCREEN_LIST_SELECT"), [] {
            auto screen = std::make_shared<ScreenData>();
            screen->id = QStringLiteral("SCREEN_LIST_SELECT");
            screen->dataController = QStringLiteral("ListSelectDataController");
            screen->rowView = QStringLiteral("ListSelectRowViewController");
            return screen;
        });
        definitions.insert(QStringLiteral("SCREEN_TILES"), [] {
            auto screen = tableScreen();
            screen->id = QStringLiteral("SCREEN_TILES");
            screen->dataController = QStringLiteral("TileListController");
            screen->rowView = QStringLiteral("GenericRowViewController");
            // Button 37 has to be present: the columns popover is expected to point at its view.
            screen->buttonBits = buttons({4, 37});
            return screen;
        });
    }

    // SQL is the text the filter editor shows for its row, while Column and Operator are what the
    // search request carries. Column holds the field name "name", not the header "Name".
    static FilterPtr nameFilter() {
        auto filter = std::make_shared<Filter>();
        filter->AndOr = QStringLiteral("And");
        filter->Header = QStringLiteral("Name");
        filter->Operator = QStringLiteral("Contains");
        filter->Value = QStringLiteral("Tables");
        filter->Column = QStringLiteral("name");
        filter->SQL = QStringLiteral("And Name Contains Tables");
        return filter;
    }
};

// Rows count from 0, so "Tables 3" is the fourth of five. A reload with rowCount 2 leaves "Tables
// 0" and "Tables 1", and neither matches the search that is still active.
TEST_F(GridDataFlowTest, searchedGridDropsRowsThatAReloadTookAway) {
    MainCollectionViewController* grid = open(QStringLiteral("SCREEN_SEARCHED"), kPad);
    // Upper case on purpose: the search has to find "Tables 3" regardless of case.
    grid->searchBar()->setText(QStringLiteral("TABLES 3"));
    EXPECT_EQ(rowsShown(grid), 1);
    // Selects the only match, so the reload takes away a row that is both shown and selected.
    grid->selectRow(0);

    rowCount = 2; // the record "Tables 3" is gone on the server
    grid->refreshView();
    // The controller's rows are the unfiltered ones, so 2 here proves that the reply was taken in.
    // Only then does an empty grid mean that the search was applied again to the new rows.
    QTRY_COMPARE_WITH_TIMEOUT(grid->dataController->rows.size(), 2, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(rowsShown(grid), 0, 5000);
    EXPECT_TRUE(grid->dataController->isSearchActive);

    grid->searchBarCancelButtonClicked();
    EXPECT_EQ(rowsShown(grid), 2);
}

// The filter travels from the list's controller to the editor and back out in the list's request.
// Each idiom gets its own window, because the editor is shown differently on a phone and a tablet.
TEST_F(GridDataFlowTest, filterEditorsSearchButtonReloadsTheListAndClosesTheEditor) {
    for (const QSize size : {kPhone, kPad}) {
        SCOPED_TRACE(size == kPad ? "tablet" : "phone");
        MainCollectionViewController* grid = open(QStringLiteral("SCREEN_SEARCHED"), size);
        grid->dataController->filters = {nameFilter()};
        grid->showPopup(QStringLiteral("InQuery"), QStringLiteral("Menu"));
        MainCollectionViewController* editor = shownEditor(grid, size == kPad);
        ASSERT_NE(editor, nullptr);
        // Without this check a popup that failed to open could pass for the editor, with the grid
        // itself examined in its place.
        ASSERT_NE(editor, grid);
        QTRY_COMPARE_WITH_TIMEOUT(rowsShown(editor), 1, 5000);
        EXPECT_EQ(editor->dataController->getGMGridData(0)->Menu, "And Name Contains Tables");

        // Opening the list has already sent requests, so the count is taken first and only a later
        // one is read as the search's.
        const qsizetype sent = bridge.requests().size();
        editor->dataController->search(nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(bridge.requests().size() > sent, 15000);
        const QJsonObject body = bridge.lastRequest().body;
        EXPECT_FALSE(body.contains("Id"));
        const QJsonObject filter =
            body.value("Tables").toArray().first().toObject().value("Filters").toArray().first().toObject();
        EXPECT_EQ(filter.value("Column").toString(), "name");
        EXPECT_EQ(filter.value("Operator").toString(), "Contains");
        // Together these two cover both idioms: a pushed editor has left the stack, and a popup
        // has been let go.
        EXPECT_EQ(window->navigationController()->topViewController(), grid);
        EXPECT_EQ(grid->simplepopupController, nullptr);
        // The reload may still be running although its request was seen. It has to finish before
        // the window is destroyed and the next size opens.
        QTRY_VERIFY_WITH_TIMEOUT(grid->hudCount == 0, 15000);
        window.reset();
    }
}

// Menu items count from 0 and tiles per line from 1, so item 1, "2 Column", must set ipadColumns
// to 2.
TEST_F(GridDataFlowTest, columnsMenuSetsTilesPerLine) {
    MainCollectionViewController* grid = open(QStringLiteral("SCREEN_TILES"), kPad);
    grid->dataController->columns(nullptr);
    TrevanePopoverController* popover = grid->popupController;
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->fromView(), grid->viewForButton(37));
    auto* menu = qobject_cast<VerticalMenuViewController*>(popover->viewController());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->menuItems().size(), 4);
    EXPECT_EQ(menu->menuItems().at(1)->text, "2 Column");
    menu->didSelectItem(nullptr, 1);
    EXPECT_EQ(grid->dataController->ipadColumns, 2u);
    // The popover goes away some time after the choice, hence the wait for the pointer to become
    // null.
    QTRY_COMPARE_WITH_TIMEOUT(grid->popupController.data(), nullptr, 3000);
}

TEST_F(GridDataFlowTest, rowDetailIsTitledByTheKeyFieldAndPushedOnATablet) {
    FixtureFormClass forms;
    QStringList titles;
    // Stands in for the builder of the form's content. The string it returns carries the sizes it
    // was given, so the form's root shows that both the columns and the row's cells arrived.
    DetailFormRegistry::setRowDetailRoot([&titles](const QString& title, const ResponseColumns& columns,
                                                   const ResponseRowPtr& row, QObject*) {
        titles.append(title);
        return QVariant(QStringLiteral("%1 columns, %2 cells").arg(columns.size()).arg(row->Columns.size()));
    });
    MainCollectionViewController* grid = open(QStringLiteral("SCREEN_SEARCHED"), kPad);
    grid->selectRow(3);
    grid->dataController->detail(nullptr);
    EXPECT_EQ(titles, QStringList{"Tables 3"});
    auto* form = qobject_cast<FixtureForm*>(window->navigationController()->topViewController());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->root(), "4 columns, 4 cells");
    EXPECT_EQ(form->callingViewController, grid);
}

TEST_F(GridDataFlowTest, queryResultShowsAHandedOverReplyWithItsTablePickerAndAsksNothing) {
    MainCollectionViewController* list = open(QStringLiteral("SCREEN_TABLES"), kPad);
    // Set after the list has loaded, so only the reply built next has two tables and the list
    // keeps its single one.
    secondTable = true;
    auto handed = std::make_shared<MatrixResponse>();
    ASSERT_TRUE(handed->FromDictionary(reply(QJsonObject())));
    // extraData carries the reply to the next screen. The QVariant holds the shared pointer's
    // exact type, which a reader must name to get it back.
    list->dataController->extraData = QVariant::fromValue(handed);
    const qsizetype sent = bridge.requests().size();

    list->showScreen(QStringLiteral("SCREEN_QUERY_RESULT"), QStringLiteral("Menu"));
    auto* result =
        qobject_cast<MainCollectionViewController*>(window->navigationController()->topViewController());
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result, list);
    // Checked without waiting, since the rows come from the reply handed over and not from the
    // bridge.
    EXPECT_EQ(rowsShown(result), 5);
    ASSERT_NE(result->pickerView(), nullptr);
    EXPECT_EQ(result->pickerView()->numberOfItems(), 2);
    result->pickerView()->chooseItem(1);
    EXPECT_EQ(rowsShown(result), 2);
    // Gives calls already posted to the event loop a chance to run before the requests are
    // counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(bridge.requests().size(), sent);
}

// The search "mail" leaves "Mail CSV" and "Mail PDF", places 2 and 3 of the full list. Row 1 of
// the narrowed list must therefore be reported as index 3, the place a caller can look up in the
// list it passed in.
TEST_F(GridDataFlowTest, pickListHandsOverTheChosenTileAndItsPlaceAlsoWhenSearched) {
    open(QStringLiteral("SCREEN_TABLES"), kPhone);
    QList<std::pair<QString, qint64>> chosen;
    auto* picker = new ListSelectViewController({"Save CSV", "Save PDF", "Mail CSV", "Mail PDF"},
                                                [&chosen](const QVariant& row, qint64 index) {
                                                    chosen.append({row.value<GMGridDataPtr>()->Menu, index});
                                                });
    picker->setScreen(std::static_pointer_cast<ScreenData>(definitions.value("SCREEN_LIST_SELECT")()));
    picker->image = QStringLiteral("export");
    window->navigationController()->pushViewController(picker, false);
    QTRY_COMPARE_WITH_TIMEOUT(rowsShown(picker), 4, 5000);

    picker->searchBar()->setText(QStringLiteral("mail"));
    ASSERT_EQ(rowsShown(picker), 2);
    picker->selectRow(1);
    picker->tapOnDisclosure(1);
    // Selecting the row and tapping its disclosure must add up to one call, not two.
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().first, "Mail PDF");
    EXPECT_EQ(chosen.first().second, 3);
}

} // namespace
