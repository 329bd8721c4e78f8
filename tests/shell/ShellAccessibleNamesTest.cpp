/*
 * Puts the shell's controls on one screen of a main window and fails when a visible control that a
 * person can use has a blank accessible name. A recursive walk over the accessibility tree
 * collects the offenders, starting at the window or at a single widget that a test wants checked
 * by itself. The tests open a control, wait until it is really there, run the walk and close the
 * control again before the next one. Theme, status bar and device are set before the window is
 * built, and undone after it is gone.
 */
#include "IdiomTestSupport.h"
#include "PopoverTestSupport.h"
#include "ShellTestSupport.h"
#include "SqlKeyStripDouble.h"
#include "platform/NavigationController.h"
#include "platform/ui/CollectionViewCell.h"
#include "shell/colorpicker/ColorPickerController.h"
#include "shell/controllers/BaseViewController.h"
#include "shell/keyboard/SarvikKeyboardControls.h"
#include "shell/menus/MenuBarView.h"
#include "shell/menus/MenuItem.h"
#include "shell/menus/VerticalMenuViewController.h"
#include "shell/tabs/MultiTabView.h"
#include "shell/web/UlmoraWebViewController.h"
#include "shell/web/VantelPreviewController.h"
#include "shell/web/YoutubeViewController.h"
#include "support/DesktopUrlCatcher.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace {

// Walks the accessible tree as a screen reader does and lists every control a person can use that has
// no name.
QStringList unnamedControls(QAccessibleInterface* node, int depth = 0) {
    // Containers such as lists, tab lists, menu bars and tool bars need a name of their own,
    // besides the controls inside them. A node with a role that is not listed here is walked
    // through but not reported.
    static const QList<QAccessible::Role> interactive = {
        QAccessible::Button,   QAccessible::CheckBox,    QAccessible::RadioButton, QAccessible::EditableText,
        QAccessible::ComboBox, QAccessible::Slider,      QAccessible::SpinBox,     QAccessible::ListItem,
        QAccessible::PageTab,  QAccessible::MenuItem,    QAccessible::Link,        QAccessible::Cell,
        QAccessible::List,     QAccessible::PageTabList, QAccessible::MenuBar,     QAccessible::ToolBar};
    QStringList unnamed;
    // An invisible node ends the walk for its whole subtree, so controls on hidden pages are not
    // reported. The depth limit bounds the recursion: the root has depth 0, and nodes deeper than
    // 40 are left out. A null node gives an empty list, which spares the recursive call a check.
    if (!node || depth > 40 || node->state().invisible)
        return unnamed;
    // A name made only of spaces counts as missing.
    if (interactive.contains(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty()) {
        // An accessible node need not have a QObject behind it, and then a question mark stands in
        // for its description. A button without an object name is listed as its class name
        // followed by "(role 43)", so the role still helps to find it.
        const QObject* object = node->object();
        unnamed.append(
            QStringLiteral("%1 (role %2)")
                .arg(object ? object->objectName() + QLatin1Char(' ') + object->metaObject()->className()
                            : QStringLiteral("?"))
                .arg(static_cast<int>(node->role())));
    }
    // The children are visited even when the node itself was just reported, so one run lists a
    // nameless tool bar and its nameless buttons together.
    for (int i = 0; i < node->childCount(); ++i)
        unnamed += unnamedControls(node->child(i), depth + 1);
    return unnamed;
}

// A screen in a main window that shows the shell's controls one after another.
class ShellAccessibleNamesTest : public ThemedFixture, public ::testing::WithParamInterface<Device::Idiom> {
protected:
    // The theme, the status bar and the device override come before the window, so that the window
    // and its screen are built under them. The idiom is passed along with the size instead of
    // being left to follow from it.
    void SetUp() override {
        ThemedFixture::SetUp();
        useTheme(QStringLiteral("Purple"), QStringLiteral("Orange"));
        StatusBarState::shared().setHidden(true);
        const QSize size = GetParam() == Device::Idiom::Phone ? QSize(390, 700) : QSize(1024, 768);
        Device::setOverrideForTesting(QSizeF(size), GetParam());
        window = std::make_unique<MainWindow>();
        window->resize(size);
        screen = new BaseViewController;
        window->navigationController()->setRootViewController(screen);
        window->show();
        QCoreApplication::processEvents();
    }
    // The window goes first, while the theme and the device override it was built under still
    // hold. The base class clears the theme last.
    void TearDown() override {
        window.reset();
        StatusBarState::shared().setHidden(false);
        Device::clearOverrideForTesting();
        ThemedFixture::TearDown();
    }

    // Pending events are delivered first, so that the walk sees the widgets after their posted
    // show and layout events.
    QStringList unnamedInWindow() {
        QCoreApplication::processEvents();
        return unnamedControls(QAccessible::queryAccessibleInterface(window.get()));
    }

    // "File" has children and so can open a menu, while "View" has none. The child with an empty
    // title is the hard case: it has no text that could serve as its name.
    static QList<MenuItemPtr> items() {
        MenuItemPtr file = MenuItem::create(QStringLiteral("File"), QStringLiteral("bigicon"));
        file->addChild(MenuItem::create(QStringLiteral("Open")));
        file->addChild(MenuItem::create(QString(), QStringLiteral("bigicon"))); // image only
        return {file, MenuItem::create(QStringLiteral("View"))};
    }

    std::unique_ptr<MainWindow> window;
    // Set as the navigation controller's root and not deleted here; use it only while the window
    // lives.
    BaseViewController* screen = nullptr;
};

// Each popover or popup is checked while it is open and then dismissed, so that a nameless control
// in the result belongs to the step that has just run.
TEST_P(ShellAccessibleNamesTest, popoversPopupsAndMenusNameEveryControl) {
    // A form popover with its Close button.
    screen->showPopupController(new PopupContent(QStringLiteral("Form")), QSizeF(300, 200),
                                TrevanePopoverController::ArrowNone, nullptr, true);
    // The list is joined and compared with an empty string so that a failure prints the nameless
    // controls themselves.
    EXPECT_EQ(unnamedInWindow().join(" | ").toStdString(), "");
    screen->dismissPopup();

    // A menu popover and a bordered popup with its Done item.
    auto* menu = new VerticalMenuViewController(items().first()->childs, screen);
    screen->showPopupController(menu, menu->menuSize() + QSizeF(30, 10), TrevanePopoverController::ArrowNone,
                                nullptr, false, 0, false);
    EXPECT_EQ(unnamedInWindow().join(" | ").toStdString(), "");
    screen->dismissPopup();
    screen->showSimplePopupcontroller(new PopupContent(QStringLiteral("Open")), QSizeF(300, 300), QPointF(),
                                      true);
    EXPECT_EQ(unnamedInWindow().join(" | ").toStdString(), "");
    screen->dismissPopup();

    // A menu bar with its drop-down open.
    auto* bar = new MenuBarView(screen, items());
    // Item 0 is "File", the one with children. The assertion after the click matters, because a
    // drop-down that never opened would have no nameless controls either.
    QTest::mouseClick(bar->cellForItem(0), Qt::LeftButton);
    ASSERT_NE(bar->popover(), nullptr);
    EXPECT_EQ(unnamedInWindow().join(" | ").toStdString(), "");
}

// The controls pile up on the same window here, so each later walk from the window also covers
// whatever is still visible from the steps before.
TEST_P(ShellAccessibleNamesTest, theTabStripTheAccessoryAndTheColourPickerNameEveryControl) {
    auto* strip = new MultiTabView(screen);
    // The pages are titled "Query 0" to "Query 2", and the fourth gets an empty title, so its tab
    // must find a name in some other way.
    for (int i = 0; i < 4; ++i)
        strip->addPage(new ViewController, i == 3 ? QString() : QStringLiteral("Query %1").arg(i));
    // The last page added is expected to become the current one, which may need the event loop;
    // the check waits for that state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip->currentIndex() == 3; }, 2000));
    EXPECT_EQ(unnamedInWindow().join(" | ").toStdString(), "");

    auto* line = new QLineEdit(screen->view());
    // The two fields belong to the test, not to the shell. Without names of their own they would
    // be reported as nameless editable text.
    line->setAccessibleName(QStringLiteral("Name"));
    auto* query = new QPlainTextEdit(screen->view());
    query->setAccessibleName(QStringLiteral("Query"));
    line->setGeometry(10, 100, 200, 30);
    query->setGeometry(10, 140, 200, 80);
    line->show();
    query->show();
    // Declared before the accessory, so it is destroyed after it and stays installed for the
    // accessory's whole life.
    const SqlKeyStripDouble::Installed sqlKeys;
    auto* controls = new SarvikKeyboardControls;
    // Deletes the accessory at the end of the test, also when a failed assertion returns early.
    const std::unique_ptr<SarvikKeyboardControls> owned(controls);
    controls->setTextFields({static_cast<QWidget*>(line), static_cast<QWidget*>(query)});
    controls->addQuery();
    controls->reloadTextFields();
    // The query gets the focus and is made the active field before the SQL button is pressed. The
    // strip exists after that press, as the assertion below requires.
    query->setFocus(Qt::MouseFocusReason);
    controls->setActiveTextField(query);
    controls->buttonSQLPressed();
    EXPECT_EQ(unnamedInWindow().join(" | ").toStdString(), "");
    // The accessory and its strip are also walked as roots of their own, so the check does not
    // depend on where they sit in the window's tree.
    EXPECT_EQ(unnamedControls(QAccessible::queryAccessibleInterface(controls)).join(" | ").toStdString(), "");
    ASSERT_NE(controls->sqlKeyboardView(), nullptr);
    EXPECT_EQ(unnamedControls(QAccessible::queryAccessibleInterface(controls->sqlKeyboardView())),
              QStringList());

    auto* picker = new ColorPickerController(QColor(0, 144, 223), QStringLiteral("Colour"));
    window->navigationController()->pushViewController(picker);
    EXPECT_EQ(unnamedInWindow().join(" | ").toStdString(), "");
}

// All content but the video comes from files written to a temporary directory: a page with one
// link and a PDF with one line of text. The views are checked only after they report that loading
// has ended.
TEST_P(ShellAccessibleNamesTest, theWebVideoAndPreviewViewsNameEveryControl) {
    DesktopUrlCatcher catcher;
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("page.html"));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><head><title>Start</title></head><body><a "
               "href=\"https://example.com\">Site</a></body></html>");
    // Closing flushes the buffered text to disk before the browser reads the page.
    file.close();
    const QString pdfPath = dir.filePath(QStringLiteral("manual.pdf"));
    {
        // The inner block matters: the painter is destroyed before the writer, which completes the
        // PDF, and both are gone before the file is opened.
        QPdfWriter writer(pdfPath);
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("Manual"));
    }

    auto* browser = new UlmoraWebViewController(QUrl::fromLocalFile(page));
    browser->availableActions = 15;
    window->navigationController()->pushViewController(browser);
    ASSERT_TRUE(QTest::qWaitFor([browser] { return !browser->mainWebView()->isLoading(); }, 3000));
    EXPECT_EQ(unnamedInWindow().join(" | ").toStdString(), "");
    browser->actionButtonClicked();
    ASSERT_NE(browser->pageActionSheet(), nullptr);
    // The action sheet is walked from its own interface, so it is covered whether or not the
    // window's tree holds it.
    EXPECT_EQ(unnamedControls(QAccessible::queryAccessibleInterface(browser->pageActionSheet()))
                  .join(" | ")
                  .toStdString(),
              "");
    // Hidden so that it does not stay open over the previews that follow.
    browser->pageActionSheet()->hide();

    // The same check runs for a web page and for a PDF; the path in the message tells which one
    // failed.
    for (const QString& path : {page, pdfPath}) {
        VantelPreviewController* preview =
            VantelPreviewController::createPreviewController(QUrl::fromLocalFile(path), screen);
        ASSERT_TRUE(QTest::qWaitFor([preview] { return preview->isContentLoaded(); }, 3000));
        EXPECT_EQ(unnamedInWindow().join(" | ").toStdString(), "") << path.toStdString();
        window->navigationController()->popViewControllerAnimated();
    }
    // Takes the browser off the stack, so that the root screen is on top again when the video
    // popover is shown from it.
    window->navigationController()->popToRootViewControllerAnimated();

    // The popover is asked for 20 more in width and 51 more in height than the video itself.
    const QSizeF size = YoutubeViewController::getHDSize();
    screen->showPopupController(new YoutubeViewController(QStringLiteral("https://videos.example.com/1"),
                                                          QStringLiteral("Pellorin"), size),
                                size + QSizeF(20, 51), TrevanePopoverController::ArrowNone, nullptr, true);
    EXPECT_EQ(unnamedInWindow().join(" | ").toStdString(), "");
}

// Supplies the idiom that GetParam() returns; a parameterised suite without an instantiation has
// no cases to run.
PELLORIN_IN_BOTH_IDIOMS(ShellAccessibleNamesTest);

} // namespace
