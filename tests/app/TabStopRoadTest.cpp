// Where Tab stops on the main screens, walked by keys and heard as a screen reader hears it: every stop
// is a control with a role and a name, from the bridges list through the home screen, an empty list, a
// database's tables, the query studio and its result grid, to the Visual Studio workspace. An empty list
// is one stop that says it is empty; a screen opens on its first control, never on the frame of its bar
// or strip; a result grid is one stop whose rows the arrows walk.
#include "AccessRoadReplies.h"
#include "DatabaseRoadFixture.h"
#include "KeyboardWalk.h"
#include "modules/visualstudio/VisualStudioViewController.h"
#include "platform/ui/ScreenOrderFocus.h"
#include "query/QueryModuleTable.h"
#include "shell/menus/MenuBarView.h"

#include <QApplication>

// Named, as the unity build puts this file beside others with names of their own.
namespace tabstoproad {

const QString kPcName = QStringLiteral("Build PC");
constexpr int kResultRows = 40;

class TabStopRoadTest : public DatabaseRoadFixture {
protected:
    void prepareModule() override {
        accessroad::addLogOnAndTables(bridge);
        bridge.addReply(
            QString::fromLatin1(QueryModuleTable::forApplication(QStringLiteral("APP_ACCESS"))->type),
            QStringLiteral("Execute"),
            FakeBridge::textTableReply({"Id", "Customer"}, accessroad::numberedOrders(kResultRows),
                                       QStringLiteral("Orders"), 20));
        ASSERT_TRUE(newConnection(9, QStringLiteral("Shop.accdb"), QStringLiteral("C:\\Data\\Shop.accdb"),
                                  QStringLiteral("Admin"), QString())
                        ->Save());
        ASSERT_NO_FATAL_FAILURE(saveLoopbackPc(kPcName));
    }

    // The window has the keyboard, as it has for a person working in it.
    void activate() {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWait));
    }

    // Round the screen once with Tab: each stop is a named control.
    void expectEveryStopANamedControl(const char* screen) {
        SCOPED_TRACE(screen);
        EXPECT_TRUE(waitUntilNothingFades(window.get(), kWait));
        const QStringList faults = AccessibleTree::tabStopFaults(window.get());
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    }

    // Tab to the control of that name and role, standing in the row that says the text when given.
    void tabTo(const QString& name, QAccessible::Role role, const QString& holderSays = QString(),
               bool backwards = false) {
        QStringList stops;
        ASSERT_TRUE(KeyboardWalk::tabTo(window.get(), name, role, &stops, holderSays, backwards))
            << name.toStdString() << " never had the keyboard; Tab stopped at "
            << stops.join(", ").toStdString();
    }

    // Tab into the list, the arrows to the tile or row that says the text, and Return there opens it.
    void openByKeys(const QString& text) {
        ASSERT_NE(waitSaying(text, QAccessible::ListItem), nullptr) << text.toStdString();
        QStringList heard;
        ASSERT_TRUE(KeyboardWalk::walkToRow(window.get(), text, &heard))
            << text.toStdString() << " never had the keyboard; heard " << heard.join(", ").toStdString();
        KeyboardWalk::key(window.get(), Qt::Key_Return);
    }

    // The keyboard is on the screen's first control in screen order, which a reader hears as a named
    // control, and on no frame of a bar or strip.
    void expectOnFirstControlOf(QWidget* screen) {
        QWidget* first = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QList<QWidget*> order = ScreenOrderFocus::screenOrder(screen);
                first = order.isEmpty() ? nullptr : order.first();
                return first && QApplication::focusWidget() == first;
            },
            kWait))
            << "opened on " << KeyboardWalk::whereTheKeyboardIs().toStdString() << ", not on "
            << KeyboardWalk::describe(first ? QAccessible::queryAccessibleInterface(first) : nullptr)
                   .toStdString();
        EXPECT_EQ(AccessibleTree::stopFault(KeyboardWalk::focused()), QString());
        QWidget* focus = QApplication::focusWidget();
        EXPECT_EQ(qobject_cast<CollectionView*>(focus), nullptr)
            << KeyboardWalk::whereTheKeyboardIs().toStdString();
    }
};

TEST_P(TabStopRoadTest, anEmptyListIsOneStopThatSaysSoAndEveryStopOnTheWayIsANamedControl) {
    ASSERT_TRUE(waitForTitle(QStringLiteral("Bridges")));
    ASSERT_NE(waitSaying(QStringLiteral("127.0.0.1"), QAccessible::ListItem), nullptr);
    ASSERT_NO_FATAL_FAILURE(activate());
    expectEveryStopANamedControl("bridges");

    // A search that matches nothing empties the list: Tab from Search comes to the list, which says it is
    // empty, and Shift+Tab goes back.
    ASSERT_NO_FATAL_FAILURE(tabTo(QStringLiteral("Search"), QAccessible::EditableText));
    KeyboardWalk::typeOver(QStringLiteral("no such bridge"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !AccessibleTree::findSaying(window.get(), QStringLiteral("127.0.0.1"),
                                               QAccessible::ListItem);
        },
        kWait));
    KeyboardWalk::key(window.get(), Qt::Key_Down);
    EXPECT_TRUE(KeyboardWalk::isOn(QStringLiteral("Search"), QAccessible::EditableText))
        << KeyboardWalk::whereTheKeyboardIs().toStdString();
    QStringList stops;
    ASSERT_TRUE(KeyboardWalk::tabTo(
        window.get(),
        [](QAccessibleInterface* element) {
            return element->object() && qobject_cast<CollectionView*>(element->object());
        },
        &stops))
        << stops.join(", ").toStdString();
    QAccessibleInterface* list = KeyboardWalk::focused();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List) << KeyboardWalk::whereTheKeyboardIs().toStdString();
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Rows"));
    EXPECT_EQ(list->text(QAccessible::Description), QStringLiteral("Empty"));
    expectEveryStopANamedControl("bridges, none found");
    ASSERT_NO_FATAL_FAILURE(tabTo(QStringLiteral("Search"), QAccessible::EditableText, QString(), true));

    // The search cleared, Down from Search goes on to the first tile.
    KeyboardWalk::typeOver(QString());
    KeyboardWalk::key(window.get(), Qt::Key_Backspace);
    ASSERT_NE(waitSaying(QStringLiteral("127.0.0.1"), QAccessible::ListItem), nullptr);
    KeyboardWalk::key(window.get(), Qt::Key_Down);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QAccessibleInterface* now = KeyboardWalk::focused();
            QAccessibleInterface* holder = now ? now->parent() : nullptr;
            return now && (now->text(QAccessible::Name).contains(QStringLiteral("127.0.0.1")) ||
                           (holder && holder->text(QAccessible::Name).contains(QStringLiteral("127.0.0.1"))));
        },
        kWait))
        << KeyboardWalk::whereTheKeyboardIs().toStdString();

    // Logged on by keys, the home screen's tiles; then a module without saved connections.
    ASSERT_NO_FATAL_FAILURE(openByKeys(QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Home"))) << topTitle().toStdString();
    ASSERT_NE(waitSaying(QStringLiteral("Oracle"), QAccessible::ListItem), nullptr);
    expectEveryStopANamedControl("home");
    ASSERT_NO_FATAL_FAILURE(openByKeys(QStringLiteral("Oracle")));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Oracle"))) << topTitle().toStdString();
    expectEveryStopANamedControl("no Oracle connections");
    stops.clear();
    ASSERT_TRUE(KeyboardWalk::tabTo(
        window.get(), [](QAccessibleInterface* element) { return element->role() == QAccessible::List; },
        &stops))
        << stops.join(", ").toStdString();
    EXPECT_EQ(KeyboardWalk::focusedName(), QStringLiteral("Rows"));
    EXPECT_EQ(KeyboardWalk::focused()->text(QAccessible::Description), QStringLiteral("Empty"));
}

TEST_P(TabStopRoadTest, theStudioOpensOnItsFirstControlAndItsResultGridIsOneStopWalkedByTheArrows) {
    ASSERT_NO_FATAL_FAILURE(
        logOn(QStringLiteral("Access"), QStringLiteral("Shop.accdb"), QStringLiteral("SCREEN_ACCESS_HOME")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Tables")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_ACCESS_TABLE")));
    ASSERT_NE(waitSaying(QStringLiteral("Orders"), QAccessible::ListItem), nullptr);
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QAccessibleInterface* query =
                AccessibleTree::find(window.get(), QStringLiteral("Query"), QAccessible::Button);
            return query && !query->state().disabled;
        },
        kWait));
    expectEveryStopANamedControl("tables");

    // The studio, opened from the bar by keys, starts on its first control.
    ASSERT_NO_FATAL_FAILURE(tabTo(QStringLiteral("Query"), QAccessible::Button));
    KeyboardWalk::key(window.get(), Qt::Key_Space);
    QueryStudioViewController* studio = waitForStudio();
    ASSERT_NE(studio, nullptr);
    expectOnFirstControlOf(studio->view());
    QueryStudioContentViewController* tab = studio->contentController();
    QStringList stops;
    ASSERT_TRUE(KeyboardWalk::tabTo(
        window.get(), [&](QAccessibleInterface* element) { return element->object() == tab->query(); },
        &stops))
        << stops.join(", ").toStdString();
    QTest::keyClicks(tab->query(), QStringLiteral("SELECT * FROM Orders"));
    expectEveryStopANamedControl("studio");

    // Run, then the result grid: the keyboard comes to its first row.
    ASSERT_NO_FATAL_FAILURE(tabTo(QStringLiteral("Execute"), QAccessible::Button));
    KeyboardWalk::key(window.get(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->tableButton()->isVisible(); }, kWait));
    ASSERT_NO_FATAL_FAILURE(tabTo(QStringLiteral("Table"), QAccessible::Button));
    KeyboardWalk::key(window.get(), Qt::Key_Return);
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_QUERY_RESULT"))) << topScreenId().toStdString();
    auto* grid = qobject_cast<CollectionViewController*>(top());
    ASSERT_NE(grid, nullptr);
    CollectionView* rows = grid->collectionView();
    const auto onRow = [&](int row) {
        return QTest::qWaitFor(
            [&] {
                QWidget* focus = QApplication::focusWidget();
                return focus && rows->isAncestorOf(focus) &&
                       KeyboardWalk::focusedName().endsWith(QStringLiteral(", Customer %1").arg(row)) &&
                       KeyboardWalk::focused()->role() == QAccessible::ListItem;
            },
            kWait);
    };
    // It opens on its first control, the search; Down goes on to the first row.
    ASSERT_TRUE(KeyboardWalk::waitUntilOn(QStringLiteral("Search"), QAccessible::EditableText))
        << KeyboardWalk::whereTheKeyboardIs().toStdString();
    KeyboardWalk::key(window.get(), Qt::Key_Down);
    ASSERT_TRUE(onRow(1)) << KeyboardWalk::whereTheKeyboardIs().toStdString();

    // The arrows walk the rows; Tab leaves the grid for the bar in one step, and Shift+Tab comes back to
    // the row it left.
    KeyboardWalk::key(window.get(), Qt::Key_Down);
    KeyboardWalk::key(window.get(), Qt::Key_Down);
    ASSERT_TRUE(onRow(3)) << KeyboardWalk::whereTheKeyboardIs().toStdString();
    KeyboardWalk::key(window.get(), Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(rows->isAncestorOf(next)) << KeyboardWalk::whereTheKeyboardIs().toStdString();
    EXPECT_TRUE(AccessibleTree::plays(KeyboardWalk::focused(), QAccessible::Button))
        << KeyboardWalk::whereTheKeyboardIs().toStdString();
    KeyboardWalk::key(window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(onRow(3)) << KeyboardWalk::whereTheKeyboardIs().toStdString();
    EXPECT_EQ(grid->selectedRow, 2);

    // The page keys and the ends still go their way.
    KeyboardWalk::key(window.get(), Qt::Key_End);
    EXPECT_TRUE(onRow(kResultRows)) << KeyboardWalk::whereTheKeyboardIs().toStdString();
    KeyboardWalk::key(window.get(), Qt::Key_Home);
    EXPECT_TRUE(onRow(1)) << KeyboardWalk::whereTheKeyboardIs().toStdString();
    KeyboardWalk::key(window.get(), Qt::Key_PageDown);
    EXPECT_FALSE(KeyboardWalk::focusedName().endsWith(QStringLiteral(", Customer 1")))
        << KeyboardWalk::focusedName().toStdString();

    // Round the screen: the grid is one stop among named controls.
    const QList<QWidget*> round = AccessibleTree::tabStops(window.get());
    EXPECT_EQ(
        std::count_if(round.begin(), round.end(), [&](QWidget* stop) { return rows->isAncestorOf(stop); }),
        1);
    expectEveryStopANamedControl("result grid");
}

TEST_P(TabStopRoadTest, theWorkspaceOpensOnItsFirstMenuTitleAndEveryStopIsANamedControl) {
    ASSERT_NO_FATAL_FAILURE(openModuleTile(QStringLiteral("Visual Studio")));
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_NO_FATAL_FAILURE(openByKeys(kPcName));
    VisualStudioViewController* workspace = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            workspace = qobject_cast<VisualStudioViewController*>(top());
            return workspace && workspace->isViewLoaded() && workspace->view()->isVisible();
        },
        kWait));
    expectOnFirstControlOf(workspace->view());
    EXPECT_TRUE(AccessibleTree::plays(KeyboardWalk::focused(), QAccessible::Button))
        << KeyboardWalk::whereTheKeyboardIs().toStdString();
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus != workspace->menubarView() && workspace->menubarView()->isAncestorOf(focus))
        << KeyboardWalk::whereTheKeyboardIs().toStdString();
    expectEveryStopANamedControl("workspace");
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, TabStopRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace tabstoproad
