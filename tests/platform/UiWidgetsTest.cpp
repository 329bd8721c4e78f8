#include "platform/ui/PickerWheel.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/SearchBar.h"

#include <QAccessible>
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
    view.resize(300, 150);
    EXPECT_EQ(overlay->geometry(), view.rect());
    // Screen readers hear that something is under way.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(overlay);
    EXPECT_EQ(accessible->role(), QAccessible::ProgressBar);
    EXPECT_TRUE(accessible->state().busy);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Loading"));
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
    QTest::keyClicks(bar.field(), QStringLiteral("ab"));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.last().first().toString(), "ab");
    QTest::keyClick(bar.field(), Qt::Key_Return);
    EXPECT_EQ(search.count(), 1);

    EXPECT_FALSE(bar.cancelButton()->isVisible());
    bar.setShowsCancelButton(true);
    QTest::mouseClick(bar.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(cancel.count(), 1);
    bar.setShowsBookmarkButton(true);
    QTest::mouseClick(bar.bookmarkButton(), Qt::LeftButton);
    EXPECT_EQ(bookmark.count(), 1);
}

TEST(SearchBarTest, theClearButtonInTheFieldIsNamedAndClearsIt) {
    SearchBar bar;
    bar.show();
    QTest::keyClicks(bar.field(), QStringLiteral("ab"));
    QToolButton* clear = nullptr;
    for (QToolButton* button : bar.field()->findChildren<QToolButton*>())
        if (button->isVisible())
            clear = button;
    ASSERT_NE(clear, nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(clear);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Clear text"));
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.field()->text().isEmpty(); }, 2000));
}

TEST(PickerWheelTest, stepsThroughTheSourcesItemsAndTellsOnlyChoices) {
    PickerWheel picker;
    QStringList items{"T1", "T2", "T3"};
    picker.setDataSource([&] { return items.size(); }, [&](qint64 i) { return items.at(i); });
    QSignalSpy chosen(&picker, &PickerWheel::didSelectItem);
    picker.reloadData();
    EXPECT_EQ(picker.numberOfItems(), 3);
    EXPECT_EQ(picker.selectedItem(), 0);
    picker.selectItem(2);
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_TRUE(picker.accessibleName().contains("T3"));
    picker.chooseItem(1);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.first().first().toLongLong(), 1);
    picker.chooseItem(7); // out of range
    EXPECT_EQ(chosen.count(), 1);

    items = {"1/1"};
    picker.reloadData();
    EXPECT_EQ(picker.selectedItem(), 0);
}

} // namespace
