/*
 * Checks where a form row gets its look from and what the flat and classic looks contain. A row
 * takes its form's appearance first, then the one set for its class, then the one set for the base
 * element class. That last object is shared and restyled in place, so a pointer taken earlier sees
 * later changes. Tests that touch it therefore run in a fixture that puts a copy back afterwards,
 * while the others build a look of their own and ask it directly, with a recording table in place
 * of a real one.
 */
#include "FormsTestSupport.h"
#include "LogCapture.h"
#include "forms/appearance/FmClassicAppearance.h"
#include "forms/appearance/FmFlatAppearance.h"
#include "shell/theme/Theme.h"
#include "shell/theme/ThemeFonts.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <thread>

namespace {

Theme themeWithFonts(int labelSize, int inputSize, const QColor& back) {
    Theme theme;
    theme.setLabelFont(ThemeFonts::fontWithName(ThemeFonts::family(), labelSize));
    theme.setInputFont(ThemeFonts::fontWithName(ThemeFonts::family(), inputSize));
    theme.setBackColor(QBrush(back));
    return theme;
}

// Keeps the shared appearance of the toolkit as it was for the next test.
class SharedAppearanceTest : public ::testing::Test {
protected:
    // A copy, not the pointer: restyling changes the shared object itself, so a kept pointer would
    // hold the changed look.
    void SetUp() override { saved_ = FmElement::appearanceForClass()->copy(); }
    void TearDown() override {
        // Clears the look a test may have set for this row class, so that its lookup falls back to
        // the base class again. The line after installs the saved copy, a different object from
        // before, so each test has to fetch the shared appearance anew.
        FmElement::setAppearanceForClass(&TestEntryElement::staticMetaObject, nullptr);
        FmElement::setAppearanceForClass(&FmElement::staticMetaObject, saved_);
    }

private:
    FmAppearancePtr saved_;
};

// The comparisons are of pointers: the classes, the form, its row and a row outside a form must
// give the same object, not merely an equal one.
TEST_F(SharedAppearanceTest, everyRowOfEveryFormSharesOneFlatAppearance) {
    const FmAppearancePtr shared = FmElement::appearanceForClass();
    ASSERT_TRUE(std::dynamic_pointer_cast<FmFlatAppearance>(shared));
    EXPECT_EQ(FmElement::appearanceForClass(&FmRootElement::staticMetaObject), shared);
    EXPECT_EQ(FmElement::appearanceForClass(&TestEntryElement::staticMetaObject), shared);
    auto form = connectionForm();
    EXPECT_EQ(form->appearance(), shared);
    EXPECT_EQ(rowWithKey(form, "ssl")->appearance(), shared);
    EXPECT_EQ(std::make_shared<TestEntryElement>()->appearance(), shared);
}

TEST_F(SharedAppearanceTest, rowsTakeTheirFormsAppearanceBeforeTheirClasses) {
    const FmAppearancePtr shared = FmElement::appearanceForClass();
    const FmAppearancePtr own = std::make_shared<FmClassicAppearance>();
    FmElement::setAppearanceForClass(&TestEntryElement::staticMetaObject, own);
    EXPECT_EQ(std::make_shared<TestEntryElement>()->appearance(), own);
    // A look set for a subclass does not reach up to its parent class.
    EXPECT_EQ(FmElement::appearanceForClass(&FmRootElement::staticMetaObject), shared);
    // In a form the form's appearance wins over the row class's.
    auto form = connectionForm();
    EXPECT_EQ(rowWithKey(form, "name")->appearance(), shared);
    // The same kind of look as the shared one but another object, so only the form's own setting
    // can make the row return it.
    const FmAppearancePtr formLook = std::make_shared<FmFlatAppearance>();
    auto other = connectionForm();
    other->setAppearance(formLook);
    EXPECT_EQ(rowWithKey(other, "name")->appearance(), formLook);
}

TEST(FlatAppearanceTest, defaultsOfTheAppearanceInUse) {
    FmFlatAppearance look;
    EXPECT_EQ(look.labelColorEnabled, QColor(Qt::black));
    // Two thirds on each channel is a grey of 170 out of 255.
    EXPECT_EQ(look.labelColorDisabled, QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3));
    EXPECT_EQ(look.backgroundColorEnabled, QColor(Qt::white));
    EXPECT_EQ(look.backgroundColorDisabled, QColor(Qt::white));
    EXPECT_EQ(look.valueAlignment, FmAppearance::Right);
    EXPECT_EQ(look.buttonAlignment, FmAppearance::Left);
    EXPECT_EQ(look.cellBorderWidth, 14);
    EXPECT_TRUE(look.toolbarTranslucent);
    EXPECT_FALSE(look.sectionTitleFont.has_value());
    // The fonts are optional, so they are checked before the next line dereferences them.
    ASSERT_TRUE(look.labelFont && look.valueFont);
    EXPECT_GT(look.labelFont->weight(), look.valueFont->weight());
    FmSection section(QStringLiteral("Title"));
    RecordingTable table;
    // The flat look builds no header even for a titled section, and the automatic height leaves
    // the measuring to the table.
    EXPECT_EQ(look.buildHeaderForSection(section, &table, 0), nullptr);
    EXPECT_EQ(look.heightForHeaderInSection(section, &table, 0), FmAppearance::AutomaticDimension);
}

// Each field is first moved off its default, so the copy shows which were carried over: a border
// of 3 comes back as 14, while the red label stays red.
TEST(FlatAppearanceTest, copyKeepsColoursAndFontsButNotViewsOrBarSettings) {
    FmFlatAppearance look;
    look.labelColorEnabled = Qt::red;
    look.valueFont = QFont(ThemeFonts::family(), 30);
    look.tableBackgroundColor = QBrush(Qt::green);
    look.selectedBackgroundView = [] { return new QWidget; };
    look.tableBackgroundView = [] { return new QWidget; };
    look.cellBorderWidth = 3;
    look.toolbarStyle = 1;
    look.toolbarTranslucent = false;
    const FmAppearancePtr copied = look.copy();
    ASSERT_TRUE(std::dynamic_pointer_cast<FmFlatAppearance>(copied));
    EXPECT_EQ(copied->labelColorEnabled, QColor(Qt::red));
    EXPECT_EQ(copied->valueFont, look.valueFont);
    EXPECT_EQ(copied->tableBackgroundColor, QBrush(Qt::green));
    EXPECT_FALSE(copied->selectedBackgroundView);
    EXPECT_FALSE(copied->tableBackgroundView);
    EXPECT_EQ(copied->cellBorderWidth, 14);
    EXPECT_EQ(copied->toolbarStyle, 0);
    EXPECT_TRUE(copied->toolbarTranslucent);
}

TEST_F(SharedAppearanceTest, eachFormRestylesTheSharedAppearanceFromTheTheme) {
    const FmAppearancePtr shared = FmElement::appearanceForClass();
    FmAppearance::restyleSharedAppearance(themeWithFonts(21, 13, Qt::darkBlue));
    FmAppearance::restyleSharedAppearance(themeWithFonts(25, 15, Qt::darkRed));
    // The second form's fonts win: every row reads the one restyled object.
    EXPECT_EQ(shared->labelFont->pixelSize(), 25);
    EXPECT_EQ(shared->valueFont->pixelSize(), 15);
    EXPECT_EQ(shared->entryFont->pixelSize(), 15);
    EXPECT_EQ(shared->tableBackgroundColor.color(), QColor(Qt::darkRed));
    // Restyling also moves the alignments: a new flat look has buttons left and values right, a
    // restyled one has buttons centred and values left.
    EXPECT_EQ(shared->buttonAlignment, FmAppearance::Center);
    EXPECT_EQ(shared->valueAlignment, FmAppearance::Left);
}

TEST_F(SharedAppearanceTest, restyleAskedForOffTheMainThreadHappensOnTheMainThread) {
    LogCapture log;
    const FmAppearancePtr shared = FmElement::appearanceForClass();
    const int before = shared->labelFont->pixelSize();
    const Theme theme = themeWithFonts(31, 11, Qt::gray);
    // The theme is captured by value, so the thread works on its own copy.
    std::thread builder([theme] { FmAppearance::restyleSharedAppearance(theme); });
    builder.join();
    // The other thread only asked; the cells' thread has not run the change yet.
    EXPECT_EQ(shared->labelFont->pixelSize(), before);
    // QTRY_COMPARE keeps the event loop running while it waits, which lets the main thread carry
    // out the queued restyle. A plain comparison here would still see the old size.
    QTRY_COMPARE(shared->labelFont->pixelSize(), 31);
    EXPECT_EQ(shared->valueFont->pixelSize(), 11);
    EXPECT_TRUE(log.contains(QStringLiteral("main thread")));
}

// The pairs sit on both sides of the steps: the margin is 10 from width 20 to 399, jumps to 31 at
// 400, and is 36 at 600 and 45 at 1024.
TEST(ClassicAppearanceTest, marginFollowsTheTableWidth) {
    FmClassicAppearance look;
    RecordingTable table;
    const std::pair<double, double> cases[] = {{15, 5},   {20, 10},  {320, 10}, {399, 10},
                                               {400, 31}, {600, 36}, {1024, 45}};
    for (const auto& [width, margin] : cases) {
        SCOPED_TRACE(width);
        table.width = width;
        EXPECT_DOUBLE_EQ(look.currentGroupedTableViewMarginForTableView(&table), margin);
    }
}

TEST(ClassicAppearanceTest, buildsHeaderAndKeepsFooterViewsOnTheSection) {
    FmClassicAppearance look;
    RecordingTable table;
    table.width = 600;
    auto root = std::make_shared<FmRootElement>();
    root->setGrouped(true);
    auto section = std::make_shared<FmSection>(QStringLiteral("Login Info"));
    section->setFooter(QStringLiteral("The password is kept sealed."));
    root->addSection(section);

    const double headerHeight = look.heightForHeaderInSection(*section, &table, 0);
    EXPECT_GT(headerHeight, 24);
    // The caller owns the header it gets, hence the unique_ptr. The footer below is handled
    // differently: the call returns null and the section holds the view.
    std::unique_ptr<QWidget> header(look.buildHeaderForSection(*section, &table, 0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->height(), qRound(headerHeight));
    auto* label = header->findChild<QLabel*>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("Login Info"));
    // At a table width of 600 the margin is 36, and the label starts 8 further in, at 44.
    EXPECT_EQ(label->x(), 36 + 8);

    EXPECT_EQ(look.buildFooterForSection(*section, &table, 0), nullptr);
    ASSERT_TRUE(section->footerView());
    EXPECT_EQ(look.heightForFooterInSection(*section, &table, 0), section->footerView()->height());
    // A section without a title takes no header height.
    EXPECT_EQ(look.heightForHeaderInSection(*std::make_shared<FmSection>(), &table, 0), 0);
}

} // namespace
