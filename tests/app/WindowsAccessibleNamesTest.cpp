// Every control of the Windows screens has a name a screen reader can say, in the real application: the
// machines list in both views and its form, the management menu, a state list in both views, an event
// log with its calendar, the users list with the new-user form, and the user menu.
#include "AppFixture.h"
#include "core/crypto/CryptoHelper.h"
#include "core/store/Server.h"
#include "platform/ui/DatePickerSheet.h"

#include <QApplication>
#include <QDir>

namespace {

// Puts the kind before the comma of a two-part name: "Token" becomes
// "Quorral.Bridge.Windows.Token, Quorral.Bridge.Windows". The replies in prepare() are registered
// under this full string.
QString windowsType(const char* kind) {
    return QStringLiteral("Quorral.Bridge.Windows.%1, Quorral.Bridge.Windows").arg(QString::fromLatin1(kind));
}

// A one-page table reply of text cells, every column shown.
QJsonObject namesTable(const QStringList& columns, const QList<QStringList>& rows) {
    return FakeBridge::textTableReply(columns, rows, QStringLiteral("T"), 20);
}

// The helpers check with ASSERT, which returns from the helper alone; the test body then carries
// on, so the first failure reported is the one to read.
class WindowsAccessibleNamesTest : public AppFixture {
protected:
    // The row values double as landmarks: the test waits for "Spooler", "Kernel" and "Ann" to know
    // a list has filled, and opens "Ann" by that name. Change them here and there together.
    void prepare() override {
        bridge.addReply(
            windowsType("Token"), QStringLiteral("GetToken"),
            QJsonObject{{"Success", true}, {"Message", ""}, {"Rows", QJsonArray{"machine-token"}}});
        bridge.addReply(windowsType("Services"), QStringLiteral("GetServices"),
                        namesTable({"Name", "Status"}, {{"Spooler", "Running"}}));
        bridge.addReply(windowsType("EventLogs"), QStringLiteral("GetEventLogs"),
                        namesTable({"Source", "Message"}, {{"Kernel", "Started"}}));
        bridge.addReply(
            windowsType("ActiveDirectory"), QStringLiteral("GetUsers"),
            namesTable({"Name", "DN", "IsActive", "IsLocked"}, {{"Ann", "CN=Ann,DC=corp", "Yes", "No"}}));

        saveLoopbackBridge();
        saveMachine();
    }

    // Without a root the whole window is checked, the walk of the keyboard included; with one,
    // only the names under that widget. The text in what labels failures and also names the
    // picture.
    void expectAllNamed(const QString& what, QWidget* root = nullptr) {
        SCOPED_TRACE(what.toStdString());
        // Handles events already queued, so the names are read from the screen as it stands after
        // them.
        QCoreApplication::processEvents();
        const QStringList unnamed = AccessibleTree::unnamedControls(root ? root : window.get());
        EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(", ").toStdString();
        if (!root) {
            // The keyboard reaches every control, and every place it stops at says what it is.
            window->activateWindow();
            // Activation comes from the window system with a delay, and Qt gives keyboard focus
            // only within an active window, so the walk has to wait for it.
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            const QStringList faults = AccessibleTree::focusOrderFaults(window.get());
            EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
        }
        // A width of exactly 768 counts as a tablet; leaveForm() splits at the same width.
        const QString idiom = GetParam().width() >= 768 ? QStringLiteral("tablet") : QStringLiteral("phone");
        QString file = what;
        // "machines as columns" on a tablet is saved as
        // windows-names-machines-as-columns-tablet.png. A text used twice in one run would
        // overwrite its earlier picture.
        file.replace(QLatin1Char(' '), QLatin1Char('-'));
        (root ? root : window.get())
            ->grab()
            .save(QDir(QStringLiteral(QT_TESTCASE_BUILDDIR))
                      .filePath(QStringLiteral("windows-names-%1-%2.png").arg(file, idiom)));
    }

    void press(const QString& name) {
        QAccessibleInterface* button = waitFor(name, QAccessible::Button);
        ASSERT_NE(button, nullptr)
            << name.toStdString() << " among "
            << AccessibleTree::names(window.get(), QAccessible::Button).join(", ").toStdString();
        // The bars stay disabled while a call is out.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !button->state().disabled; }, kWait));
        ASSERT_TRUE(AccessibleTree::press(button));
    }

    // Looks at list items only. It is used after a title has appeared, since the title alone
    // doesn't show that the rows are there.
    bool waitForSaying(const QString& text) {
        return QTest::qWaitFor(
            [&] { return AccessibleTree::findSaying(window.get(), text, QAccessible::ListItem) != nullptr; },
            kWait);
    }

    void openAndWait(const QString& item, const QString& title) {
        open(item);
        ASSERT_TRUE(waitForTitle(title)) << topTitle().toStdString();
    }

    void back() {
        // Read before the pop, as the wait below compares with it: from four controllers it ends
        // at three.
        const qsizetype depth = window->navigationController()->viewControllers().size();
        window->navigationController()->popViewControllerAnimated(false);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return window->navigationController()->viewControllers().size() == depth - 1; }, kWait));
    }

    // Closes an open form: its Close button on a tablet, the navigation bar's back on a phone.
    void leaveForm(const QString& field) {
        if (GetParam().width() >= 768)
            press(QStringLiteral("Close"));
        else
            back();
        // The field's absence is the sign that the form has gone; the next step needs the list
        // beneath it.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !AccessibleTree::find(window.get(), field, QAccessible::EditableText); }, kWait));
    }
};

// One walk through nested screens, so order matters: each step starts on the screen the last one
// left, and a missing back() or leaveForm() would make the next item unreachable.
TEST_P(WindowsAccessibleNamesTest, everyControlOfTheWindowsScreensHasAName) {
    ASSERT_TRUE(waitForTitle(QStringLiteral("Bridges"))) << topTitle().toStdString();
    openAndWait(QStringLiteral("127.0.0.1"), QStringLiteral("Windows"));
    ASSERT_TRUE(waitForSaying(QStringLiteral("FileServer")));
    expectAllNamed(QStringLiteral("machines"));
    press(QStringLiteral("Expand or Collapse"));
    ASSERT_TRUE(waitForSaying(QStringLiteral("Column headers")));
    expectAllNamed(QStringLiteral("machines as columns"));
    // The button toggles, so a second press returns the list to its first view before the walk
    // goes on.
    press(QStringLiteral("Expand or Collapse"));

    press(QStringLiteral("Add"));
    // The same field name goes to leaveForm() below, so its arrival and its absence mark the
    // form's opening and closing.
    ASSERT_NE(waitFor(QStringLiteral("Domain"), QAccessible::EditableText), nullptr);
    expectAllNamed(QStringLiteral("machine form"));
    leaveForm(QStringLiteral("Domain"));

    openAndWait(QStringLiteral("FileServer"), QStringLiteral("FileServer"));
    expectAllNamed(QStringLiteral("menu"));

    openAndWait(QStringLiteral("Services"), QStringLiteral("Services"));
    ASSERT_TRUE(waitForSaying(QStringLiteral("Spooler")));
    expectAllNamed(QStringLiteral("services"));
    press(QStringLiteral("Expand or Collapse"));
    expectAllNamed(QStringLiteral("services as tiles"));
    back();

    openAndWait(QStringLiteral("EventLogs"), QStringLiteral("EventLogs"));
    expectAllNamed(QStringLiteral("event logs"));
    openAndWait(QStringLiteral("System"), QStringLiteral("System"));
    ASSERT_TRUE(waitForSaying(QStringLiteral("Kernel")));
    expectAllNamed(QStringLiteral("system log"));
    press(QStringLiteral("Calendar"));
    DatePickerSheet* sheet = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The sheet is looked for among the application's top-level widgets, and a hidden one
            // is passed over.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<DatePickerSheet*>(top); found && found->isVisible())
                    sheet = found;
            return sheet != nullptr;
        },
        kWait));
    // Passing the sheet as root skips the keyboard walk, which would activate the main window
    // behind it.
    expectAllNamed(QStringLiteral("calendar"), sheet);
    sheet->reject();
    // Two steps back: from "System" to "EventLogs", then to the machine's menu, where "Active
    // Directory" is opened.
    back();
    back();

    openAndWait(QStringLiteral("Active Directory"), QStringLiteral("Active Directory"));
    expectAllNamed(QStringLiteral("directory"));
    openAndWait(QStringLiteral("Users"), QStringLiteral("Users"));
    ASSERT_TRUE(waitForSaying(QStringLiteral("Ann")));
    expectAllNamed(QStringLiteral("users"));
    press(QStringLiteral("Add"));
    ASSERT_NE(waitFor(QStringLiteral("Logon Name"), QAccessible::EditableText), nullptr);
    expectAllNamed(QStringLiteral("user form"));
    leaveForm(QStringLiteral("Logon Name"));

    openAndWait(QStringLiteral("Ann"), QStringLiteral("Ann"));
    ASSERT_TRUE(waitForSaying(QStringLiteral("Set Password")));
    expectAllNamed(QStringLiteral("user menu"));
}

// The whole walk runs once per size; the width decides how forms are left and which suffix the
// pictures carry.
INSTANTIATE_TEST_SUITE_P(BothIdioms, WindowsAccessibleNamesTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
