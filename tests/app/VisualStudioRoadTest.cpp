// The Visual Studio road in the real application against a bridge on loopback that also plays the PC:
// bridge log-on, the home screen's Visual Studio tile, the PC's log-on, a solution chosen in the remote
// dialog, a source file opened and coloured, a folder added from the explorer's add menu, the file edited
// with the keyboard's bar at the page's foot and saved with its line ends as the PC sent them; the menus
// as a screen reader hears them, and Exit reached by the keyboard alone.
#include "AppFixture.h"
#include "KeyboardWalk.h"
#include "framework/factory/ScreenFactory.h"
#include "modules/visualstudio/SourceContentViewController.h"
#include "modules/visualstudio/VisualStudioCommands.h"
#include "modules/visualstudio/VisualStudioViewController.h"
#include "platform/NavigationController.h"
#include "platform/ui/SoftKeyboard.h"
#include "shell/controllers/ListSelectViewController.h"
#include "shell/keyboard/SarvikKeyboardControls.h"
#include "shell/popover/TrevaneTouchView.h"
#include "support/ReviewPictures.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

namespace {

const QString kPcName = QStringLiteral("Build PC");

class VisualStudioRoadTest : public AppFixture {
protected:
    void prepare() override {
        ScreenFactory::setProductScreenForTesting(QStringLiteral("SCREEN_HOME"));
        saveLoopbackBridge();
        // The same loopback server stands for the PC, so the re-pointed calls reach it too.
        ASSERT_NO_FATAL_FAILURE(saveLoopbackPc(kPcName));
        const QString service = QStringLiteral("Quorral.Bridge.VisualStudio.Service");
        bridge.addReply(service, QStringLiteral("GetErrorList"),
                        FakeBridge::textTableReply(
                            {"Description", "File", "Line", "Column", "Project"},
                            {{"CS1002: ; expected", "C:\\src\\Cart.cs", "2", "9", "Shop"},
                             {"CS0103: name does not exist", "C:\\src\\Cart.cs", "5", "1", "Shop"}},
                            QStringLiteral("Errors"), 20));
        bridge.addReply(service, QStringLiteral("GetConfig"),
                        FakeBridge::textTableReply({"Config", "Platform"},
                                                   {{"Debug", "Any CPU"}, {"Release", "Any CPU"}},
                                                   QStringLiteral("Config"), 20));
    }

    void TearDown() override {
        AppFixture::TearDown();
        ScreenFactory::setProductScreenForTesting({});
    }

    static std::string compact(const QJsonArray& array) {
        return QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString();
    }

    VisualStudioViewController* workspace() const {
        return qobject_cast<VisualStudioViewController*>(window->navigationController()->topViewController());
    }

    void screenshot(const QString& what) { namedPicture(QStringLiteral("visualstudio-") + what); }

    // Closes the open drop-down or popover with a press beside it, as a person would.
    void pressBeside(const QPoint& beside) {
        QWidget* hit = window->childAt(beside);
        while (hit && !qobject_cast<TrevaneTouchView*>(hit))
            hit = hit->parentWidget();
        ASSERT_NE(hit, nullptr);
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window.get(), beside));
    }

    QRect inWindow(const QWidget* widget) const {
        return QRect(widget->mapTo(window.get(), QPoint(0, 0)), widget->size());
    }

    // The keyboard's accessory bar on screen; null while none shows.
    SarvikKeyboardControls* shownBar() const {
        for (SarvikKeyboardControls* bar : window->findChildren<SarvikKeyboardControls*>())
            if (bar->isVisible())
                return bar;
        return nullptr;
    }

    // With the source page's text in charge, the bar stands on the page's bottom edge, clear of the menu
    // bar and the tabs, and the text ends above it.
    void expectBarAtThePageBottom() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownBar() != nullptr; }, kWait));
        SourceContentViewController* page = workspace()->currentSourcePage();
        ASSERT_NE(page, nullptr);
        const QRect bar = inWindow(shownBar());
        const QRect shown = inWindow(page->view());
        EXPECT_EQ(bar.bottom(), shown.bottom());
        EXPECT_FALSE(bar.intersects(inWindow(workspace()->menubarView())));
        EXPECT_FALSE(bar.intersects(inWindow(workspace()->multiTab())));
        QAccessibleInterface* done = waitFor(QStringLiteral("Done"), QAccessible::Button);
        ASSERT_NE(done, nullptr);
        EXPECT_TRUE(bar.contains(window->mapFromGlobal(done->rect().center())));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return inWindow(page->scrollView()->viewport()).bottom() < bar.top(); }, kWait))
            << "the text ends under the bar";
    }

    static QAccessibleInterface* focused() { return KeyboardWalk::focused(); }

    static bool says(QAccessibleInterface* element, const QString& name, QAccessible::Role role) {
        return AccessibleTree::plays(element, role) && element->text(QAccessible::Name) == name;
    }

    // Presses the key until the control that has the keyboard is the one named.
    bool keyTo(Qt::Key key, const QString& name, QAccessible::Role role, QStringList* stops) {
        for (int i = 0; i < 60; ++i) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : window.get(), key);
            QAccessibleInterface* now = focused();
            stops->append(now ? now->text(QAccessible::Name) : QStringLiteral("nothing"));
            if (says(now, name, role))
                return true;
        }
        return false;
    }

    // The explorer panel's frame in the window; empty while it is not made.
    QRect panelFrame() const {
        NavigationController* panel = workspace()->explorerPanel();
        return panel ? inWindow(panel) : QRect();
    }

    // A phone's form row in the panel has brought up the soft keyboard: its bar docks at the foot of the
    // form, inside the panel, and the panel keeps the frame it had, however often the bar is placed again.
    void expectThePanelKeepsItsFrameUnderTheKeyboard(const QRect& before) {
        ASSERT_TRUE(QTest::qWaitFor([] { return SoftKeyboard::shared().isVisible(); }, kWait))
            << "the row brought up no soft keyboard";
        EXPECT_EQ(panelFrame(), before)
            << "the panel is " << panelFrame().height() << " high, was " << before.height();
        const QRect keyboard(window->mapFromGlobal(SoftKeyboard::shared().frame().topLeft().toPoint()),
                             SoftKeyboard::shared().frame().size().toSize());
        EXPECT_TRUE(before.contains(keyboard)) << "the bar docked outside the panel";
    }

    // The solution open in an active window, its explorer at the solution, and the bridge ready to add a
    // solution folder.
    void openSolutionReadyForAFolder() {
        bridge.addReply(
            QStringLiteral("Quorral.Bridge.VisualStudio.Service"), QStringLiteral("AddSolutionFolder"),
            QJsonObject{{"Success", true}, {"Message", ""}, {"Rows", QJsonArray{"Folder added."}}});
        ASSERT_NO_FATAL_FAILURE(openSolution());
        ASSERT_NE(waitSaying(QStringLiteral("Solution Items"), QAccessible::ListItem), nullptr);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWait));
    }

    // From the home screen to the workspace with the solution open and its explorer shown.
    void openSolution() {
        ASSERT_NO_FATAL_FAILURE(openModuleTile(QStringLiteral("Visual Studio")));
        open(kPcName);
        ASSERT_TRUE(QTest::qWaitFor([&] { return workspace() && workspace()->isViewLoaded(); }, kWait));
        press(QStringLiteral("Explorer"), QAccessible::Button);
        open(QStringLiteral("C:\\"));
        open(QStringLiteral("Projects"));
        open(QStringLiteral("Pellorin.sln"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return workspace() && workspace()->solution; }, kWait));
        if (!workspace()->explorerVisible())
            press(QStringLiteral("Explorer"), QAccessible::Button);
    }

    // Opens the menu of the bar with Tab and Return and chooses the entry with Down and Return.
    void chooseByKeys(const QString& menu, const QString& entry) {
        QStringList stops;
        ASSERT_TRUE(keyTo(Qt::Key_Tab, menu, QAccessible::Button, &stops))
            << "Tab stopped at " << stops.join(", ").toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return focused() && focused()->role() == QAccessible::MenuItem; }, kWait));
        if (!says(focused(), entry, QAccessible::MenuItem)) {
            ASSERT_TRUE(keyTo(Qt::Key_Down, entry, QAccessible::MenuItem, &stops))
                << "Down stopped at " << stops.join(", ").toStdString();
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    // From the home screen to the workspace with the solution's Program.cs open in a tab; its text view.
    QPlainTextEdit* openProgramFile() {
        QPlainTextEdit* editor = nullptr;
        [&] {
            ASSERT_NO_FATAL_FAILURE(openSolution());
            open(QStringLiteral("Shop"));
            open(QStringLiteral("Program.cs"));
            QAccessibleInterface* source = waitFor(QStringLiteral("Source"), QAccessible::EditableText);
            ASSERT_NE(source, nullptr);
            editor = qobject_cast<QPlainTextEdit*>(source->object());
            ASSERT_NE(editor, nullptr);
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWait));
        }();
        return editor;
    }

    // The shown keyboard bar lies over no part of the explorer panel.
    void expectBarClearOfThePanel() {
        NavigationController* panel = workspace()->explorerPanel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !shownBar() || !inWindow(shownBar()).intersects(inWindow(panel)); }, kWait))
            << "the bar at y " << inWindow(shownBar()).top() << "-" << inWindow(shownBar()).bottom()
            << " lies over the panel down to " << inWindow(panel).bottom();
        for (const char* name : {"Refresh", "Add", "Edit", "Delete", "Detail"}) {
            QAccessibleInterface* button = AccessibleTree::find(
                QAccessible::queryAccessibleInterface(panel), QString::fromLatin1(name), QAccessible::Button);
            ASSERT_NE(button, nullptr) << name;
            EXPECT_TRUE(inWindow(panel).contains(window->mapFromGlobal(button->rect().center()))) << name;
        }
    }

    // The sideways scroll bars shown in the widget that have somewhere to scroll.
    static QStringList sidewaysScrollBars(const QWidget* widget) {
        QStringList shown;
        for (QScrollBar* bar : widget->findChildren<QScrollBar*>())
            if (bar->orientation() == Qt::Horizontal && bar->isVisible() && bar->maximum() > 0)
                shown.append(
                    QStringLiteral("%1 of %2 by %3")
                        .arg(bar->parentWidget() ? bar->parentWidget()->metaObject()->className() : "")
                        .arg(bar->maximum())
                        .arg(bar->parentWidget() ? bar->parentWidget()->width() : 0));
        return shown;
    }

    // Whether the picture holds pixels of that colour family: the text drawn in it.
    static bool drawsIn(const QImage& picture, const std::function<bool(QColor)>& family) {
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (family(picture.pixelColor(x, y)))
                    return true;
        return false;
    }

    // The foreground colours the editor's first lines carry as layout formats, by line.
    static QStringList colouredWords(const QPlainTextEdit* editor, int lines) {
        QStringList words;
        QTextBlock block = editor->document()->firstBlock();
        for (int line = 0; line < lines && block.isValid(); ++line, block = block.next())
            for (const QTextLayout::FormatRange& range : block.layout()->formats())
                words.append(block.text().mid(range.start, range.length) + QLatin1Char('=') +
                             range.format.foreground().color().name());
        return words;
    }
};

TEST_P(VisualStudioRoadTest, logsOnOpensASolutionAndAColouredFileAddsAFolderThenSavesTheEditedFile) {
    ASSERT_NO_FATAL_FAILURE(openModuleTile(QStringLiteral("Visual Studio")));
    ASSERT_NE(waitSaying(kPcName, QAccessible::ListItem), nullptr);
    screenshot(QStringLiteral("saved-list"));

    // The PC's log-on: the bridge and session handed over, then the PC's token.
    open(kPcName);
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace() && workspace()->isViewLoaded(); }, kWait))
        << topTitle().toStdString();
    EXPECT_EQ(compact(lastParametersOf(QStringLiteral("InitBridgeServer"))),
              compact({"127.0.0.1", bridge.port(), "N", kSessionToken, "S"}));
    const QJsonArray logon = lastParametersOf(QStringLiteral("GetToken"));
    ASSERT_EQ(logon.size(), 4);
    EXPECT_EQ(logon[0], QStringLiteral("127.0.0.1"));
    EXPECT_EQ(logon[3], kSessionToken);
    EXPECT_EQ(BridgeCaller::AppToken(), QStringLiteral("vs-connection-token"));

    // A menu of the bar open over the empty workspace, then closed with a press beside it.
    press(QStringLiteral("Solution"), QAccessible::Button);
    ASSERT_NE(waitFor(QStringLiteral("Add Solution Folder"), QAccessible::MenuItem), nullptr);
    screenshot(QStringLiteral("solution-menu"));
    pressBeside(QPoint(window->width() - 10, window->height() - 10));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !AccessibleTree::find(window.get(), QStringLiteral("Exit"), QAccessible::MenuItem); },
        kWait));

    // With no solution the explorer button offers the solution dialog.
    press(QStringLiteral("Explorer"), QAccessible::Button);
    open(QStringLiteral("C:\\"));
    open(QStringLiteral("Projects"));
    open(QStringLiteral("Pellorin.sln"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace() && workspace()->solution; }, kWait));
    EXPECT_EQ(workspace()->solution->fullName, QStringLiteral("C:\\Projects\\Pellorin.sln"));
    if (!workspace()->explorerVisible())
        press(QStringLiteral("Explorer"), QAccessible::Button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("OpenSolution")) == 1; }, kWait));
    EXPECT_EQ(compact(lastParametersOf(QStringLiteral("OpenSolution"))),
              compact({"vs-connection-token", "C:\\Projects\\Pellorin.sln"}));

    // The project's level, then its file in a tab, coloured once shown.
    open(QStringLiteral("Shop"));
    ASSERT_NE(waitSaying(QStringLiteral("Program.cs"), QAccessible::ListItem), nullptr);
    EXPECT_EQ(compact(lastParametersOf(QStringLiteral("GetSolutionChild"))),
              compact({"vs-connection-token", "p1"}));
    open(QStringLiteral("Program.cs"));
    QAccessibleInterface* source = waitFor(QStringLiteral("Source"), QAccessible::EditableText);
    ASSERT_NE(source, nullptr);
    auto* editor = qobject_cast<QPlainTextEdit*>(source->object());
    ASSERT_NE(editor, nullptr);
    // Tab types in the code, so the way out is announced with it.
    EXPECT_TRUE(source->text(QAccessible::Description).contains(QStringLiteral("Escape")))
        << source->text(QAccessible::Description).toStdString();
    EXPECT_FALSE(workspace()->explorerVisible()) << "opening a file hides the panel";
    const QStringList expected{
        "using=#0000ff",  "namespace=#0000ff", "// The entry point of the shop service=#008000",
        "public=#0000ff", "static=#0000ff",    "class=#0000ff"};
    ASSERT_TRUE(QTest::qWaitFor([&] { return colouredWords(editor, 6) == expected; }, kWait))
        << colouredWords(editor, 6).join(" ").toStdString();
    screenshot(QStringLiteral("coloured-source"));
    // The tab's close button stands set in from the tab's corner.
    QAccessibleInterface* close = waitFor(QStringLiteral("Close Program.cs"), QAccessible::Button);
    ASSERT_NE(close, nullptr);
    auto* closeButton = qobject_cast<QWidget*>(close->object());
    ASSERT_NE(closeButton, nullptr);
    EXPECT_GE(closeButton->x(), 6);
    EXPECT_GE(closeButton->y(), 6);
    const QImage page = editor->viewport()->grab().toImage();
    EXPECT_TRUE(drawsIn(page, [](QColor c) { return c.blue() > 200 && c.red() < 90 && c.green() < 90; }))
        << "keywords are drawn blue";
    EXPECT_TRUE(drawsIn(page, [](QColor c) { return c.green() > 90 && c.red() < 60 && c.blue() < 60; }))
        << "comments are drawn green";

    // A folder added from the explorer's add menu, in the project's level the panel still shows.
    press(QStringLiteral("Explorer"), QAccessible::Button);
    ASSERT_TRUE(workspace()->explorerVisible());
    press(QStringLiteral("Add"), QAccessible::Button);
    ASSERT_NE(waitFor(QStringLiteral("Add Existing Project"), QAccessible::MenuItem), nullptr);
    screenshot(QStringLiteral("add-menu"));
    press(QStringLiteral("Add Folder"), QAccessible::MenuItem);
    QAccessibleInterface* name = waitFor(QStringLiteral("Name"), QAccessible::EditableText);
    ASSERT_NE(name, nullptr)
        << AccessibleTree::names(window.get(), QAccessible::EditableText).join(" | ").toStdString();
    ASSERT_TRUE(AccessibleTree::typeInto(name, QStringLiteral("Services")));
    const int before = alerts.count();
    press(QStringLiteral("Save"), QAccessible::Button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == before + 1; }, kWait));
    EXPECT_EQ(alerts.shown().last().message, QStringLiteral("Folder added."));
    EXPECT_EQ(compact(lastParametersOf(QStringLiteral("AddFolder"))),
              compact({"vs-connection-token", "p1", "Services"}));
    ASSERT_TRUE(alerts.answer(before, 0));

    // The file edited and saved: the PC receives its text as it sent it, every line still ending in
    // "\r\n", with the typed line added.
    press(QStringLiteral("Explorer"), QAccessible::Button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !workspace()->explorerVisible(); }, kWait));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWait));
    editor->setFocus(Qt::MouseFocusReason);
    ASSERT_NO_FATAL_FAILURE(expectBarAtThePageBottom());
    screenshot(QStringLiteral("source-keyboard"));
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("// reviewed"));
    const QString edited = editor->toPlainText();
    ASSERT_TRUE(edited.endsWith(QStringLiteral("}\n// reviewed")));
    press(QStringLiteral("Save"), QAccessible::Button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("SaveFile")) == 1; }, kWait));
    EXPECT_EQ(compact(lastParametersOf(QStringLiteral("SaveFile"))),
              compact({"vs-connection-token", "f1", "C:\\Projects\\src\\Shop\\Program.cs",
                       QString(edited).replace(QLatin1Char('\n'), QStringLiteral("\r\n"))}));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !alerts.shown().isEmpty() && alerts.shown().last().message == "File saved."; }, kWait));

    // Escape takes the keyboard and its bar from the page to the next control, named and in sight, and
    // Shift+Tab comes back to the page.
    QString landed;
    EXPECT_EQ(AccessibleTree::escapeFaults(editor, &landed), QStringList()) << landed.toStdString();

    // Tab types into the text, so Escape ends editing as Done does; then Tab reaches the menu bar.
    editor->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownBar() != nullptr; }, kWait));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->hasFocus());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownBar() == nullptr; }, kWait));
    QStringList stops;
    EXPECT_TRUE(keyTo(Qt::Key_Tab, QStringLiteral("Solution"), QAccessible::Button, &stops))
        << "Tab stopped at " << stops.join(", ").toStdString();
}

// A screen reader hears the bar's titles as buttons, the four menus among them as opening one, and each
// menu's entries as menu items; the keyboard alone reaches Solution's Exit, which leaves the workspace.
TEST_P(VisualStudioRoadTest, menusAreHeardAsButtonsAndMenuItemsAndExitLeavesByKeyboard) {
    ASSERT_NO_FATAL_FAILURE(openModuleTile(QStringLiteral("Visual Studio")));
    open(kPcName);
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace() && workspace()->isViewLoaded(); }, kWait))
        << topTitle().toStdString();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWait));

    QAccessibleInterface* explorer = waitFor(QStringLiteral("Explorer"), QAccessible::Button);
    ASSERT_NE(explorer, nullptr)
        << AccessibleTree::names(window.get(), QAccessible::Button).join(" | ").toStdString();
    EXPECT_EQ(explorer->role(), QAccessible::Button);
    EXPECT_FALSE(explorer->state().hasPopup);
    EXPECT_TRUE(explorer->text(QAccessible::Description).isEmpty());
    const struct {
        const char* title;
        QStringList entries;
    } menus[] = {
        {"Solution", {"Open", "New", "Close", "Add Solution Folder", "Exit"}},
        {"View", {"Solution Explorer", "Errors", "Unit Test", "Object Browser"}},
        {"Project",
         {"Add Folder", "New Project", "New Item", "Add Existing Project", "Add Existing Item",
          "Add Reference"}},
        {"Build",
         {"Build Solution", "Rebuild Solution", "Clean Solution", "Build Project", "Rebuild Project",
          "Clean Project", "Configuration"}},
    };
    for (const auto& menu : menus) {
        SCOPED_TRACE(menu.title);
        QAccessibleInterface* title = waitFor(QString::fromLatin1(menu.title), QAccessible::Button);
        ASSERT_NE(title, nullptr);
        // Heard as a menu button: the role passes every desktop's bridge, the popup state not all.
        EXPECT_EQ(title->role(), QAccessible::ButtonMenu);
        EXPECT_TRUE(title->state().hasPopup);
        // The desktop's bridge may pass neither on (it says a plain button): the description says it.
        EXPECT_EQ(title->text(QAccessible::Description),
                  QStringLiteral("Opens the %1 menu").arg(QString::fromLatin1(menu.title)));
        ASSERT_TRUE(AccessibleTree::press(title));
        for (const QString& entry : menu.entries)
            EXPECT_NE(waitFor(entry, QAccessible::MenuItem), nullptr)
                << entry.toStdString() << " among "
                << AccessibleTree::names(window.get(), QAccessible::MenuItem).join(" | ").toStdString();
        // Nothing else is heard as a menu's entry (in whatever order the reader walks them).
        QStringList heard = AccessibleTree::names(window.get(), QAccessible::MenuItem);
        QStringList listed = menu.entries;
        heard.sort();
        listed.sort();
        EXPECT_EQ(heard, listed);
        // A reader walking the drop-down meets its entries top to bottom, as they stand.
        QStringList walked;
        for (QAccessibleInterface* entry : AccessibleTree::inReadingOrder(
                 QAccessible::queryAccessibleInterface(window.get()), QAccessible::MenuItem))
            walked.append(entry->text(QAccessible::Name));
        EXPECT_EQ(walked, menu.entries);
        for (const QString& row : AccessibleTree::names(window.get(), QAccessible::ListItem))
            EXPECT_FALSE(menu.entries.contains(row)) << row.toStdString() << " is heard as a list's row";
        // Escape closes the drop-down, as a press beside it does.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return AccessibleTree::names(window.get(), QAccessible::MenuItem).isEmpty(); }, kWait));
    }

    QStringList stops;
    ASSERT_TRUE(keyTo(Qt::Key_Tab, QStringLiteral("Solution"), QAccessible::Button, &stops))
        << "Tab stopped at " << stops.join(", ").toStdString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The drop-down takes the keyboard at its first entry.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return says(focused(), QStringLiteral("Open"), QAccessible::MenuItem); }, kWait))
        << KeyboardWalk::whereTheKeyboardIs().toStdString();
    stops.clear();
    ASSERT_TRUE(keyTo(Qt::Key_Down, QStringLiteral("Exit"), QAccessible::MenuItem, &stops))
        << "Down stopped at " << stops.join(", ").toStdString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !workspace() && topTitle() == QStringLiteral("Visual Studio"); }, kWait))
        << topTitle().toStdString();
}

// The explorer shown over a page by a screen reader's press takes the keyboard off the page and its bar
// off the panel; Tab walks into the panel and out of it to the menu bar, and Escape closes it.
TEST_P(VisualStudioRoadTest, theExplorerTakesTheKeyboardOffThePageAndLetsItOutAgain) {
    QPlainTextEdit* editor = openProgramFile();
    ASSERT_NE(editor, nullptr);
    editor->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownBar() != nullptr; }, kWait));
    const QString text = editor->toPlainText();

    // As a screen reader presses it: the keyboard is not moved by the press itself.
    press(QStringLiteral("Explorer"), QAccessible::Button);
    ASSERT_TRUE(workspace()->explorerVisible());
    ASSERT_NE(waitSaying(QStringLiteral("Program.cs"), QAccessible::ListItem), nullptr);
    EXPECT_FALSE(editor->hasFocus());
    EXPECT_TRUE(says(focused(), QStringLiteral("Explorer"), QAccessible::Button))
        << KeyboardWalk::whereTheKeyboardIs().toStdString();
    ASSERT_NO_FATAL_FAILURE(expectBarClearOfThePanel());
    screenshot(QStringLiteral("explorer-over-page"));

    // Into the panel to its toolbar, and out of it: forwards round to the menu bar on a phone, where the
    // page lies under the panel, and backwards on both; nothing is typed into the page.
    QStringList stops;
    ASSERT_TRUE(keyTo(Qt::Key_Tab, QStringLiteral("Refresh"), QAccessible::Button, &stops))
        << "Tab stopped at " << stops.join(", ").toStdString();
    if (!tablet()) {
        ASSERT_TRUE(keyTo(Qt::Key_Tab, QStringLiteral("Solution"), QAccessible::Button, &stops))
            << "Tab stopped at " << stops.join(", ").toStdString();
        for (int i = 0; i < 36; ++i) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : window.get(), Qt::Key_Tab);
            stops.append(focused() ? focused()->text(QAccessible::Name) : QStringLiteral("nothing"));
        }
        EXPECT_FALSE(stops.contains(QStringLiteral("Source"))) << stops.join(", ").toStdString();
        ASSERT_TRUE(keyTo(Qt::Key_Tab, QStringLiteral("Refresh"), QAccessible::Button, &stops));
    }
    EXPECT_EQ(editor->toPlainText(), text);
    stops.clear();
    ASSERT_TRUE(keyTo(Qt::Key_Backtab, QStringLiteral("Solution"), QAccessible::Button, &stops))
        << "Shift+Tab stopped at " << stops.join(", ").toStdString();
    EXPECT_FALSE(stops.contains(QStringLiteral("Source"))) << stops.join(", ").toStdString();

    // Escape in the panel closes it as the explorer button does; the keyboard is back on that button.
    ASSERT_TRUE(keyTo(Qt::Key_Tab, QStringLiteral("Refresh"), QAccessible::Button, &stops));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !workspace()->explorerVisible(); }, kWait));
    EXPECT_TRUE(says(focused(), QStringLiteral("Explorer"), QAccessible::Button))
        << KeyboardWalk::whereTheKeyboardIs().toStdString();
    EXPECT_EQ(editor->toPlainText(), text);

    // A tablet's page shows beside the panel, its text running on under it: the user who goes to type
    // there has done with the panel, which steps aside, so the caret and the bar show on the page.
    if (tablet()) {
        press(QStringLiteral("Explorer"), QAccessible::Button);
        ASSERT_TRUE(workspace()->explorerVisible());
        const QRect panel = inWindow(workspace()->explorerPanel());
        QTest::mouseClick(
            editor->viewport(), Qt::LeftButton, {},
            editor->viewport()->mapFrom(window.get(), QPoint(panel.right() + 100, panel.top() + 60)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasFocus() && shownBar(); }, kWait));
        EXPECT_FALSE(workspace()->explorerVisible());
        ASSERT_NO_FATAL_FAILURE(expectBarAtThePageBottom());
        QTest::keyClicks(editor, QStringLiteral("x"));
        const QRect caret(editor->viewport()->mapTo(window.get(), editor->cursorRect().topLeft()),
                          editor->cursorRect().size());
        EXPECT_TRUE(window->rect().contains(caret));
        EXPECT_FALSE(workspace()->explorerVisible() && panel.intersects(caret))
            << "the caret at x " << caret.x() << " is under the panel";
        screenshot(QStringLiteral("explorer-beside-typed-page"));
    }
}

// A page opened at one width takes the other after a resize: as wide as its view, no wider, so the
// caret of a line typed at its end stays in sight; and back again.
TEST_P(VisualStudioRoadTest, aSourcePageTakesTheWindowsWidthAfterAResize) {
    QPlainTextEdit* editor = openProgramFile();
    ASSERT_NE(editor, nullptr);
    SourceContentViewController* page = workspace()->currentSourcePage();
    ASSERT_NE(page, nullptr);
    const auto fitsItsView = [&] {
        const QWidget* shown = page->scrollView()->viewport();
        return page->contentSize().width() == shown->width() &&
               inWindow(editor).right() <= inWindow(shown).right();
    };
    ASSERT_TRUE(QTest::qWaitFor(fitsItsView, kWait)) << page->contentSize().width();
    for (const QSize size : {tablet() ? kPhone : kTablet, GetParam()}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        ASSERT_TRUE(QTest::qWaitFor(fitsItsView, kWait))
            << "content " << page->contentSize().width() << " in a view "
            << page->scrollView()->viewport()->width() << " wide";
        EXPECT_LE(inWindow(page->view()).right(), window->width());
        editor->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("// a comment typed after the window changed its width"));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return editor->viewport()->rect().contains(editor->cursorRect()); }, kWait))
            << "the caret is out of sight";
        screenshot(QStringLiteral("source-after-resize-to-") + QString::number(size.width()));
    }
}

// The explorer fits the window's width at either width, built at one and turned to the other: its lists
// scroll up and down only.
TEST_P(VisualStudioRoadTest, theExplorerNeedsNoSidewaysScrollAtEitherWidth) {
    QPlainTextEdit* editor = openProgramFile();
    ASSERT_NE(editor, nullptr);
    if (!workspace()->explorerVisible())
        press(QStringLiteral("Explorer"), QAccessible::Button);
    NavigationController* panel = workspace()->explorerPanel();
    ASSERT_NE(panel, nullptr);
    const auto sideways = [&] { return sidewaysScrollBars(panel); };
    for (const QSize size : {GetParam(), tablet() ? kPhone : kTablet, GetParam()}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return panel->isVisible() && inWindow(panel).right() < window->width() &&
                       sideways().isEmpty();
            },
            kWait))
            << sideways().join(", ").toStdString() << "; the panel ends at " << inWindow(panel).right();
        screenshot(QStringLiteral("explorer-at-") + QString::number(size.width()));
    }
}

// The panel open over a page that had the keyboard, across a resize each way: the panel takes the new
// width, the workspace's toolbar stays off the panel's own, the keyboard and its bar stay off the page; the
// toolbar comes back with the page when the panel goes.
TEST_P(VisualStudioRoadTest, theExplorerOpenAcrossAResizeKeepsTheKeyboardAndTheToolbarOffThePage) {
    QPlainTextEdit* editor = openProgramFile();
    ASSERT_NE(editor, nullptr);
    SourceContentViewController* page = workspace()->currentSourcePage();
    ASSERT_NE(page, nullptr);
    editor->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownBar() != nullptr; }, kWait));
    const QString text = editor->toPlainText();
    press(QStringLiteral("Explorer"), QAccessible::Button);
    ASSERT_TRUE(workspace()->explorerVisible());
    for (const QSize size : {tablet() ? kPhone : kTablet, GetParam()}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        NavigationController* panel = workspace()->explorerPanel();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return page->contentSize().width() == page->scrollView()->viewport()->width() &&
                       inWindow(panel).right() < window->width() && panel->width() >= qMin(size.width(), 400);
            },
            kWait))
            << "panel " << panel->width() << " page " << page->contentSize().width();
        EXPECT_TRUE(workspace()->explorerVisible());
        EXPECT_TRUE(window->navigationController()->isToolbarHidden()) << "Home and Save lie over the panel";
        EXPECT_FALSE(editor->hasFocus());
        EXPECT_EQ(shownBar(), nullptr);
        for (const char* name : {"Refresh", "Expand or Collapse"}) {
            QAccessibleInterface* button = AccessibleTree::find(
                QAccessible::queryAccessibleInterface(panel), QString::fromLatin1(name), QAccessible::Button);
            ASSERT_NE(button, nullptr) << name;
            const QPoint middle = window->mapFromGlobal(button->rect().center());
            QWidget* hit = window->childAt(middle);
            EXPECT_TRUE(hit && (hit == button->object() || panel->isAncestorOf(hit)))
                << name << " is under " << (hit ? hit->metaObject()->className() : "nothing");
        }
        screenshot(QStringLiteral("explorer-resized-to-") + QString::number(size.width()));
        // Keys pressed now go nowhere near the page.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClicks(focus ? focus : window.get(), QStringLiteral("zz"));
        EXPECT_EQ(editor->toPlainText(), text);
    }
    press(QStringLiteral("Explorer"), QAccessible::Button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !workspace()->explorerVisible(); }, kWait));
    EXPECT_FALSE(window->navigationController()->isToolbarHidden()) << "the source page's Save is gone";
}

// A pick list opened from the menu bar, by keys or by a screen reader's presses, starts with the keyboard
// in its Search field, in sight, behind a back button that names the workspace on a phone; Escape, typed
// in or not, leaves it and gives the keyboard back to what opened it.
TEST_P(VisualStudioRoadTest, aPickListFromTheMenuBarTakesTheKeyboardAndEscapeGivesItBack) {
    ASSERT_NO_FATAL_FAILURE(openSolution());
    press(QStringLiteral("Explorer"), QAccessible::Button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !workspace()->explorerVisible(); }, kWait));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWait));
    // On a phone the list is pushed over it.
    const QPointer<VisualStudioViewController> studio = workspace();
    const struct {
        const char* menu;
        const char* entry;
        const char* row;
        bool byReader;
        const char* typed;
        bool escapeFromRow;
        bool manyColumns;
    } cases[] = {
        {"View", "Errors", "CS1002", false, "", false, true},
        {"View", "Errors", "CS1002", false, "CS01", false, true},
        {"View", "Errors", "CS1002", false, "", true, true},
        {"View", "Errors", "CS1002", true, "", false, true},
        {"Build", "Configuration", "Release", false, "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 > %2%3, typed \"%4\", Escape from %5")
                         .arg(c.menu, c.entry, c.byReader ? " by a screen reader" : " by keys", c.typed,
                              c.escapeFromRow ? "a row" : "Search")
                         .toStdString());
        const QString menu = QString::fromLatin1(c.menu);
        QPointer<QWidget> opener;
        if (c.byReader) {
            opener = QApplication::focusWidget();
            ASSERT_FALSE(opener.isNull());
            press(menu, QAccessible::Button);
            press(QString::fromLatin1(c.entry), QAccessible::MenuItem);
        } else {
            ASSERT_NO_FATAL_FAILURE(chooseByKeys(menu, QString::fromLatin1(c.entry)));
        }
        QAccessibleInterface* row = waitSaying(QString::fromLatin1(c.row), QAccessible::ListItem);
        ASSERT_NE(row, nullptr);
        // The list's own Search field, in sight.
        const QPointer<ListSelectViewController> list = studio->commands()->selector;
        ASSERT_FALSE(list.isNull());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QWidget* focus = QApplication::focusWidget();
                return focus && focus->isVisible() && list->view()->isAncestorOf(focus) &&
                       says(focused(), QStringLiteral("Search"), QAccessible::EditableText);
            },
            kWait))
            << "the keyboard is on " << KeyboardWalk::whereTheKeyboardIs().toStdString();
        EXPECT_TRUE(window->rect().contains(inWindow(QApplication::focusWidget())));
        if (!tablet()) {
            EXPECT_EQ(topTitle(), QString::fromLatin1(c.entry));
            EXPECT_NE(waitFor(QStringLiteral("Back to Visual Studio"), QAccessible::Button), nullptr)
                << AccessibleTree::names(window.get(), QAccessible::Button).join(" | ").toStdString();
        }
        if (*c.typed) {
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return !AccessibleTree::findSaying(window.get(), QStringLiteral("CS1002"),
                                                       QAccessible::ListItem);
                },
                kWait))
                << "the typed text filters the list";
        }
        // The list takes the width it is shown in, with no sideways scroll; only five columns on a phone
        // would be too narrow to read and scroll instead.
        if (tablet() || !c.manyColumns) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return sidewaysScrollBars(list->view()).isEmpty(); }, kWait))
                << sidewaysScrollBars(list->view()).join(", ").toStdString();
        }
        screenshot(QStringLiteral("pick-list-") + QString::fromLatin1(c.entry).toLower());
        if (c.escapeFromRow) {
            QStringList stops;
            ASSERT_TRUE(KeyboardWalk::tabIntoList(window.get(), &stops))
                << "Tab stopped at " << stops.join(", ").toStdString();
            ASSERT_TRUE(list->view()->isAncestorOf(QApplication::focusWidget()));
        }

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return workspace() && !AccessibleTree::findSaying(window.get(), QString::fromLatin1(c.row),
                                                                  QAccessible::ListItem);
            },
            kWait))
            << "Escape left the list open";
        if (c.byReader)
            EXPECT_EQ(QApplication::focusWidget(), opener.data())
                << "the keyboard is on " << KeyboardWalk::whereTheKeyboardIs().toStdString();
        else
            EXPECT_TRUE(says(focused(), menu, QAccessible::Button))
                << "the keyboard is on " << KeyboardWalk::whereTheKeyboardIs().toStdString();
    }
}

// The solution dialog opened from Solution > Open by keys has the keyboard on a control of its own, in
// sight; leaving it (a phone's back button, named after the workspace, or a tablet's Escape) gives the
// keyboard back to Solution.
TEST_P(VisualStudioRoadTest, theSolutionDialogTakesTheKeyboardAndLeavingGivesItBackToSolution) {
    ASSERT_NO_FATAL_FAILURE(openModuleTile(QStringLiteral("Visual Studio")));
    open(kPcName);
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace() && workspace()->isViewLoaded(); }, kWait));
    const QPointer<VisualStudioViewController> studio = workspace();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWait));
    ASSERT_NO_FATAL_FAILURE(chooseByKeys(QStringLiteral("Solution"), QStringLiteral("Open")));
    ASSERT_NE(waitSaying(QStringLiteral("C:\\"), QAccessible::ListItem), nullptr);
    const QPointer<BaseViewController> dialog = studio->fbViewcontroller;
    ASSERT_FALSE(dialog.isNull());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QWidget* focus = QApplication::focusWidget();
            return focus && focus->isVisible() && dialog->view()->isAncestorOf(focus);
        },
        kWait))
        << "the keyboard is on " << KeyboardWalk::whereTheKeyboardIs().toStdString();
    EXPECT_TRUE(window->rect().contains(inWindow(QApplication::focusWidget())));
    screenshot(QStringLiteral("solution-dialog-by-keys"));
    if (tablet()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else {
        QStringList stops;
        ASSERT_TRUE(
            keyTo(Qt::Key_Backtab, QStringLiteral("Back to Visual Studio"), QAccessible::Button, &stops))
            << "Shift+Tab stopped at " << stops.join(", ").toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return workspace() && !AccessibleTree::findSaying(window.get(), "C:\\", QAccessible::ListItem);
        },
        kWait));
    EXPECT_TRUE(says(focused(), QStringLiteral("Solution"), QAccessible::Button))
        << "the keyboard is on " << KeyboardWalk::whereTheKeyboardIs().toStdString();
}

// The solution dialog is left with Escape as with its back button, from its Search field (typed in or
// not) or a row alike; a folder level goes back to the level above it first. Nothing is opened, and the
// keyboard is back on Solution.
TEST_P(VisualStudioRoadTest, theSolutionDialogIsLeftWithEscapeAndNothingIsOpened) {
    ASSERT_NO_FATAL_FAILURE(openModuleTile(QStringLiteral("Visual Studio")));
    open(kPcName);
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace() && workspace()->isViewLoaded(); }, kWait));
    const QPointer<VisualStudioViewController> studio = workspace();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWait));
    const struct {
        const char* name;
        const char* typed;
        bool fromRow;
        bool intoFolder;
    } cases[] = {
        {"from Search", "", false, false},
        {"from a row", "", true, false},
        {"from a folder level", "", false, true},
        {"from Search typed in", "Pell", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(chooseByKeys(QStringLiteral("Solution"), QStringLiteral("Open")));
        ASSERT_NE(waitSaying(QStringLiteral("C:\\"), QAccessible::ListItem), nullptr);
        const QPointer<BaseViewController> dialog = studio->fbViewcontroller;
        ASSERT_FALSE(dialog.isNull());
        // The keyboard on the level shown, in sight.
        const auto keyboardIn = [&](const QWidget* level) {
            return QTest::qWaitFor(
                [&] {
                    QWidget* focus = QApplication::focusWidget();
                    return focus && focus->isVisible() && level->isAncestorOf(focus) &&
                           window->rect().contains(inWindow(focus));
                },
                kWait);
        };
        ASSERT_TRUE(keyboardIn(dialog->view()))
            << "the keyboard is on " << KeyboardWalk::whereTheKeyboardIs().toStdString();
        if (c.intoFolder) {
            open(QStringLiteral("C:\\"));
            ASSERT_NE(waitSaying(QStringLiteral("Projects"), QAccessible::ListItem), nullptr);
            auto* level =
                qobject_cast<BaseViewController*>(dialog->navigationController()->topViewController());
            ASSERT_NE(level, dialog.data());
            ASSERT_TRUE(keyboardIn(level->view()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return !AccessibleTree::findSaying(window.get(), QStringLiteral("Projects"),
                                                       QAccessible::ListItem) &&
                           AccessibleTree::findSaying(window.get(), QStringLiteral("C:\\"),
                                                      QAccessible::ListItem);
                },
                kWait))
                << "Escape in a folder goes back to the level above it";
            ASSERT_TRUE(keyboardIn(dialog->view()));
        }
        if (*c.typed) {
            QStringList stops;
            if (!says(focused(), QStringLiteral("Search"), QAccessible::EditableText)) {
                ASSERT_TRUE(keyTo(Qt::Key_Tab, QStringLiteral("Search"), QAccessible::EditableText, &stops))
                    << "Tab stopped at " << stops.join(", ").toStdString();
            }
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
        }
        if (c.fromRow) {
            QStringList stops;
            ASSERT_TRUE(KeyboardWalk::tabIntoList(window.get(), &stops))
                << "Tab stopped at " << stops.join(", ").toStdString();
            ASSERT_TRUE(dialog->view()->isAncestorOf(QApplication::focusWidget()));
        }
        screenshot(QStringLiteral("solution-dialog-before-escape"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return workspace() == studio.data() &&
                       !AccessibleTree::findSaying(window.get(), "C:\\", QAccessible::ListItem);
            },
            kWait))
            << "Escape left the dialog open";
        EXPECT_TRUE(says(focused(), QStringLiteral("Solution"), QAccessible::Button))
            << "the keyboard is on " << KeyboardWalk::whereTheKeyboardIs().toStdString();
        EXPECT_EQ(studio->solution, nullptr);
        EXPECT_EQ(requestsOf(QStringLiteral("OpenSolution")), 0);
        // A level that left is deleted as the event loop comes round, before the next key.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The explorer's name forms chosen from the menu bar with the panel closed open in sight: a phone pushes
// them into the panel, which comes out with them; a tablet shows them over the workspace.
TEST_P(VisualStudioRoadTest, aNameFormChosenFromTheMenuBarWithThePanelClosedShows) {
    ASSERT_NO_FATAL_FAILURE(openSolution());
    press(QStringLiteral("Explorer"), QAccessible::Button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !workspace()->explorerVisible(); }, kWait));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWait));
    ASSERT_NO_FATAL_FAILURE(chooseByKeys(QStringLiteral("Solution"), QStringLiteral("Add Solution Folder")));
    QAccessibleInterface* name = waitFor(QStringLiteral("Name"), QAccessible::EditableText);
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto* field = qobject_cast<QWidget*>(name->object());
            return KeyboardWalk::shows(field) && window->rect().contains(inWindow(field));
        },
        kWait))
        << "the form opened out of sight";
    screenshot(QStringLiteral("solution-folder-form-from-menu"));
}

// Escape from the solution folder's form gives the keyboard back to the Solution title the user chose it
// from, at both widths: the phone's form stands in the panel, whose screens the title lies outside.
TEST_P(VisualStudioRoadTest, escapeFromTheSolutionFolderFormGivesTheKeyboardBackToTheSolutionTitle) {
    ASSERT_NO_FATAL_FAILURE(openSolutionReadyForAFolder());
    ASSERT_NO_FATAL_FAILURE(chooseByKeys(QStringLiteral("Solution"), QStringLiteral("Add Solution Folder")));
    ASSERT_TRUE(KeyboardWalk::waitUntilOn(tablet() ? QStringLiteral("Close") : QStringLiteral("Name"),
                                          tablet() ? QAccessible::Button : QAccessible::EditableText))
        << "the keyboard is on " << KeyboardWalk::whereTheKeyboardIs().toStdString();
    KeyboardWalk::key(window.get(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !AccessibleTree::find(window.get(), QStringLiteral("Name"), QAccessible::EditableText);
        },
        kWait))
        << "Escape left the form open";
    EXPECT_TRUE(KeyboardWalk::waitUntilOn(QStringLiteral("Solution"), QAccessible::ButtonMenu))
        << "the keyboard is on " << KeyboardWalk::whereTheKeyboardIs().toStdString();
}

// Solution > Add Solution Folder chosen by keys with the panel at the solution: the form takes the keyboard
// on its Name row, Tab walks its rows to its Save and Shift+Tab back, and the name typed and saved there
// makes the folder. Where no solution folder can be added (a project's level), the user is told why.
TEST_P(VisualStudioRoadTest, theSolutionFolderFormChosenByKeysTakesTheKeyboardAndTabWalksIt) {
    ASSERT_NO_FATAL_FAILURE(openSolutionReadyForAFolder());
    const QRect panel = panelFrame();
    ASSERT_NO_FATAL_FAILURE(chooseByKeys(QStringLiteral("Solution"), QStringLiteral("Add Solution Folder")));
    ASSERT_NE(waitFor(QStringLiteral("Create Solution Folder"), QAccessible::StaticText), nullptr)
        << AccessibleTree::names(window.get(), QAccessible::StaticText).join(" | ").toStdString();
    // A phone's form, pushed into the panel, starts on its Name row; a tablet's popover, as every form
    // popover does, on its Close, which stands first, and Tab goes on to the row.
    QStringList stops;
    if (tablet()) {
        ASSERT_TRUE(KeyboardWalk::waitUntilOn(QStringLiteral("Close"), QAccessible::Button))
            << "the keyboard is on " << KeyboardWalk::whereTheKeyboardIs().toStdString();
        ASSERT_TRUE(
            KeyboardWalk::tabTo(window.get(), QStringLiteral("Name"), QAccessible::EditableText, &stops))
            << "Tab stopped at " << stops.join(", ").toStdString();
    }
    ASSERT_TRUE(KeyboardWalk::waitUntilOn(QStringLiteral("Name"), QAccessible::EditableText))
        << "the keyboard is on " << KeyboardWalk::whereTheKeyboardIs().toStdString();
    if (!tablet()) {
        ASSERT_NO_FATAL_FAILURE(expectThePanelKeepsItsFrameUnderTheKeyboard(panel));
    }
    screenshot(QStringLiteral("solution-folder-form-by-keys"));
    KeyboardWalk::typeOver(QStringLiteral("Docs"));
    // The row keeps the keyboard, in sight, while the name is typed.
    ASSERT_TRUE(KeyboardWalk::isOn(QStringLiteral("Name"), QAccessible::EditableText))
        << "the keyboard is on " << KeyboardWalk::whereTheKeyboardIs().toStdString();

    // Tab reaches the form's Save, and Shift+Tab the Name row again.
    stops.clear();
    ASSERT_TRUE(KeyboardWalk::tabTo(window.get(), QStringLiteral("Save"), QAccessible::Button, &stops))
        << "Tab stopped at " << stops.join(", ").toStdString();
    stops.clear();
    ASSERT_TRUE(KeyboardWalk::tabTo(window.get(), QStringLiteral("Name"), QAccessible::EditableText, &stops,
                                    QString(), true))
        << "Shift+Tab stopped at " << stops.join(", ").toStdString();
    stops.clear();
    ASSERT_TRUE(KeyboardWalk::tabTo(window.get(), QStringLiteral("Save"), QAccessible::Button, &stops))
        << "Tab stopped at " << stops.join(", ").toStdString();
    const int before = alerts.count();
    KeyboardWalk::key(window.get(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("AddSolutionFolder")) == 1; }, kWait));
    const QJsonArray sent = lastParametersOf(QStringLiteral("AddSolutionFolder"));
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[1], QStringLiteral(""));
    // The name typed by keys goes with the Save reached by Tab.
    EXPECT_EQ(sent[2], QStringLiteral("Docs"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() > before; }, kWait));
    EXPECT_EQ(alerts.shown().at(before).message, QStringLiteral("Folder added."));
    ASSERT_TRUE(alerts.answer(before, 0));

    // A project's level: the same entry says why nothing opens, and the keyboard stays with the user.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !AccessibleTree::find(window.get(), QStringLiteral("Name"), QAccessible::EditableText);
        },
        kWait))
        << "the form stayed open";
    if (!workspace()->explorerVisible())
        press(QStringLiteral("Explorer"), QAccessible::Button);
    open(QStringLiteral("Shop"));
    ASSERT_NE(waitSaying(QStringLiteral("Program.cs"), QAccessible::ListItem), nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWait));
    const int shown = alerts.count();
    ASSERT_NO_FATAL_FAILURE(chooseByKeys(QStringLiteral("Solution"), QStringLiteral("Add Solution Folder")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() > shown; }, kWait)) << "nothing was said";
    EXPECT_EQ(alerts.shown().at(shown).message,
              QStringLiteral("A solution folder can be added only to the solution or to a solution folder."));
    EXPECT_EQ(AccessibleTree::find(window.get(), QStringLiteral("Name"), QAccessible::EditableText), nullptr);
    EXPECT_EQ(requestsOf(QStringLiteral("AddSolutionFolder")), 1);
}

// The same form by the mouse: a click on the Name row brings up a phone's soft keyboard, whose bar docks
// at the form's foot in the panel; the row keeps the keyboard, and the typed name goes with a click on Save.
TEST_P(VisualStudioRoadTest, theSolutionFolderNameTypedAfterAClickGoesWithAClickOnSave) {
    ASSERT_NO_FATAL_FAILURE(openSolutionReadyForAFolder());
    const QRect panel = panelFrame();
    press(QStringLiteral("Solution"), QAccessible::Button);
    press(QStringLiteral("Add Solution Folder"), QAccessible::MenuItem);
    QAccessibleInterface* name = waitFor(QStringLiteral("Name"), QAccessible::EditableText);
    ASSERT_NE(name, nullptr);
    const QPointer<QWidget> field = qobject_cast<QWidget*>(name->object());
    ASSERT_FALSE(field.isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return KeyboardWalk::shows(field); }, kWait));
    QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
    if (!tablet()) {
        ASSERT_NO_FATAL_FAILURE(expectThePanelKeepsItsFrameUnderTheKeyboard(panel));
    }
    ASSERT_TRUE(KeyboardWalk::isOn(QStringLiteral("Name"), QAccessible::EditableText))
        << "the keyboard is on " << KeyboardWalk::whereTheKeyboardIs().toStdString();
    KeyboardWalk::typeOver(QStringLiteral("Docs"));

    QAccessibleInterface* save = waitFor(QStringLiteral("Save"), QAccessible::Button);
    ASSERT_NE(save, nullptr);
    auto* saveRow = qobject_cast<QWidget*>(save->object());
    ASSERT_NE(saveRow, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return KeyboardWalk::shows(saveRow); }, kWait));
    QTest::mouseClick(saveRow, Qt::LeftButton, {}, saveRow->visibleRegion().boundingRect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("AddSolutionFolder")) == 1; }, kWait));
    const QJsonArray sent = lastParametersOf(QStringLiteral("AddSolutionFolder"));
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[2], QStringLiteral("Docs"));
}

// The workspace opened by keys from the PC's tile and left by Solution > Exit gives the keyboard back to
// that tile, so Return opens the PC again instead of leaving the module.
TEST_P(VisualStudioRoadTest, exitGivesTheKeyboardBackToThePcsTile) {
    ASSERT_NO_FATAL_FAILURE(openModuleTile(QStringLiteral("Visual Studio")));
    ASSERT_NE(waitSaying(kPcName, QAccessible::ListItem), nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWait));
    QStringList stops;
    ASSERT_TRUE(KeyboardWalk::walkToRow(window.get(), kPcName, &stops))
        << "heard " << stops.join(", ").toStdString();
    KeyboardWalk::key(window.get(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace() && workspace()->isViewLoaded(); }, kWait))
        << topTitle().toStdString();
    const QPointer<VisualStudioViewController> first = workspace();
    ASSERT_NO_FATAL_FAILURE(chooseByKeys(QStringLiteral("Solution"), QStringLiteral("Exit")));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !workspace() && topTitle() == QStringLiteral("Visual Studio"); }, kWait))
        << topTitle().toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return KeyboardWalk::focused() && KeyboardWalk::focused()->role() == QAccessible::ListItem &&
                   KeyboardWalk::focusedName().contains(kPcName);
        },
        kWait))
        << "the keyboard is on " << KeyboardWalk::whereTheKeyboardIs().toStdString();
    // Return there opens the PC again.
    KeyboardWalk::key(window.get(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return workspace() && workspace() != first.data(); }, kWait))
        << topTitle().toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, VisualStudioRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
