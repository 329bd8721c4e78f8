/*
 * Checks the shell's small controls one by one under a known theme. The fixture selects the theme
 * before each test, so a control built in the test body picks up its fonts and colours, which are
 * then compared with the theme's own getters. What a getter cannot show, such as borders, tick
 * marks and gradients, is drawn into an image and read pixel by pixel. Taps are sent as mouse
 * clicks or as the press action of the accessibility interface.
 */
#include "ShellTestSupport.h"
#include "core/settings/Preferences.h"
#include "platform/ui/ViewTag.h"
#include "shell/controls/BButton.h"
#include "shell/controls/BLabel.h"
#include "shell/controls/CheckMarkLabel.h"
#include "shell/controls/DisclosureView.h"
#include "shell/controls/GradientView.h"
#include "shell/controls/MetroImageView.h"
#include "shell/controls/MetroLabel.h"
#include "shell/controls/MetroSubLabel.h"
#include "shell/controls/QrSegmentedButton.h"
#include "shell/controls/RowHeaderLabel.h"
#include "shell/controls/RowLabel.h"
#include "shell/controls/TilesButtonView.h"
#include "shell/controls/UIImageButton.h"
#include "shell/rows/TapRecognizer.h"
#include "shell/theme/Colors.h"

#include <QFontMetricsF>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

namespace {

class ControlsTest : public ThemedFixture {
protected:
    void SetUp() override {
        // The base fixture goes first, and the theme is chosen after it so that controls built in
        // the tests see this one.
        ThemedFixture::SetUp();
        theme_ = useTheme(QStringLiteral("Purple"), QStringLiteral("Orange"));
    }
    // Reads the text colour from the palette, so it works for controls that keep their colour in
    // the WindowText role.
    static QColor text(const QWidget& widget) { return widget.palette().color(QPalette::WindowText); }

    std::shared_ptr<Theme> theme_;
};

TEST_F(ControlsTest, cellViewsCarryTheTagsReusedCellsAreSearchedBy) {
    // The views are children of this widget and are deleted with it.
    QWidget cell;
    auto* label = new MetroLabel(&cell);
    auto* image = new MetroImageView(&cell);
    auto* disclosure = new DisclosureView(&cell);
    auto* check = new CheckMarkLabel(&cell);
    auto* tileButton = new TilesButtonView(&cell);
    // The lookup goes by tag and type, so these numbers are a contract with the code that fills
    // reused cells: changing one would make a cell fail to find its own view.
    EXPECT_EQ(viewWithTag<MetroLabel>(&cell, 3000), label);
    EXPECT_EQ(viewWithTag<MetroImageView>(&cell, 4000), image);
    EXPECT_EQ(viewWithTag<DisclosureView>(&cell, 2000), disclosure);
    EXPECT_EQ(viewWithTag<CheckMarkLabel>(&cell, 5000), check);
    // Tile buttons and sub labels carry no tag of their own, so a lookup by a fixed tag cannot
    // find them.
    EXPECT_EQ(viewTag(tileButton), 0);
    EXPECT_EQ(viewTag(new MetroSubLabel(&cell)), 0);
    disclosure->setIndex(7);
    tileButton->setIndex(8);
    EXPECT_EQ(disclosure->index(), 7u);
    EXPECT_EQ(tileButton->index(), 8u);
}

// A reader's press taps a tappable view; once the view is disabled (a popup fading out disables its
// whole view) the press does nothing, as a tap does nothing.
TEST_F(ControlsTest, aReadersPressTapsATappableViewOnlyWhileItIsEnabled) {
    QWidget holder;
    auto* disclosure = new DisclosureView(&holder);
    int taps = 0;
    TapRecognizer::attach(disclosure, [&](QWidget*) { ++taps; });
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(disclosure);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->actionInterface(), nullptr);
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(taps, 1);
    // Disabling the parent disables its children in Qt, so the disclosure view is switched off
    // without being touched itself. The count below must stay at 1.
    holder.setEnabled(false);
    EXPECT_TRUE(button->state().disabled);
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(taps, 1);
}

TEST_F(ControlsTest, labelsTakeTheirThemeColoursAndFonts) {
    // The labels are built here, after the theme was chosen in SetUp(). Tile labels may shrink to
    // 10 pixels and sub labels to 9.
    const MetroLabel metro;
    EXPECT_TRUE(sameColor(text(metro), theme_->MetroRowLabelForeColor()));
    EXPECT_EQ(metro.font(), theme_->MetroRowLabelFont());
    EXPECT_EQ(metro.minimumFontSize(), 10);
    const MetroSubLabel sub;
    EXPECT_TRUE(sameColor(text(sub), theme_->MetroRowSubLabelColor()));
    EXPECT_EQ(sub.font(), theme_->RowLabelFont());
    EXPECT_EQ(sub.minimumFontSize(), 9);
    const RowHeaderLabel header;
    EXPECT_TRUE(sameColor(text(header), theme_->RowLabelHeaderForeColor()));
    EXPECT_EQ(header.font(), theme_->RowLabelHeaderFont());
    const RowLabel row;
    // Row text is black whatever the theme says, while its font does come from the theme.
    EXPECT_TRUE(sameColor(text(row), QColor(Qt::black)));
    EXPECT_EQ(row.font(), theme_->RowLabelFont());
    BLabel form(QStringLiteral("Name"));
    form.setAlignment(Qt::AlignRight);
    EXPECT_TRUE(sameColor(text(form), theme_->labelColor()));
    EXPECT_EQ(form.font(), theme_->labelFont());
    EXPECT_EQ(form.alignment(), Qt::AlignRight);
}

TEST_F(ControlsTest, aColumnTitleWiderThanItsColumnEndsInAnEllipsisClearOfTheNextOne) {
    const QString title = QStringLiteral("CHARACTER_MAXIMUM_LENGTH");
    RowHeaderLabel header;
    header.setText(title);
    header.resize(90, 30);
    // shownText() is the shortened text that gets drawn and text() stays whole. The room for it is
    // the width less the inset on both sides, 90 - 2 * TextInset.
    const QString shown = header.shownText();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(header.fontMetrics().horizontalAdvance(shown), 90 - 2 * RowHeaderLabel::TextInset);
    EXPECT_EQ(header.text(), title) << "a screen reader hears the whole title";
    // Nothing of the title is drawn in the inset at either edge: those points look as without a title.
    const QImage drawn = header.grab().toImage();
    header.setText(QString());
    // Comparing with the same label without a title leaves the background and the border out of
    // the question: a pixel that differs must come from the text.
    const QImage empty = header.grab().toImage();
    // The title goes back in for the last check, where 600 points are enough to show it uncut.
    header.setText(title);
    for (int x : {0, 1, 2, 3, 86, 87, 88, 89})
        for (int y = 0; y < drawn.height(); ++y)
            ASSERT_EQ(drawn.pixel(x, y), empty.pixel(x, y)) << x << "," << y;
    header.resize(600, 30);
    EXPECT_EQ(header.shownText(), title);
}

TEST_F(ControlsTest, tileTextShrinksToItsWidthOnlyWithAutofitAndNotBelowTheMinimum) {
    const QString text = QStringLiteral("A tile text that is far too long for its tile");
    // The setting is made before the label is built and shown a text too long for 150 points.
    Preferences().setAutofitfont(true);
    MetroLabel fitting;
    fitting.setText(text);
    fitting.resize(150, 30);
    const QFont fitted = fitting.fittedFont();
    EXPECT_LT(fitted.pixelSize(), theme_->MetroRowLabelFont().pixelSize());
    EXPECT_GE(fitted.pixelSize(), 10);
    // Either the text fits or the size has reached its floor of 10; which of the two happens
    // depends on the font.
    EXPECT_TRUE(QFontMetricsF(fitted).horizontalAdvance(text) <= 150 || fitted.pixelSize() == 10);
    // No size from 10 up can fit this text into 20 points, so the result has to be the floor
    // itself and the text is allowed to overflow.
    fitting.resize(20, 30);
    EXPECT_EQ(fitting.fittedFont().pixelSize(), 10);

    Preferences().setAutofitfont(false);
    MetroLabel fixed;
    fixed.setText(text);
    fixed.resize(150, 30);
    // With the setting off, the label keeps the theme's font however long the text is.
    EXPECT_EQ(fixed.fittedFont(), theme_->MetroRowLabelFont());
}

TEST_F(ControlsTest, checkMarkShowsATickedOrAnEmptyBox) {
    CheckMarkLabel check;
    // The state is shown through the label's text, so each change must swap the character as well
    // as the flag.
    check.setChecked(true);
    EXPECT_EQ(check.text(), QString::fromUtf8("\u2705"));
    EXPECT_TRUE(check.checked());
    check.setChecked(false);
    EXPECT_EQ(check.text(), QString::fromUtf8("\u2B1C"));
    EXPECT_FALSE(check.checked());
}

TEST_F(ControlsTest, checkMarksAreDrawnEvenWithoutAFontThatHasThem) {
    CheckMarkLabel check;
    check.resize(30, 30);
    // Counts the pixels close to the tick's green. The wide tolerance of 40 lets in softened
    // edges, and the loops use the image's own size because a grab can have more pixels than the
    // widget has points.
    const auto greenPixels = [&] {
        const QImage drawn = check.grab().toImage();
        int count = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                count += colorNear(drawn.pixelColor(x, y), 0x3c, 0xb3, 0x4a, 40) ? 1 : 0;
        return count;
    };
    check.setChecked(true);
    EXPECT_GT(greenPixels(), 50);
    check.setChecked(false);
    // The empty box must contain no green at all, which also proves that the tick is wiped when
    // the state changes.
    EXPECT_EQ(greenPixels(), 0);
}

TEST_F(ControlsTest, columnHeaderDrawsABorderAlongItsBottomOnly) {
    RowHeaderLabel header;
    header.resize(60, 20);
    const QImage drawn = header.grab().toImage();
    // Row 19 is the last of 20. The other two points lie on the top and left edges, where a border
    // around the whole label would show.
    EXPECT_TRUE(sameColor(drawn.pixelColor(30, 19), Colors::darkBrown()));
    EXPECT_FALSE(sameColor(drawn.pixelColor(30, 0), Colors::darkBrown()));
    EXPECT_FALSE(sameColor(drawn.pixelColor(0, 10), Colors::darkBrown()));
}

TEST_F(ControlsTest, titledButtonIsItsTitleWidthPlusTenBy27) {
    const QString title = QStringLiteral("Done");
    const BButton button(title);
    // The width is the title's advance plus 10 points, rounded up to a whole pixel so the title is
    // not cut: 31.3 + 10 = 41.3 becomes 42.
    const float expected =
        static_cast<float>(QFontMetricsF(theme_->buttonTitleFont()).horizontalAdvance(title)) + 10.0f;
    EXPECT_EQ(button.geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(button.width(), static_cast<int>(std::ceil(expected)));
    EXPECT_EQ(button.height(), 27);
    EXPECT_EQ(button.font(), theme_->buttonTitleFont());
    EXPECT_TRUE(sameColor(button.titleColor(), theme_->buttonTitleColor()));
}

TEST_F(ControlsTest, buttonBorderSettingDecidesWhetherTheBorderImageIsDrawn) {
    BButton plain(QStringLiteral("Done"));
    EXPECT_FALSE(plain.hasBorderImage());
    // The point (3, 13) lies close to the left edge at half of the button's 27 points of height,
    // beside the title, where the border image shows the toolbar colour.
    EXPECT_FALSE(sameColor(plain.grab().toImage().pixelColor(3, 13), theme_->toolbarColor()));

    const auto bordered = useTheme(QStringLiteral("Purple"), QStringLiteral("Orange"), false, false);
    // A new button is built because the theme has changed since the first one was made.
    BButton framed(QStringLiteral("Done"));
    EXPECT_TRUE(framed.hasBorderImage());
    EXPECT_TRUE(sameColor(framed.grab().toImage().pixelColor(3, 13), bordered->toolbarColor()));
}

TEST_F(ControlsTest, imageButtonTintsItsImageAndCallsItsAction) {
    QObject target;
    // Filled in by the action, which receives the button that was tapped, so one action can serve
    // several buttons.
    UIImageButton* tapped = nullptr;
    UIImageButton button(
        QStringLiteral("closetab"), [&](UIImageButton* sender) { tapped = sender; }, &target, 200,
        QRect(5, 5, 30, 30));
    button.setExtraData(42);
    EXPECT_EQ(viewTag(&button), 200);
    EXPECT_EQ(button.geometry(), QRect(5, 5, 30, 30));
    EXPECT_EQ(button.extraData().toInt(), 42);
    // Fatal, because a missing image would make this a test of an empty button.
    ASSERT_FALSE(button.image().isNull());
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(tapped, &button);
}

TEST_F(ControlsTest, segmentedButtonIsMomentaryAndReportsTheTappedSegment) {
    QObject target;
    int chosen = -1;
    // The theme returns a plain pointer to a control without a parent, so the test takes ownership
    // of it.
    std::unique_ptr<QrSegmentedButton> control(theme_->createSegmentedControlWithItems(
        {QStringLiteral("Previous"), QStringLiteral("Next")}, &target, [&](int index) { chosen = index; }));
    // The segments need a size before segmentRect() can give a point to click on.
    control->resize(160, 30);
    EXPECT_EQ(control->numberOfSegments(), 2);
    EXPECT_EQ(control->titleFont(), theme_->buttonTitleFont());
    EXPECT_TRUE(sameColor(control->tintColor(), theme_->buttonTitleColor()));
    QSignalSpy changed(control.get(), &QrSegmentedButton::valueChanged);
    QTest::mouseClick(control.get(), Qt::LeftButton, {}, control->segmentRect(1).center());
    EXPECT_EQ(chosen, 1);
    // One tap leads to one call of the action and one signal, and no segment stays selected
    // afterwards: the index is back at -1, so the same segment can be tapped again.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(control->selectedSegmentIndex(), -1);
}

TEST_F(ControlsTest, barButtonItemSendsItsAction) {
    QObject target;
    int taps = 0;
    // Owned by the test, like the segmented control above.
    std::unique_ptr<BButton> done(
        theme_->createBarButtonItemWithTitle(QStringLiteral("Done"), &target, [&] { ++taps; }));
    EXPECT_EQ(done->text(), "Done");
    QTest::mouseClick(done.get(), Qt::LeftButton);
    EXPECT_EQ(taps, 1);
}

TEST_F(ControlsTest, gradientNeedsTwoColoursAndRunsFromLeftToRight) {
    GradientView view;
    view.resize(100, 10);
    // A single colour makes no gradient, so the call is ignored: the list stays empty here, and
    // further down the earlier pair remains in place.
    view.setColors({Qt::green});
    EXPECT_TRUE(view.colors().isEmpty());
    view.setColors({Qt::red, Qt::blue});
    ASSERT_EQ(view.colors().size(), 2);
    const QImage drawn = view.grab().toImage();
    // The outermost pixels are slightly mixed, as their centres lie half a pixel inside the edge:
    // 0.5 / 100 * 255 is about 1.3, well within the tolerance of 6.
    EXPECT_TRUE(colorNear(drawn.pixelColor(0, 5), 255, 0, 0, 6));
    EXPECT_TRUE(colorNear(drawn.pixelColor(99, 5), 0, 0, 255, 6));
    view.setColors({Qt::yellow});
    EXPECT_EQ(view.colors().size(), 2);
}

} // namespace
