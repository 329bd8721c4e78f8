/*
 * Opens grid screens in a window and checks what a screen reader would find there. A recursive
 * walk over the accessible tree sorts the names it meets into lists by role, and the tests compare
 * those lists with the texts expected on screen. The lists are only appended to, so each look at
 * the window needs a fresh Found. One test also presses a row through its accessible action, and
 * the other walks the window before and after a push to compare the buttons offered.
 */
#include "GridScreenFixture.h"

#include <QAbstractButton>
#include <QAccessible>

namespace {

class AccessibilityTest : public GridScreenFixture {
protected:
    struct Found {
        QStringList rows;
        QStringList buttons;
        QStringList unnamedButtons;
        QStringList fields;
    };

    // Walks the accessible tree from the window, as a screen reader does, keeping what is shown.
    static void walk(QAccessibleInterface* node, Found& found, int depth = 0) {
        // An invisible node ends the walk for its whole subtree, so nothing beneath it is
        // collected. The depth bound ends the recursion even if the tree loops back on itself.
        if (!node || depth > 40 || node->state().invisible)
            return;
        const QString name = node->text(QAccessible::Name);
        switch (node->role()) {
        case QAccessible::ListItem:
            found.rows.append(name);
            break;
        case QAccessible::Button:
            (name.isEmpty() ? found.unnamedButtons : found.buttons).append(name);
            // A named button without a press action lands in both lists, so one check that
            // unnamedButtons is empty covers the missing name and the missing action.
            if (!node->actionInterface() ||
                !node->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()))
                found.unnamedButtons.append(QStringLiteral("no press action: ") + name);
            break;
        case QAccessible::EditableText:
            found.fields.append(name);
            break;
        default:
            break;
        }
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), found, depth + 1);
    }
};

TEST_F(AccessibilityTest, everyRowAndButtonOfAGridScreenIsNamedAndPressable) {
    MainCollectionViewController* grid = open(QStringLiteral("SCREEN_TABLES"), kPad);
    Found found;
    walk(QAccessible::queryAccessibleInterface(window.get()), found);

    // Row 3 must read "Tables 3, 30, table" and row 2 "Tables 2, 20, view": odd rows are tables,
    // even ones views.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(found.rows.contains(
            QStringLiteral("Tables %1, %2, %3").arg(i).arg(i * 10).arg(i % 2 ? "table" : "view")))
            << found.rows.join(" | ").toStdString();
    }
    EXPECT_EQ(found.buttons.count(QStringLiteral("Open")), 5); // one disclosure per row
    EXPECT_TRUE(found.unnamedButtons.isEmpty()) << found.unnamedButtons.join(" | ").toStdString();
    EXPECT_TRUE(found.fields.contains(QStringLiteral("Search")));

    // A reader's press on a row selects it like a tap.
    QAccessibleInterface* cell =
        QAccessible::queryAccessibleInterface(grid->collectionView()->cellForItem(3));
    cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(grid->selectedRow, 3);
    EXPECT_TRUE(cell->state().selected);
}

TEST_F(AccessibilityTest, tileButtonsAndTheBackButtonSayWhatTheyDo) {
    definitions.insert(QStringLiteral("SCREEN_TILES"),
                       [] { return tileScreen(QString(), QStringLiteral("GenericRowViewController")); });
    MainCollectionViewController* grid = open(QStringLiteral("SCREEN_TILES"), kPhone);
    grid->collectionView()->swipeItem(0, CollectionViewDataSource::Swipe::Left);
    auto* child = new MainCollectionViewController;
    // Calling the stored function again builds separate screen data for the child. The static cast
    // checks nothing at run time, so the definition must really yield a ScreenData.
    child->setScreen(std::static_pointer_cast<ScreenData>(definitions.value("SCREEN_TILES")()));
    window->navigationController()->popToRootViewControllerAnimated();
    Found before;
    walk(QAccessible::queryAccessibleInterface(window.get()), before);
    // Named by the text it shows: the icon beside it says nothing.
    EXPECT_TRUE(before.rows.contains(QStringLiteral("apple"))) << before.rows.join(" | ").toStdString();
    EXPECT_TRUE(before.buttons.contains(QStringLiteral("Delete")));
    EXPECT_TRUE(before.buttons.contains(QStringLiteral("Edit")));

    window->navigationController()->pushViewController(child);
    // The push is followed by a wait of up to five seconds for the child's rows, so that the
    // second walk does not meet a half-filled screen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rowsShown(child) == 5; }, 5000));
    Found after;
    walk(QAccessible::queryAccessibleInterface(window.get()), after);
    // The screen gone back to has no title: plain Back, not "Back to Back".
    EXPECT_TRUE(after.buttons.contains(QStringLiteral("Back"))) << after.buttons.join(" | ").toStdString();
    EXPECT_FALSE(after.buttons.contains(QStringLiteral("Back to Back")));
    EXPECT_TRUE(after.unnamedButtons.isEmpty()) << after.unnamedButtons.join(" | ").toStdString();
}

} // namespace
