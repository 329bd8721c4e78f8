/*
 * Checks the colour picker from its static conversions up to the whole screen. The conversion
 * tests need no window; the others push a picker over a form and drive it with mouse and keys,
 * then read the fields, the markers and the selected colour, which must agree after every change.
 * The fixture's open() sets the device override, builds the navigation and waits for focus, and
 * must run before picker or root is used. A recording delegate counts what the picker reports on
 * Save and Cancel.
 */
#include "ShellTestSupport.h"
#include "platform/Device.h"
#include "platform/NavigationController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "shell/colorpicker/ColorPickerController.h"
#include "shell/colorpicker/ColorPickerDelegate.h"
#include "shell/colorpicker/ColorSwatchView.h"
#include "shell/controls/GradientView.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QValidator>

namespace {

// The conversions, one row per colour: bytes, hex text, and hue, saturation and brightness.
TEST(ColorPickerConversionTest, convertsBytesHexAndHsvAsOneTable) {
    // Hue is in whole degrees, saturation and brightness in whole percent, each rounded from the
    // bytes.
    struct Case {
        int r, g, b;
        const char* hex;
        int hue, saturation, brightness;
    };
    // For 0, 144, 223 the hue is 240 - 60 * 144 / 223 = 201.3, so 201, and the brightness 223 /
    // 255 = 87.5 percent, cut to 87 as 87.45 rounds down. The two near-reds sit on either side of
    // the wrap: blue 3 gives 359.3 and stays 359, while blue 1 gives 359.8, which rounds to 360
    // and must read 0.
    const Case cases[] = {
        {0, 144, 223, "0090DF", 201, 100, 87}, {255, 0, 3, "FF0003", 359, 100, 100},
        {255, 0, 1, "FF0001", 0, 100, 100},    {128, 128, 128, "808080", 0, 0, 50},
        {255, 255, 0, "FFFF00", 60, 100, 100}, {0, 255, 0, "00FF00", 120, 100, 100},
        {0, 0, 255, "0000FF", 240, 100, 100},  {255, 255, 255, "FFFFFF", 0, 0, 100},
        {0, 0, 0, "000000", 0, 0, 0},          {18, 52, 86, "123456", 210, 79, 34},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.hex);
        // A colour made from bytes and one made from fractions read back the same.
        for (const QColor& color : {QColor(test.r, test.g, test.b),
                                    QColor::fromRgbF(test.r / 255.0f, test.g / 255.0f, test.b / 255.0f)}) {
            const RgbColor rgb = ColorPickerController::rgbColorFromColor(color);
            EXPECT_EQ(rgb.redValue, test.r);
            EXPECT_EQ(rgb.greenValue, test.g);
            EXPECT_EQ(rgb.blueValue, test.b);
            EXPECT_EQ(ColorPickerController::hexValueFromColor(color), QString::fromLatin1(test.hex));
            const HsvColor hsv = ColorPickerController::hsvColorFromColor(color);
            EXPECT_EQ(hsv.hueValue, test.hue);
            EXPECT_EQ(hsv.saturationValue, test.saturation);
            EXPECT_EQ(hsv.brightnessValue, test.brightness);
            // The fraction comes from the rounded number, 201 / 360, not from the exact hue. The
            // division is done in float and then widened, as the exact comparison would fail on
            // the last bits of a double division.
            EXPECT_EQ(hsv.hue, static_cast<double>(static_cast<float>(test.hue) / 360.0f));
            EXPECT_EQ(hsv.brightness, static_cast<double>(static_cast<float>(test.brightness) / 100.0f));
        }
        // Both sides are rebuilt from whole bytes, because QColor's equality also compares the
        // colour model and the finer stored components.
        const RgbColor back = ColorPickerController::rgbColorFromColor(
            ColorPickerController::colorFromHexValue(QString::fromLatin1(test.hex)));
        EXPECT_EQ(QColor(back.redValue, back.greenValue, back.blueValue), QColor(test.r, test.g, test.b));
    }
    // A grey-model colour is read through its red, green and blue.
    EXPECT_EQ(ColorPickerController::hexValueFromColor(QColor(128, 128, 128).toCmyk()),
              QStringLiteral("808080"));
}

// White space is allowed at the ends only: " 0090DF\n" passes, but a blank among the digits does
// not. Small letters and any length other than six are refused.
TEST(ColorPickerConversionTest, hexTextIsSixCapitalDigitsAroundWhiteSpace) {
    const QPair<const char*, bool> cases[] = {
        {"0090DF", true},   {" 0090DF\n", true}, {"0090df", false}, {"0090D", false},
        {"0090DF0", false}, {"", false},         {"00 0DF", false}, {"GG0000", false},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(ColorPickerController::isValidHexValue(QString::fromLatin1(text)), valid) << text;
    // Text without characters holds no foreign one, so this check passes it; a caller that needs a
    // value has to test for emptiness itself.
    EXPECT_TRUE(ColorPickerController::stringIsValid(QString(), ColorPickerController::decimalCharacters));
    EXPECT_FALSE(ColorPickerController::stringIsValid(QStringLiteral("12a"),
                                                      ColorPickerController::decimalCharacters));
}

// A device kind with its screen size; the name ends up in the name of the parametrised test.
struct Idiom {
    const char* name;
    QSize size;
    Device::Idiom idiom;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes,
// so it has to stay in the namespace of Idiom.
void PrintTo(const Idiom& idiom, std::ostream* out) {
    *out << idiom.name;
}

// Keeps the colour as it is at the moment of the call, since the picker stays open after saving
// and its colour may change again.
struct RecordingPickerDelegate : ColorPickerDelegate {
    void colorPickerSaved(ColorPickerController* picker) override {
        ++saved;
        savedColor = picker->selectedColor();
    }
    void colorPickerCancelled(ColorPickerController*) override { ++cancelled; }
    int saved = 0;
    int cancelled = 0;
    QColor savedColor;
};

// The picker pushed over a plain form screen, in a navigation of the idiom's size.
class ColorPickerTest : public ThemedFixture, public ::testing::WithParamInterface<Idiom> {
protected:
    void TearDown() override {
        // The controllers go while the device override still holds. The override outlives a test
        // unless cleared, so it is dropped before the next one can see it.
        navigation.reset();
        Device::clearOverrideForTesting();
        ThemedFixture::TearDown();
    }

    void open(const QColor& color, const Idiom& idiom = Idiom{"pad", QSize(1024, 768), Device::Idiom::Pad}) {
        // The override comes first, so that the controllers are built for the idiom asked for. A
        // repeated call replaces the navigation, after which field pointers taken from the earlier
        // picker must not be used.
        Device::setOverrideForTesting(QSizeF(idiom.size), idiom.idiom);
        navigation = std::make_unique<NavigationController>();
        navigation->resize(idiom.size);
        auto* form = new ViewController;
        form->setTitle(QStringLiteral("Form"));
        navigation->setRootViewController(form);
        picker = new ColorPickerController(color, QStringLiteral("Colour"));
        picker->setDelegate(&recorder);
        navigation->pushViewController(picker);
        navigation->show();
        navigation->activateWindow();
        // Keyboard focus needs an active window. A failed ASSERT leaves only this helper, not the
        // test that called it, and root then keeps its earlier value.
        ASSERT_TRUE(QTest::qWaitForWindowActive(navigation.get(), 5000));
        root = picker->view();
    }

    QPoint centreOf(QWidget* widget) const {
        return QRect(widget->mapTo(root, QPoint(0, 0)), widget->size()).center();
    }
    // QRectF keeps the half pixel that QRect's centre drops: a marker 5 wide at 0 has its centre
    // at 2.5, not 2. The result is in the coordinates of the marker's own parent.
    static QPointF markerCentre(QWidget* marker) { return QRectF(marker->geometry()).center(); }

    // Selecting the old text makes the first key replace it. With no keys the text is left
    // selected, ready for a single Backspace to clear it.
    static void typeInto(QLineEdit* field, const QString& keys) {
        QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_TRUE(field->hasFocus());
        field->selectAll();
        QTest::keyClicks(field, keys);
    }

    std::unique_ptr<NavigationController> navigation;
    ColorPickerController* picker = nullptr;
    QWidget* root = nullptr;
    RecordingPickerDelegate recorder;
};

TEST_P(ColorPickerTest, everyViewShowsTheSameColour) {
    open(QColor(0, 144, 223), GetParam());
    EXPECT_EQ(navigation->navigationBar()->title(), QStringLiteral("Colour"));
    EXPECT_EQ(picker->redField()->text(), QStringLiteral("0"));
    EXPECT_EQ(picker->greenField()->text(), QStringLiteral("144"));
    EXPECT_EQ(picker->blueField()->text(), QStringLiteral("223"));
    EXPECT_EQ(picker->hexField()->text(), QStringLiteral("0090DF"));
    EXPECT_EQ(picker->hueField()->text(), QStringLiteral("201"));
    EXPECT_EQ(picker->saturationField()->text(), QStringLiteral("100"));
    EXPECT_EQ(picker->brightnessField()->text(), QStringLiteral("87"));
    EXPECT_EQ(picker->colorView()->color(), QColor(0, 144, 223));
    // The hue and saturation field is dimmed by its opacity, which follows the brightness of 87
    // percent.
    EXPECT_NEAR(picker->hueSaturationView()->alpha(), 0.87, 1e-6);
    EXPECT_TRUE(
        sameColor(picker->brightnessView()->colors().first(), QColor::fromHsvF(201.0f / 360.0f, 1, 1)));
    EXPECT_EQ(picker->brightnessView()->colors().last(), QColor(Qt::black));

    // The views follow the screen's size; the crosshair sits 201/360 along, at the top edge.
    const int w = root->width(), h = root->height();
    // The parts are stacked 10 apart. With a height of 600 the field runs from 123, which is 10
    // below the colour view, to 543, and the bar from 553 to 590, leaving 10 at the bottom.
    EXPECT_EQ(picker->colorView()->geometry(), QRect(175, 10, w - 185, 103));
    EXPECT_EQ(picker->brightnessView()->geometry(), QRect(10, h - 47, w - 20, 37));
    EXPECT_EQ(picker->hueSaturationContainer()->geometry(), QRect(10, 123, w - 20, h - 180));
    const QPointF cross = markerCentre(picker->crosshairSelector());
    EXPECT_NEAR(cross.x(), 201.0 / 360.0 * picker->hueSaturationView()->width(), 1.0);
    EXPECT_NEAR(cross.y(), 0.0, 1.0);
    const QRect bar = picker->brightnessView()->geometry();
    const QPointF mark = markerCentre(picker->horizontalSelector());
    // The bar is brightest at its left end, so a brightness of 0.87 puts the mark 1 - 0.87 = 0.13
    // of the way along.
    EXPECT_NEAR(mark.x(), bar.x() + 0.13 * bar.width(), 1.0);
    EXPECT_NEAR(mark.y(), bar.y() + bar.height() / 2.0, 1.0);
}

TEST_P(ColorPickerTest, dragsOnTheBarAndTheFieldStayClampedAtTheEnds) {
    open(QColor(0, 144, 223), GetParam());
    const QRect bar = picker->brightnessView()->geometry();
    const int y = bar.center().y();
    QTest::mousePress(root, Qt::LeftButton, {}, QPoint(bar.left(), y));
    EXPECT_EQ(picker->movingView(), picker->horizontalSelector());
    EXPECT_EQ(picker->brightnessField()->text(), QStringLiteral("100"));
    // The hue stays on its whole degree while the brightness changes.
    EXPECT_EQ(picker->hueField()->text(), QStringLiteral("201"));
    // The drag goes on 8 pixels outside the bar, and the value stops at the end instead of running
    // past it.
    QTest::mouseMove(root, QPoint(bar.right() + 8, y));
    EXPECT_EQ(picker->brightnessField()->text(), QStringLiteral("0"));
    // The end is x + width, one more than QRect's right(), which names the last pixel inside.
    EXPECT_NEAR(markerCentre(picker->horizontalSelector()).x(), bar.x() + bar.width(), 1.0);
    QTest::mouseMove(root, QPoint(bar.left() - 8, y));
    EXPECT_EQ(picker->brightnessField()->text(), QStringLiteral("100"));
    // No move comes before this release, and the last one was at the left end, so the 50 shows
    // that the release applies its own position.
    QTest::mouseRelease(root, Qt::LeftButton, {}, QPoint(bar.left() + bar.width() / 2, y));
    EXPECT_EQ(picker->brightnessField()->text(), QStringLiteral("50"));
    EXPECT_EQ(picker->movingView(), nullptr);

    const QRect field = picker->hueSaturationContainer()->geometry();
    QTest::mousePress(root, Qt::LeftButton, {}, field.center());
    EXPECT_EQ(picker->movingView(), picker->crosshairSelector());
    // Past the top-left corner: hue 0, saturation 100.
    QTest::mouseMove(root, field.topLeft() - QPoint(8, 8));
    EXPECT_EQ(picker->hueField()->text(), QStringLiteral("0"));
    EXPECT_EQ(picker->saturationField()->text(), QStringLiteral("100"));
    EXPECT_EQ(picker->brightnessField()->text(), QStringLiteral("50"));
    EXPECT_NEAR(markerCentre(picker->crosshairSelector()).x(), 0.0, 1.0);
    EXPECT_NEAR(markerCentre(picker->crosshairSelector()).y(), 0.0, 1.0);
    // Past the bottom edge: no saturation, a grey of the same brightness.
    QTest::mouseMove(root, QPoint(field.center().x(), field.bottom() + 8));
    EXPECT_EQ(picker->saturationField()->text(), QStringLiteral("0"));
    // Half of 255 is 127.5, which comes out as 127, or 7F. The way back is not exact: 808080 also
    // reads as 50 percent.
    EXPECT_EQ(picker->hexField()->text(), QStringLiteral("7F7F7F"));
    QTest::mouseRelease(root, Qt::LeftButton, {}, QPoint(field.center().x(), field.bottom() + 8));
    EXPECT_EQ(picker->movingView(), nullptr);
    EXPECT_NEAR(markerCentre(picker->crosshairSelector()).y(), picker->hueSaturationView()->height(), 1.0);

    // A touch elsewhere moves nothing.
    const QColor before = picker->selectedColor();
    // This point lies in the margin above the colour view, which starts at 10, and so outside both
    // the bar and the field.
    QTest::mousePress(root, Qt::LeftButton, {}, QPoint(root->width() - 5, 5));
    EXPECT_EQ(picker->movingView(), nullptr);
    QTest::mouseRelease(root, Qt::LeftButton, {}, QPoint(root->width() - 5, 5));
    EXPECT_EQ(picker->selectedColor(), before);
}

// Only the TEST_P cases run once per idiom. The TEST_F cases on the same fixture have no
// parameter, so they must not call GetParam() and use the pad default of open().
INSTANTIATE_TEST_SUITE_P(Idioms, ColorPickerTest,
                         ::testing::Values(Idiom{"phone", QSize(390, 700), Device::Idiom::Phone},
                                           Idiom{"pad", QSize(1024, 768), Device::Idiom::Pad}),
                         [](const ::testing::TestParamInfo<Idiom>& info) {
                             // GoogleTest appends this to the test's name, so the names must be
                             // unique and hold only letters, digits or underscores.
                             return std::string(info.param.name);
                         });

// Typing is refused as it happens: too many characters, values past the field's range, foreign ones.
TEST_F(ColorPickerTest, typingOutOfRangeOrForeignCharactersIsRefused) {
    open(QColor(0, 144, 223));
    struct Case {
        QLineEdit* field;
        const char* keys;
        const char* shown;
    };
    // Each key is judged against the text so far: "361" stops at "36" because 361 is over 360,
    // while "3600" reaches "360" before its last key is refused. In "1x2" only the x is dropped,
    // and the typing goes on to "12".
    const Case cases[] = {
        {picker->hueField(), "361", "36"},
        {picker->hueField(), "3600", "360"},
        {picker->saturationField(), "101", "10"},
        {picker->brightnessField(), "1000", "100"},
        {picker->redField(), "256", "25"},
        {picker->greenField(), "1234", "123"},
        {picker->blueField(), "1x2", "12"},
        {picker->hexField(), "0090DF0", "0090DF"},
        {picker->hexField(), "0g9-", "09"},
        // Letters typed into the hex field come out as capitals, as its keyboard setting asks.
        {picker->hexField(), "ff8000", "FF8000"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.field->accessibleName().toStdString()) + " " + test.keys);
        typeInto(test.field, QString::fromLatin1(test.keys));
        EXPECT_EQ(test.field->text(), QString::fromLatin1(test.shown));
        // The entry is ended before the colour is set back, so that every row starts from the same
        // colour with no field being edited.
        test.field->clearFocus();
        picker->setSelectedColor(QColor(0, 144, 223));
    }
    // Small letters that do not come from the keys (a paste) are refused as a whole.
    QString pasted = QStringLiteral("0090df");
    int position = 0;
    EXPECT_EQ(picker->hexField()->validator()->validate(pasted, position), QValidator::Invalid);
    QString empty;
    // Empty text has to be acceptable, as a field is emptied on the way to a new value and
    // QLineEdit signals Return only for acceptable text.
    EXPECT_EQ(picker->hueField()->validator()->validate(empty, position), QValidator::Acceptable);
}

TEST_F(ColorPickerTest, enteredValuesChangeTheColour) {
    // The field is held as a pointer to its getter, not as a widget, because each case opens a new
    // picker with fields of its own.
    struct Case {
        QLineEdit* (ColorPickerController::*field)() const;
        const char* keys;
        QColor expected;
    };
    // At 87 percent red is 0.87 * 255 = 221.85, read as 221, not the 223 the colour began with. An
    // entry for green works on the bytes instead and leaves the blue of 223 untouched.
    const Case cases[] = {
        // 360 is allowed and is red again (at the brightness shown, 87).
        {&ColorPickerController::hueField, "360", QColor(221, 0, 0)},
        {&ColorPickerController::hexField, "FF8000", QColor(255, 128, 0)},
        {&ColorPickerController::greenField, "200", QColor(0, 200, 223)},
        {&ColorPickerController::brightnessField, "0", QColor(0, 0, 0)},
    };
    for (const Case& test : cases) {
        open(QColor(0, 144, 223));
        QLineEdit* field = (picker->*test.field)();
        SCOPED_TRACE(field->accessibleName().toStdString());
        typeInto(field, QString::fromLatin1(test.keys));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_FALSE(field->hasFocus());
        EXPECT_EQ(picker->entryField(), nullptr);
        // Compared by bytes, since the picker may hold the colour in another model or with finer
        // components than the expected one.
        const RgbColor rgb = ColorPickerController::rgbColorFromColor(picker->selectedColor());
        EXPECT_EQ(QColor(rgb.redValue, rgb.greenValue, rgb.blueValue), test.expected);
        EXPECT_EQ(picker->hexField()->text(), ColorPickerController::hexValueFromColor(test.expected));
    }
}

// A touch away from the field being edited only ends its editing; an emptied field shows its value again.
TEST_F(ColorPickerTest, endingAnEmptyFieldRestoresItsValue) {
    open(QColor(0, 144, 223));
    // A field entered and left as it was leaves the colour alone: its whole numbers would round it.
    QTest::mouseClick(picker->hueField(), Qt::LeftButton);
    EXPECT_EQ(picker->entryField(), picker->hueField());
    QTest::keyClick(picker->hueField(), Qt::Key_Return);
    EXPECT_EQ(picker->entryField(), nullptr);
    // Had the entry been applied, 201, 100 and 87 would have given a blue of 221 instead of 223.
    EXPECT_EQ(picker->selectedColor(), QColor(0, 144, 223));

    typeInto(picker->greenField(), QString());
    QTest::keyClick(picker->greenField(), Qt::Key_Backspace);
    EXPECT_TRUE(picker->greenField()->text().isEmpty());
    EXPECT_EQ(picker->entryField(), picker->greenField());

    const QRect bar = picker->brightnessView()->geometry();
    // Taken as a drag, this touch near the dark end would bring the brightness close to 0; the 87
    // checked below shows that it only ended the entry.
    QTest::mousePress(root, Qt::LeftButton, {}, QPoint(bar.right() - 2, bar.center().y()));
    QTest::mouseRelease(root, Qt::LeftButton, {}, QPoint(bar.right() - 2, bar.center().y()));
    EXPECT_EQ(picker->entryField(), nullptr);
    EXPECT_FALSE(picker->greenField()->hasFocus());
    EXPECT_EQ(picker->greenField()->text(), QStringLiteral("144"));
    EXPECT_EQ(picker->brightnessField()->text(), QStringLiteral("87"));
    EXPECT_EQ(picker->selectedColor(), QColor(0, 144, 223));

    // An incomplete hex text is put back too.
    typeInto(picker->hexField(), QStringLiteral("ABC"));
    // Three digits can be typed, as a longer text has to pass through them, but they make no
    // colour when the entry ends.
    QTest::keyClick(picker->hexField(), Qt::Key_Return);
    EXPECT_EQ(picker->hexField()->text(), QStringLiteral("0090DF"));
}

TEST_F(ColorPickerTest, saveAndCancelTellTheDelegateAndNothingWithoutOne) {
    open(QColor(0, 144, 223));
    auto* cancel = qobject_cast<QToolButton*>(navigation->navigationBar()->leftItem());
    auto* save = qobject_cast<QToolButton*>(navigation->navigationBar()->rightItem());
    // The casts give null for an item that is not a tool button, and both pointers are used below.
    ASSERT_TRUE(cancel && save);
    EXPECT_EQ(cancel->accessibleName(), QStringLiteral("Cancel"));
    EXPECT_EQ(save->accessibleName(), QStringLiteral("Save"));
    EXPECT_FALSE(navigation->navigationBar()->backButton()->isVisible());

    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(recorder.saved, 1);
    EXPECT_EQ(recorder.savedColor, QColor(0, 144, 223));
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(recorder.cancelled, 1);
    // The picker never closes itself.
    EXPECT_EQ(navigation->topViewController(), picker);

    // Without a delegate the same clicks must pass quietly, so both counts stay at 1.
    picker->setDelegate(nullptr);
    QTest::mouseClick(save, Qt::LeftButton);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(recorder.saved, 1);
    EXPECT_EQ(recorder.cancelled, 1);

    // Back on the form, its own bar shows again.
    navigation->popViewControllerAnimated();
    EXPECT_EQ(navigation->navigationBar()->leftItem(), nullptr);
}

TEST_F(ColorPickerTest, everyControlHasAnAccessibleName) {
    open(QColor(0, 144, 223));
    for (QLineEdit* field : root->findChildren<QLineEdit*>())
        EXPECT_FALSE(field->accessibleName().isEmpty());
    // Red, green, blue, hex, hue, saturation and brightness. The count also keeps the loop above
    // from passing with no fields found.
    EXPECT_EQ(root->findChildren<QLineEdit*>().size(), 7);
    EXPECT_EQ(picker->hueField()->accessibleName(), QStringLiteral("Hue"));
    EXPECT_EQ(picker->hexField()->accessibleName(), QStringLiteral("Hex"));
    EXPECT_FALSE(picker->brightnessView()->accessibleName().isEmpty());
    EXPECT_FALSE(picker->hueSaturationContainer()->accessibleName().isEmpty());
}

TEST_F(ColorPickerTest, aColourSetBeforeTheViewLoadsIsOnlyStored) {
    // This picker is never pushed or shown, so its view is not created and colorView() stays null.
    // Setting a colour in that state may only store it, with no field or marker to update.
    ColorPickerController early(QColor(1, 2, 3), QStringLiteral("Colour"));
    early.setSelectedColor(QColor(10, 20, 30));
    EXPECT_FALSE(early.isViewLoaded());
    EXPECT_EQ(early.colorView(), nullptr);
    EXPECT_EQ(early.selectedColor(), QColor(10, 20, 30));
    EXPECT_EQ(early.title(), QStringLiteral("Colour"));
    EXPECT_EQ(early.delegate(), nullptr);
}

} // namespace
