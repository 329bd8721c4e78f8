/*
 * Checks the layout of a table cell and the running state of the activity indicator. The cell
 * tests bring a cell to a fixed size through one helper, then change its image, accessory or
 * editing state and read the frames again. What they compare is mostly the width left to the
 * content view, which shrinks as controls come in on the right and grows back when they go.
 */
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Gives the cell the size of 320 by 44 that the expected numbers rest on, and lays it out at once
// so that frames can be read without waiting for events.
TableViewCell* shown(TableViewCell* cell) {
    cell->resize(320, 44);
    cell->show();
    cell->layoutIfNeeded();
    return cell;
}

TEST(TableViewCellTest, valueStylePutsTheTitleLeftAndTheDetailRight) {
    TableViewCell cell(TableViewCell::CellStyle::Value1, QStringLiteral("row"));
    cell.textLabel()->setText(QStringLiteral("Port"));
    cell.detailTextLabel()->setText(QStringLiteral("8080"));
    shown(&cell);
    EXPECT_EQ(cell.textLabel()->x(), TableViewCell::Margin);
    // QRect::right() is the last pixel inside, x + width - 1, so 1 is added to get the edge.
    EXPECT_EQ(cell.detailTextLabel()->geometry().right() + 1, 320 - TableViewCell::Margin);
    EXPECT_EQ(cell.reuseIdentifier(), QStringLiteral("row"));

    cell.imageView()->setImage(QPixmap(20, 20));
    cell.layoutIfNeeded();
    // The image is centred in the height: (44 - 20) / 2 = 12.
    EXPECT_EQ(cell.imageView()->geometry(), QRect(TableViewCell::Margin, 12, 20, 20));
    // The title moves right by the image's width and a second margin.
    EXPECT_EQ(cell.textLabel()->x(), TableViewCell::Margin + 20 + TableViewCell::Margin);
}

TEST(TableViewCellTest, defaultStyleHasNoDetailText) {
    TableViewCell cell(TableViewCell::CellStyle::Default, QString());
    // This style has no detail label at all, so callers must expect null here.
    EXPECT_EQ(cell.detailTextLabel(), nullptr);
    shown(&cell);
    EXPECT_EQ(cell.textLabel()->width(), 320 - 2 * TableViewCell::Margin);
}

TEST(TableViewCellTest, accessoriesTakeRoomOnTheRightAndTheDetailButtonIsNamed) {
    TableViewCell cell(TableViewCell::CellStyle::Value1, QString());
    shown(&cell);
    EXPECT_EQ(cell.contentView()->width(), 320);
    cell.setAccessoryType(TableViewCell::AccessoryType::DetailDisclosureButton);
    auto* button = qobject_cast<QToolButton*>(cell.accessoryView());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->accessibleName(), QStringLiteral("More Info"));
    // Strictly less, because the content gives up more than the button's own width.
    EXPECT_LT(cell.contentView()->width(), 320 - button->width());
    QSignalSpy tapped(&cell, &TableViewCell::accessoryButtonTapped);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(tapped.count(), 1);

    // A view of the caller's wins over the type and is owned by the cell; taking it away brings the
    // type's accessory back.
    QPointer<QLabel> own = new QLabel(QStringLiteral("x"));
    cell.setAccessoryView(own);
    EXPECT_EQ(cell.accessoryView(), own.data());
    EXPECT_EQ(own->parentWidget(), &cell);
    cell.setAccessoryView(nullptr);
    // The QPointer clears when the label is destroyed, so the cell deletes the view within the
    // call; a deleteLater() would still be pending here.
    EXPECT_TRUE(own.isNull());
    // The type set earlier was kept while the caller's view stood in for it.
    EXPECT_TRUE(qobject_cast<QToolButton*>(cell.accessoryView()));
    cell.setAccessoryType(TableViewCell::AccessoryType::None);
    EXPECT_EQ(cell.accessoryView(), nullptr);
}

TEST(TableViewCellTest, reorderGripTakesRoomOnlyWhileEditing) {
    TableViewCell cell(TableViewCell::CellStyle::Value1, QString());
    // The setting alone changes no width; the grip needs editing mode as well.
    cell.setShowsReorderControl(true);
    shown(&cell);
    EXPECT_EQ(cell.contentView()->width(), 320);
    cell.setEditing(true);
    EXPECT_LT(cell.contentView()->width(), 320);
    cell.setEditing(false);
    EXPECT_EQ(cell.contentView()->width(), 320);
}

TEST(ActivityIndicatorViewTest, runsOnlyWhileAnimating) {
    ActivityIndicatorView large(ActivityIndicatorView::Style::WhiteLarge);
    // Takes the size from the size hint, which is 37 by 37 for the large style and 20 by 20 for
    // the gray one below.
    large.sizeToFit();
    EXPECT_EQ(large.size(), QSize(37, 37));
    EXPECT_FALSE(large.isVisible());
    large.startAnimating();
    EXPECT_TRUE(large.isAnimating());
    EXPECT_FALSE(large.accessibleName().isEmpty());
    large.stopAnimating();
    EXPECT_FALSE(large.isAnimating());
    EXPECT_EQ(ActivityIndicatorView(ActivityIndicatorView::Style::Gray).sizeHint(), QSize(20, 20));
}

} // namespace
