#include "EditorScreen.h"
#include "GridScreenFixture.h"
#include "PopoverTestSupport.h"
#include "ShellTestSupport.h"
#include "SqlKeyStripDouble.h"
#include "framework/factory/ScreenFactory.h"
#include "platform/ui/InputDock.h"
#include "platform/ui/NavigationViewController.h"
#include "shell/colorpicker/ColorPickerController.h"
#include "shell/colorpicker/ColorSwatchView.h"
#include "shell/keyboard/SarvikKeyboardControls.h"
#include "shell/theme/Theme.h"
#include "shell/theme/ThemeColors.h"

#include "support/ReviewPictures.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>

namespace {

// Writes pictures of a tile grid and a column grid in both idioms next to the test binary, for review.
class ScreenshotTest : public GridScreenFixture {
protected:
    void SetUp() override {
        GridScreenFixture::SetUp();
        definitions.insert(QStringLiteral("SCREEN_TILES"), [] {
            return tileScreen(QStringLiteral("Databases"), QStringLiteral("GenericRowViewController"));
        });
    }

    void shoot(const QString& screenId, QSize size, const QString& file) {
        MainCollectionViewController* grid = open(screenId, size);
        ASSERT_NE(grid, nullptr);
        // Pending layout requests (the hidden toolbar's space) are settled before the picture, and
        // something was drawn: rows, texts and images, not a flat picture.
        writeCheckedReviewPicture(window.get(), file, 7);
        window.reset();
    }

    // Saves the window's picture and reads it back.
    QImage save(const QString& file) {
        writeReviewPicture(window.get(), file);
        return QImage(reviewPicturePath(file));
    }
    QRect inWindow(QWidget* widget) const {
        return QRect(widget->mapTo(window.get(), QPoint(0, 0)), widget->size());
    }
};

TEST_F(ScreenshotTest, writesTileAndColumnGridsInBothIdioms) {
    // Enough tiles and rows for a vertical scroll bar, which nothing may sit under.
    rowCount = 40;
    const QStringList texts = TileListController::texts;
    for (int i = 0; i < 40; ++i)
        TileListController::texts.append(QStringLiteral("database %1").arg(i));
    shoot(QStringLiteral("SCREEN_TILES"), kPhone, QStringLiteral("grid-tiles-phone.png"));
    shoot(QStringLiteral("SCREEN_TILES"), kPad, QStringLiteral("grid-tiles-pad.png"));
    TileListController::texts = texts;
    shoot(QStringLiteral("SCREEN_TABLES"), kPhone, QStringLiteral("grid-columns-phone.png"));
    shoot(QStringLiteral("SCREEN_TABLES"), kPad, QStringLiteral("grid-columns-pad.png"));
}

// A grid's filter editor, as its pager menu opens it: a popup over the grid on a tablet, pushed on a
// phone.
TEST_F(ScreenshotTest, writesTheFilterEditorOfAGridInBothIdioms) {
    definitions.insert(QStringLiteral("SCREEN_INQUERY_GENERAL"), [] {
        return std::static_pointer_cast<void>(
            ScreenFactory::GetScreen(QStringLiteral("SCREEN_INQUERY_GENERAL"), nullptr));
    });
    for (const auto& [size, idiom] : {std::pair{kPhone, "phone"}, std::pair{kPad, "pad"}}) {
        SCOPED_TRACE(idiom);
        MainCollectionViewController* grid = open(QStringLiteral("SCREEN_TABLES"), size);
        ASSERT_NE(grid, nullptr);
        for (const auto& [andOr, value] : {std::pair{"And", "orders"}, std::pair{"Or", "north"}}) {
            auto filter = std::make_shared<Filter>();
            filter->AndOr = QString::fromLatin1(andOr);
            filter->Header = QStringLiteral("Name");
            filter->Operator = QStringLiteral("Contains");
            filter->Value = QString::fromLatin1(value);
            filter->Column = QStringLiteral("name");
            filter->SQL = QStringLiteral("%1 Name Contains %2").arg(filter->AndOr, filter->Value);
            grid->dataController->filters.append(filter);
        }
        grid->showPopup(QStringLiteral("InQuery"), QStringLiteral("Menu"));
        if (size == kPad) {
            ASSERT_NE(grid->simplepopupController, nullptr);
            QSignalSpy faded(grid->simplepopupController.data(), &SimplePopupViewController::fadeFinished);
            ASSERT_TRUE(faded.wait(3000));
        }
        MainCollectionViewController* editor = shownEditor(grid, size == kPad);
        ASSERT_NE(editor, nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(rowsShown(editor), 2, 5000);
        const QImage picture = save(QStringLiteral("filter-editor-%1.png").arg(QLatin1String(idiom)));
        EXPECT_EQ(picture.size(), window->size());
        // Its buttons and fields can be found by name.
        for (QWidget* control : window->findChildren<QWidget*>()) {
            if (!control->isVisible() ||
                !(qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control)))
                continue;
            const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            ASSERT_NE(accessible, nullptr);
            EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty())
                << control->metaObject()->className() << ' ' << control->objectName().toStdString();
        }
        window.reset();
    }
}

// The same column grid with its toolbar in a dark and a light theme; the bars must differ.
TEST_F(ScreenshotTest, writesThemedColumnGridsWithToolbarsInADarkAndALightTheme) {
    struct Look {
        const char* bar;
        const char* accent;
        const char* file;
    };
    definitions.insert(QStringLiteral("SCREEN_THEMED"), [] {
        return tableScreenWithButtons(QStringLiteral("SCREEN_THEMED"), {1, 2, 3, 4, 7, 40});
    });
    QList<QRgb> barColours;
    for (const Look& look :
         {Look{"Purple", "Orange", "grid-dark.png"}, Look{"White", "Blue", "grid-light.png"}}) {
        SCOPED_TRACE(look.file);
        UserDefaults::standard().setObject(QStringLiteral("bartheme"), QString::fromLatin1(look.bar));
        UserDefaults::standard().setObject(QStringLiteral("imagetheme"), QString::fromLatin1(look.accent));
        Theme::setCurrent(Theme::getDefaultTheme());
        shoot(QStringLiteral("SCREEN_THEMED"), kPad, QString::fromLatin1(look.file));
        const QImage picture(reviewPicturePath(QString::fromLatin1(look.file)));
        barColours.append(picture.pixel(2, picture.height() - 3)); // the bottom toolbar's edge
    }
    Theme::setCurrent(nullptr);
    ASSERT_EQ(barColours.size(), 2);
    EXPECT_NE(barColours[0], barColours[1]);
}

// A query editor with the accessory and the SQL strip docked under it, then the colour picker pushed
// over it, in both idioms.
TEST_F(ScreenshotTest, writesTheDockedKeyboardAccessoryAndTheColourPickerInBothIdioms) {
    const SqlKeyStripDouble::Installed sqlKeys;
    for (const auto& [size, idiom] : {std::pair{kPhone, "phone"}, std::pair{kPad, "pad"}}) {
        SCOPED_TRACE(idiom);
        Device::setOverrideForTesting(QSizeF(size));
        window = std::make_unique<MainWindow>();
        window->resize(size);
        auto* screen = new EditorScreen;
        window->navigationController()->setRootViewController(screen);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 5000));
        SarvikKeyboardControls* accessory = screen->keyboardControls;
        ASSERT_TRUE(accessory);
        accessory->addQuery();
        screen->query->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(accessory->buttonSQL(), Qt::LeftButton);
        ASSERT_TRUE(accessory->sqlKeyboardView() && accessory->sqlKeyboardView()->isVisible());

        const QImage docked = save(QStringLiteral("accessory-%1.png").arg(QLatin1String(idiom)));
        const QRect editor = inWindow(screen->query);
        const QRect bar = inWindow(accessory);
        EXPECT_EQ(bar.top(), editor.bottom() + 1);
        // The bar and the strip stand in the toolbar colour right under the editor.
        const QColor toolbar = Theme::current()->toolbarColor();
        EXPECT_TRUE(colorNear(docked.pixelColor(bar.right() - 2, bar.top() + 2), toolbar.red(),
                              toolbar.green(), toolbar.blue(), 3));
        const QRect strip = inWindow(accessory->sqlKeyboardView());
        EXPECT_EQ(strip.top(), bar.bottom() + 1);
        EXPECT_TRUE(colorNear(docked.pixelColor(strip.left() + 2, strip.top() + 2), toolbar.red(),
                              toolbar.green(), toolbar.blue(), 3));

        auto* picker = new ColorPickerController(QColor(0, 144, 223), QStringLiteral("Colour"));
        window->navigationController()->pushViewController(picker);
        EXPECT_EQ(InputDock::dockedEditor(), nullptr);
        const QImage colours = save(QStringLiteral("colorpicker-%1.png").arg(QLatin1String(idiom)));
        EXPECT_TRUE(colorNear(colours.pixelColor(inWindow(picker->colorView()).center()), 0, 144, 223, 1));
        // The field is drawn at the colour's brightness: red at its top-left, a light grey at the bottom.
        const QRect field = inWindow(picker->hueSaturationContainer());
        const QColor corner = colours.pixelColor(field.topLeft() + QPoint(3, 3));
        EXPECT_GT(corner.red(), 180);
        EXPECT_LT(corner.green(), 60);
        const QColor bottom = colours.pixelColor(field.center().x(), field.bottom() - 1);
        EXPECT_TRUE(colorNear(bottom, 222, 222, 222, 8));
        window.reset();
    }
}

} // namespace

namespace {

class PopupScreenshotTest : public ScreenshotTest {
protected:
    // A picture of the window once the popup has faded in.
    QImage settled(const QString& file) { return writeReviewPicture(window.get(), file); }
};

// A popover with its arrow pointing at a toolbar button, a title band and a Close button; and a bordered
// simple popup centred over a grid.
TEST_F(PopupScreenshotTest, writesAPopoverAndASimplePopup) {
    StatusBarState::shared().setHidden(true);
    definitions.insert(QStringLiteral("SCREEN_BUTTONS"), [] {
        return tableScreenWithButtons(QStringLiteral("SCREEN_BUTTONS"), {1, 2, 3, 4, 7, 40});
    });
    rowCount = 30;
    MainCollectionViewController* grid = open(QStringLiteral("SCREEN_BUTTONS"), kPad);
    QCoreApplication::processEvents();
    grid->showPopupController(new PopupContent(QStringLiteral("Settings")), QSizeF(320, 260),
                              TrevanePopoverController::ArrowDown, grid->viewForButton(7), true);
    TrevanePopoverController* popover = grid->popupController;
    ASSERT_NE(popover, nullptr);
    QSignalSpy popoverFaded(popover, &TrevanePopoverController::fadeFinished);
    ASSERT_TRUE(popoverFaded.wait(3000));
    EXPECT_EQ(popover->contentView()->arrowDirection(), TrevanePopoverController::ArrowDown);
    const QImage withPopover = settled(QStringLiteral("popover-pad.png"));
    // The Close button's corner of the panel is drawn in the bar colour.
    const QPoint band = popover->contentView()->geometry().topLeft() + QPoint(6, 6);
    EXPECT_EQ(withPopover.pixelColor(band).rgb(), ThemeColors::toolbarColor().rgb());

    grid->dismissPopup();
    auto* content = new NavigationViewController(new PopupContent(QStringLiteral("Open")));
    grid->showSimplePopupcontroller(content, QSizeF(400, 500), QPointF(0, 0), true);
    QSignalSpy popupFaded(grid->simplepopupController.data(), &SimplePopupViewController::fadeFinished);
    ASSERT_TRUE(popupFaded.wait(3000));
    QTRY_VERIFY_WITH_TIMEOUT(grid->popupController.isNull(), 3000);
    const QImage withPopup = settled(QStringLiteral("popup-pad.png"));
    const QRect frame = grid->simplepopupController->contentView()->geometry();
    EXPECT_EQ(withPopup.pixelColor(frame.left() + 2, frame.center().y()).rgb(),
              ThemeColors::toolbarColor().rgb());
    StatusBarState::shared().setHidden(false);
}

} // namespace
