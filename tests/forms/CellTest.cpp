/*
 * Checks how a form row builds, fills and lays out its table cell. The fixture puts entry rows
 * into one shared section, asks a row for its cell through a recording table, gives that cell a
 * fixed size and lays it out, so the tests can compare real geometry with font measurements. The
 * section matters because the title column is sized from its rows together, not from the cell's
 * own row alone. The recording table supplies reusable cells and notes the identifiers it was
 * asked for, which shows how rows pick a cell to reuse.
 */
#include "FormsTestSupport.h"
#include "forms/appearance/FmAppearance.h"
#include "forms/appearance/FmTableViewCell.h"
#include "forms/model/FmEmptyListElement.h"
#include "forms/model/FmLoadingElement.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "shell/rows/TapRecognizer.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 44;

// Cells of one section, shown offscreen at a phone's width.
class BaseCellTest : public ::testing::Test {
protected:
    // Takes ownership of the cell the row returns, whether new or reused, so a test must not
    // delete it or pass the same cell twice. The size is set before the layout because the
    // expected label positions are worked out from kWidth and kHeight.
    FmTableViewCell* cellFor(const FmElementPtr& row) {
        auto* cell = qobject_cast<FmTableViewCell*>(row->getCellForTableView(&table_, nullptr));
        cells_.emplace_back(cell);
        cell->resize(kWidth, kHeight);
        cell->show();
        cell->layoutIfNeeded();
        return cell;
    }
    // The row's key is its title in lower case, so "Name" gets the key "name", which later turns
    // up in the reuse identifier. The section is made with the first row, and later rows join it.
    std::shared_ptr<TestEntryElement> addRow(const QString& title, const QString& value) {
        auto row = std::make_shared<TestEntryElement>(title, QString(), title.toLower());
        row->textValue = value;
        if (!section_)
            section_ = std::make_shared<FmSection>();
        section_->addElement(row);
        return row;
    }
    static double titleWidth(const QString& title, const QFont& font) {
        return QFontMetricsF(font).horizontalAdvance(title);
    }

    // Declared before the cells, so it is destroyed after them and outlives every cell that was
    // made for it.
    RecordingTable table_;
    FmSectionPtr section_;
    std::vector<std::unique_ptr<TableViewCell>> cells_;
};

TEST_F(BaseCellTest, cellIsNamedByItsRowsCaptionAndStyledByTheAppearance) {
    auto row = addRow("Password", "secret");
    FmTableViewCell* cell = cellFor(row);
    const FmAppearancePtr look = row->appearance();
    EXPECT_EQ(cell->accessibleName(), QStringLiteral("Password"));
    EXPECT_EQ(cell->element(), row);
    EXPECT_EQ(cell->textLabel()->text(), QStringLiteral("Password"));
    EXPECT_EQ(cell->detailTextLabel()->text(), QStringLiteral("secret"));
    EXPECT_EQ(cell->textLabel()->font(), *look->labelFont);
    EXPECT_EQ(cell->detailTextLabel()->font(), *look->valueFont);
    EXPECT_EQ(cell->textLabel()->palette().color(QPalette::WindowText), look->labelColorEnabled);
    EXPECT_EQ(cell->detailTextLabel()->palette().color(QPalette::WindowText), look->valueColorEnabled);
    EXPECT_EQ(cell->selectionStyle(), TableViewCell::SelectionStyle::Blue);
    EXPECT_TRUE(cell->showsReorderControl());
}

TEST_F(BaseCellTest, disabledRowIsGreyOnWhite) {
    auto row = addRow("Server", "db");
    row->setEnabled(false);
    FmTableViewCell* cell = cellFor(row);
    const QColor grey = QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3);
    EXPECT_EQ(cell->textLabel()->palette().color(QPalette::WindowText), grey);
    EXPECT_EQ(cell->detailTextLabel()->palette().color(QPalette::WindowText), grey);
    EXPECT_EQ(cell->backgroundColor(), QColor(Qt::white));
}

TEST_F(BaseCellTest, titlesOfASectionShareTheWidestTitlesColumn) {
    auto name = addRow("Name", "db1");
    addRow("Password", "secret");
    FmTableViewCell* cell = cellFor(name);
    // The cell belongs to the "Name" row, but the expected column is as wide as "Password", the
    // longer title in the same section.
    const double widest = titleWidth("Password", cell->textLabel()->font());
    EXPECT_NEAR(cell->getMaxValueSize().width(), widest, 0.01);
    // Widget sizes are whole pixels while font widths are fractional, hence the tolerance of one
    // point here and in the checks below.
    EXPECT_NEAR(cell->textLabel()->width(), widest, 1.0);
    EXPECT_EQ(cell->textLabel()->y(), 8);
    EXPECT_EQ(cell->textLabel()->height(), kHeight - 16);
    // The value takes the rest: from after the title column to 8 points before the edge.
    const QRect value = cell->detailTextLabel()->geometry();
    // With a title column 60 wide, the value gets 320 - 16 - 60 - 16 = 228 points. Ending at 312,
    // it starts at 84.
    EXPECT_NEAR(value.width(), kWidth - 16 - widest - 16, 1.0);
    // QRect::right() is the last column inside the rectangle, so 1 is added to get the true edge.
    EXPECT_NEAR(value.right() + 1, kWidth - 8, 1.0);
    EXPECT_EQ(value.y(), 8);
}

TEST_F(BaseCellTest, rowWithoutValueGivesTheTitleAlmostAllTheWidth) {
    FmTableViewCell* cell = cellFor(addRow("Description", QString()));
    // The title takes 320 - 24 = 296 points. The value would then get 320 - 16 - 296 - 16 = -8,
    // which is held at 0.
    const int t = kWidth - 24;
    EXPECT_EQ(cell->textLabel()->width(), t);
    EXPECT_EQ(cell->detailTextLabel()->width(), qMax(0, kWidth - 16 - t - 16));
}

TEST_F(BaseCellTest, trimTitleGivesTheValueTheWidthItNeeds) {
    auto row = addRow("A rather long caption for this row", "8080");
    // Set before the cell is made, because cellFor already does the layout that depends on the
    // policy.
    row->setLabelingPolicy(FmElement::TrimTitle);
    FmTableViewCell* cell = cellFor(row);
    EXPECT_EQ(cell->labelingPolicy(), FmElement::TrimTitle);
    const QRect value = cell->detailTextLabel()->geometry();
    const double needed = QFontMetricsF(cell->detailTextLabel()->font()).horizontalAdvance("8080");
    EXPECT_NEAR(value.width(), needed, 1.0);
    EXPECT_NEAR(value.right() + 1, kWidth - 8, 1.0);
    // The value is measured first and the title gets what is left: a value 30 wide leaves 320 - 30
    // - 32 = 258 for the caption, however long it is.
    EXPECT_NEAR(cell->textLabel()->width(), kWidth - value.width() - 32, 1.0);
}

TEST_F(BaseCellTest, rowsWithImagesWidenTheTitleColumn) {
    auto name = addRow("Name", "db1");
    auto key = addRow("Key", "k");
    key->withImage = true;
    FmTableViewCell* cell = cellFor(name);
    cell->imageView()->setImage(QPixmap(24, 24));
    cell->layoutIfNeeded();
    // A row with an image needs its title, the image width and 16 more points, so the short "Key"
    // can outgrow "Name". The image width is read from the cell being measured, which is why an
    // image is set on the "Name" cell.
    const double expected =
        qMax(titleWidth("Name", cell->textLabel()->font()),
             titleWidth("Key", cell->textLabel()->font()) + cell->imageView()->width() + 16);
    EXPECT_NEAR(cell->getMaxValueSize().width(), expected, 0.01);
    // No title and no image: no column at all.
    cell->textLabel()->clear();
    cell->imageView()->setImage(QPixmap());
    EXPECT_EQ(cell->getMaxValueSize(), QSizeF(0, 0));
}

TEST_F(BaseCellTest, cellsAreReusedByKeyAndClassAndCleared) {
    auto row = addRow("Name", "db1");
    // The identifier joins a fixed prefix, the row's key "name" and its class name. If one part
    // differed, the table would not find this spare cell and the row would have to build another.
    auto* spare = new FmTableViewCell(QStringLiteral("FenmarchformElementCellnameTestEntryElement"));
    spare->textLabel()->setText(QStringLiteral("stale"));
    // An accessory left by the previous user of the cell must not show up in the row that takes it
    // over.
    spare->setAccessoryView(new QLabel(QStringLiteral("x")));
    table_.reusable[spare->reuseIdentifier()].append(spare);
    FmTableViewCell* cell = cellFor(row);
    EXPECT_EQ(cell, spare);
    EXPECT_EQ(cell->textLabel()->text(), QStringLiteral("Name"));
    EXPECT_EQ(cell->accessoryView(), nullptr);
    auto plain = std::make_shared<FmElement>(QStringLiteral("k"));
    TableViewCell* plainCell = plain->getCellForTableView(&table_, nullptr);
    cells_.emplace_back(plainCell);
    // Another key and another class give another identifier, so this row cannot receive a cell
    // meant for an entry row.
    EXPECT_EQ(table_.dequeued.last(), QStringLiteral("FenmarchformElementCellkFmElement"));
    EXPECT_EQ(plainCell->selectionStyle(), TableViewCell::SelectionStyle::None);
    EXPECT_TRUE(plainCell->textLabel()->text().isEmpty());
}

TEST_F(BaseCellTest, tappedImageReportsTheRow) {
    auto row = addRow("Photo", QString());
    FmElement* reported = nullptr;
    row->setOnImageSelected([&](FmElement& element) { reported = &element; });
    ImageView withoutImage;
    row->attachImageOnSelected(&withoutImage);
    // A view without a picture gets no recognizer, so there is nothing to tap.
    EXPECT_EQ(TapRecognizer::of(&withoutImage), nullptr);
    ImageView image;
    image.setImage(QPixmap(10, 10));
    row->attachImageOnSelected(&image);
    ASSERT_NE(TapRecognizer::of(&image), nullptr);
    TapRecognizer::of(&image)->tap();
    // The callback receives the element by reference, and comparing addresses proves that it is
    // the row itself and not a copy.
    EXPECT_EQ(reported, row.get());
}

TEST_F(BaseCellTest, loadingRowShowsARunningWheel) {
    auto row = std::make_shared<FmLoadingElement>();
    std::unique_ptr<TableViewCell> cell(row->getCellForTableView(&table_, nullptr));
    auto* wheel = cell->contentView()->findChild<ActivityIndicatorView*>();
    ASSERT_TRUE(wheel);
    EXPECT_TRUE(wheel->isAnimating());
    EXPECT_EQ(wheel->style(), ActivityIndicatorView::Style::Gray);
    // The cell is not resized in this test, so this is the position the wheel has as soon as the
    // row has built the cell.
    EXPECT_EQ(wheel->pos(), QPoint(150, 12));
    EXPECT_EQ(cell->selectionStyle(), TableViewCell::SelectionStyle::None);
    // The loading row never asks the table for a reusable cell.
    EXPECT_TRUE(table_.dequeued.isEmpty());
}

TEST_F(BaseCellTest, emptyListRowShowsItsTitleCentredInGrey) {
    auto row = std::make_shared<FmEmptyListElement>();
    std::unique_ptr<TableViewCell> cell(row->getCellForTableView(&table_, nullptr));
    EXPECT_EQ(cell->textLabel()->text(), QStringLiteral("Empty"));
    EXPECT_EQ(cell->accessibleName(), QStringLiteral("Empty"));
    // Alignment is a set of flags, so only the horizontal one is tested and a vertical one may be
    // present too.
    EXPECT_TRUE(cell->textLabel()->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(cell->textLabel()->palette().color(QPalette::WindowText), QColor::fromRgbF(0.7f, 0.7f, 0.7f));
    EXPECT_EQ(cell->selectionStyle(), TableViewCell::SelectionStyle::None);
    // The identifier is the class name without a key, and comparing the whole list also proves
    // that the table was asked exactly once.
    EXPECT_EQ(table_.dequeued, QStringList{"FmEmptyListElement"});
}

} // namespace
