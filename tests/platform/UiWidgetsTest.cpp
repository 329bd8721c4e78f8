/*
 * Drives a progress overlay, a search bar and a picker wheel with simulated keys, clicks and
 * direct calls, then checks their visible state, their signals and what accessibility clients are
 * told. Signal counts are running totals from the moment each spy is made, so a later check
 * includes earlier emissions. The two focus tests connect the bar's editing signals to showing and
 * hiding Cancel, so moving focus also changes which stops Tab can reach. They need an active
 * window before any key is sent.
 */
#include "platform/ui/PickerWheel.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/SearchBar.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TEST(ProgressOverlayTest, coversItsViewAndFollowsItsSize) {
    QWidget view;
    view.resize(200, 100);
    view.show();
    ProgressOverlay* overlay = ProgressOverlay::showHUDAddedTo(&view, true);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->geometry(), view.rect());
    // No events are processed between the resize and the check, so the overlay must follow within
    // the resize itself.
    view.resize(300, 150);
    EXPECT_EQ(overlay->geometry(), view.rect());
    // Screen readers hear that something is under way.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(overlay);
    EXPECT_EQ(accessible->role(), QAccessible::ProgressBar);
    EXPECT_TRUE(accessible->state().busy);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Loading"));
    // The pointer is read again right after this call, so the overlay has to outlive it, and it
    // must count as hidden at once even with true passed.
    overlay->hideAnimated(true);
    EXPECT_FALSE(overlay->isVisible());
}

TEST(SearchBarTest, reportsEditingTextAndButtons) {
    SearchBar bar;
    bar.show();
    QSignalSpy changed(&bar, &SearchBar::textDidChange);
    QSignalSpy cancel(&bar, &SearchBar::cancelButtonClicked);
    QSignalSpy search(&bar, &SearchBar::searchButtonClicked);
    QSignalSpy bookmark(&bar, &SearchBar::bookmarkButtonClicked);
    // Each key is its own edit: the text goes to "a", then "ab", giving two signals, the last
    // carrying the full text.
    QTest::keyClicks(bar.field(), QStringLiteral("ab"));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.last().first().toString(), "ab");
    QTest::keyClick(bar.field(), Qt::Key_Return);
    EXPECT_EQ(search.count(), 1);

    // Cancel starts hidden, so it is shown before the click.
    EXPECT_FALSE(bar.cancelButton()->isVisible());
    bar.setShowsCancelButton(true);
    QTest::mouseClick(bar.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(cancel.count(), 1);
    bar.setShowsBookmarkButton(true);
    QTest::mouseClick(bar.bookmarkButton(), Qt::LeftButton);
    EXPECT_EQ(bookmark.count(), 1);
}

// The Cancel button shown while searching is reached with Tab and pressed with Space; editing ends
// only when the keyboard leaves both the field and the button.
TEST(SearchBarTest, tabFromTheFieldReachesCancelWhileEditingGoesOn) {
    QWidget window;
    // Qt's default Tab order follows the order of creation, so the bar must be made before the
    // field that comes after it.
    auto* bar = new SearchBar(&window);
    auto* after = new QLineEdit(&window);
    after->move(0, 60);
    QObject::connect(bar, &SearchBar::textDidBeginEditing, bar, [bar] { bar->setShowsCancelButton(true); });
    QObject::connect(bar, &SearchBar::textDidEndEditing, bar, [bar] { bar->setShowsCancelButton(false); });
    QSignalSpy ended(bar, &SearchBar::textDidEndEditing);
    QSignalSpy cancel(bar, &SearchBar::cancelButtonClicked);
    window.show();
    window.activateWindow();
    // Without an active window no widget holds the keyboard focus, and the focus checks below
    // would mean nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    bar->field()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(bar->cancelButton()->isVisible());
    QTest::keyClick(bar->field(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), bar->cancelButton());
    // Focus has left the field but not the bar, so editing still counts as going on and Cancel
    // stays visible to be pressed.
    EXPECT_EQ(ended.count(), 0);
    QTest::keyClick(bar->cancelButton(), Qt::Key_Space);
    EXPECT_EQ(cancel.count(), 1);
    after->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(bar->cancelButton()->isVisible());
}

// Shift+Tab walks the bar backwards as Tab walks it forwards: coming in from the control after it,
// the keyboard reaches Cancel (shown as searching starts), then the bookmarks and the field, and editing
// ends when it leaves for the control before the bar.
TEST(SearchBarTest, shiftTabFromAfterTheBarReachesCancelFirst) {
    for (const bool bookmarks : {false, true}) {
        SCOPED_TRACE(bookmarks);
        QWidget window;
        auto* before = new QLineEdit(&window);
        auto* bar = new SearchBar(&window);
        bar->move(0, 40);
        bar->setShowsBookmarkButton(bookmarks);
        auto* after = new QLineEdit(&window);
        after->move(0, 100);
        QObject::connect(bar, &SearchBar::textDidBeginEditing, bar,
                         [bar] { bar->setShowsCancelButton(true); });
        QObject::connect(bar, &SearchBar::textDidEndEditing, bar,
                         [bar] { bar->setShowsCancelButton(false); });
        QSignalSpy ended(bar, &SearchBar::textDidEndEditing);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Cancel is still hidden here; it has to appear as focus enters the bar, in time to be the
        // first stop.
        after->setFocus(Qt::TabFocusReason);

        QList<QWidget*> walked;
        // One press for each stop: Cancel, field and the control before make three, and the
        // bookmark button makes four.
        for (int i = 0; i < (bookmarks ? 4 : 3); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            walked.append(QApplication::focusWidget());
        }
        QList<QWidget*> expected{bar->cancelButton()};
        if (bookmarks)
            expected.append(bar->bookmarkButton());
        expected.append({bar->field(), before});
        EXPECT_EQ(walked, expected);
        // Focus passed through several widgets of the bar, yet editing ends once, on leaving it.
        EXPECT_EQ(ended.count(), 1);
        EXPECT_FALSE(bar->cancelButton()->isVisible());

        // And forwards again through the same stops.
        walked.clear();
        for (int i = 0; i < (bookmarks ? 4 : 3); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked.append(QApplication::focusWidget());
        }
        expected = {bar->field()};
        if (bookmarks)
            expected.append(bar->bookmarkButton());
        expected.append({bar->cancelButton(), after});
        EXPECT_EQ(walked, expected);
    }
}

TEST(SearchBarTest, theClearButtonInTheFieldIsNamedAndClearsIt) {
    SearchBar bar;
    bar.show();
    QTest::keyClicks(bar.field(), QStringLiteral("ab"));
    QToolButton* clear = nullptr;
    // Other tool buttons may exist in the field unseen, so visibility picks the one; text is typed
    // first because an empty field shows no clear button.
    for (QToolButton* button : bar.field()->findChildren<QToolButton*>())
        if (button->isVisible())
            clear = button;
    ASSERT_NE(clear, nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(clear);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Clear text"));
    // The press may take effect only once events run, hence the wait below.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.field()->text().isEmpty(); }, 2000));
}

TEST(PickerWheelTest, stepsThroughTheSourcesItemsAndTellsOnlyChoices) {
    PickerWheel picker;
    QStringList items{"T1", "T2", "T3"};
    // Both callbacks read items by reference, so replacing the list later needs a reload but no
    // new source.
    picker.setDataSource([&] { return items.size(); }, [&](qint64 i) { return items.at(i); });
    QSignalSpy chosen(&picker, &PickerWheel::didSelectItem);
    picker.reloadData();
    EXPECT_EQ(picker.numberOfItems(), 3);
    EXPECT_EQ(picker.selectedItem(), 0);
    // Selecting from code moves the wheel silently, while chooseItem acts as a user's choice and
    // signals.
    picker.selectItem(2);
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_TRUE(picker.accessibleName().contains("T3"));
    picker.chooseItem(1);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.first().first().toLongLong(), 1);
    picker.chooseItem(7); // out of range
    EXPECT_EQ(chosen.count(), 1);

    // The selection stood at 1, past the end of a list of one, so reloading must bring it back to
    // 0.
    items = {"1/1"};
    picker.reloadData();
    EXPECT_EQ(picker.selectedItem(), 0);
}

} // namespace
