// The first road by keyboard alone, in the real application against a bridge on loopback: Tab to the
// toolbar's Add, fill the bridge form field by field, Save, log on with Return on the new tile's
// disclosure, which has the keyboard after the save, open a machine and its Services with the arrows and
// Return, pick a service with the arrows and stop it from the toolbar. While the form
// is open the keyboard stays in it: on a tablet its popover goes round from Close to Save and back.
#include "AppFixture.h"
#include "KeyboardWalk.h"
#include "platform/ui/OverlayFocus.h"

#include <QApplication>
#include <QPointer>

namespace {

const QString kMachineLogonType = QStringLiteral("Quorral.Bridge.Windows.Token, Quorral.Bridge.Windows");
const QString kServiceCalls = QStringLiteral("Quorral.Bridge.Windows.Services, Quorral.Bridge.Windows");

class KeyboardRoadTest : public AppFixture {
protected:
    void prepare() override {
        bridge.addReply(
            kMachineLogonType, QStringLiteral("GetToken"),
            QJsonObject{{"Success", true}, {"Message", ""}, {"Rows", QJsonArray{"machine-token"}}});
        bridge.addReply(kServiceCalls, QStringLiteral("GetServices"),
                        FakeBridge::textTableReply({"Name", "Status"},
                                                   {{"Spooler", "Running"}, {"W32Time", "Running"}},
                                                   QStringLiteral("Services"), 20));
        bridge.addReply(kServiceCalls, QStringLiteral("ChangeServiceStatus"),
                        QJsonObject{{"Success", true}, {"Message", ""}, {"Rows", QJsonArray{"done"}}});
        saveMachine();
        // A bridge saved before, whose tile stands before the new one's.
        BridgePtr earlier = Bridge::Add();
        earlier->setServer(QStringLiteral("10.0.0.9"));
        earlier->setPort(9);
        earlier->setUserid(QStringLiteral("admin"));
        earlier->setPassword(md5(QStringLiteral("s3cret")));
        ASSERT_TRUE(earlier->Save());
    }

    // Waits until the keyboard is on the Open of the tile or row that says the text.
    bool waitForKeyboardOnOpenOf(const QString& text) {
        return QTest::qWaitFor(
            [&] {
                QAccessibleInterface* now = focused();
                QAccessibleInterface* holder = now ? now->parent() : nullptr;
                return now && now->role() == QAccessible::Button &&
                       now->text(QAccessible::Name) == QStringLiteral("Open") && holder &&
                       holder->text(QAccessible::Name).contains(text);
            },
            kWait);
    }

    static QAccessibleInterface* focused() {
        QWidget* focus = QApplication::focusWidget();
        return focus ? QAccessible::queryAccessibleInterface(focus) : nullptr;
    }

    static QString describe(QAccessibleInterface* element) {
        return element ? QStringLiteral("%1 (role %2)")
                             .arg(element->text(QAccessible::Name))
                             .arg(static_cast<int>(element->role()))
                       : QStringLiteral("nothing");
    }

    // Presses Tab (or Shift+Tab) until the control that has the keyboard is what the test looks for;
    // every stop is kept for the failure message, and one outside the form's popover is a fault.
    bool tabTo(const std::function<bool(QAccessibleInterface*)>& wanted, QStringList* stops,
               bool backwards = false) {
        for (int i = 0; i < 120; ++i) {
            QWidget* focus = QApplication::focusWidget();
            if (backwards)
                QTest::keyClick(focus ? focus : window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
            else
                QTest::keyClick(focus ? focus : window.get(), Qt::Key_Tab);
            QAccessibleInterface* now = focused();
            stops->append(describe(now));
            QWidget* widget = QApplication::focusWidget();
            if (form && (!widget || !form->isAncestorOf(widget))) {
                ADD_FAILURE() << "The keyboard left the open form for " << describe(now).toStdString();
                return false;
            }
            if (now && wanted(now))
                return true;
        }
        return false;
    }

    // Waits for the control to show, then Tabs to it.
    void tabTo(const QString& name, QAccessible::Role role, bool backwards = false) {
        ASSERT_NE(waitFor(name, role), nullptr) << name.toStdString();
        QStringList stops;
        ASSERT_TRUE(tabTo(
            [&](QAccessibleInterface* element) {
                return element->role() == role && element->text(QAccessible::Name) == name;
            },
            &stops, backwards))
            << name.toStdString() << " never had the keyboard; Tab stopped at "
            << stops.join(", ").toStdString();
    }

    // The popover that holds the keyboard; null when none does.
    QWidget* heldPopover() const {
        for (QObject* child : window->rootView()->children())
            if (auto* overlay = qobject_cast<QWidget*>(child); overlay && OverlayFocus::isHeld(overlay))
                return overlay;
        return nullptr;
    }

    // Tabs into the list, where the arrows go on to the tile or row that says the text.
    void walkToRow(const QString& text) {
        ASSERT_NE(waitSaying(text, QAccessible::ListItem), nullptr) << text.toStdString();
        QStringList heard;
        ASSERT_TRUE(KeyboardWalk::walkToRow(window.get(), text, &heard))
            << text.toStdString() << " never had the keyboard; heard " << heard.join(", ").toStdString();
        EXPECT_EQ(focused()->role(), QAccessible::ListItem) << describe(focused()).toStdString();
    }

    static void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    static void type(const QString& text) {
        QWidget* field = QApplication::focusWidget();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }

    QPointer<QWidget> form;
};

TEST_P(KeyboardRoadTest, addsABridgeLogsOnOpensServicesAndStopsOneWithTheKeyboardAlone) {
    ASSERT_TRUE(waitForTitle(QStringLiteral("Bridges"))) << topTitle().toStdString();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    tabTo(QStringLiteral("Add"), QAccessible::Button);
    press(Qt::Key_Return);
    ASSERT_NE(waitFor(QStringLiteral("Bridge Server"), QAccessible::EditableText), nullptr);
    const bool tablet = GetParam().width() >= 768;
    if (tablet) {
        // The popover takes the keyboard, at its Close button, which comes first as it stands first.
        EXPECT_EQ(describe(focused()), describe(waitFor(QStringLiteral("Close"), QAccessible::Button)));
        form = heldPopover();
        ASSERT_NE(form, nullptr);
    }
    const QList<std::pair<QString, QString>> fields{
        {QStringLiteral("Bridge Server"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("Port"), QString::number(bridge.port())},
        {QStringLiteral("Timeout"), QStringLiteral("10")},
        {QStringLiteral("User"), QStringLiteral("admin")},
        {QStringLiteral("Password"), QStringLiteral("s3cret")},
    };
    for (const auto& [name, text] : fields) {
        tabTo(name, QAccessible::EditableText);
        type(text);
    }
    tabTo(QStringLiteral("Save"), QAccessible::Button);
    if (tablet) {
        // Round the popover and back: past Save to Close, then Shift+Tab to Save again.
        tabTo(QStringLiteral("Close"), QAccessible::Button);
        tabTo(QStringLiteral("Save"), QAccessible::Button, true);
    }
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Bridge::Count() == 2; }, kWait));
    // The form is going: the keyboard is back on the list at once, even while the popover fades.
    form.clear();

    // The new bridge's tile is selected and has the keyboard on its Open, so Return logs on to it.
    ASSERT_TRUE(waitForKeyboardOnOpenOf(QStringLiteral("127.0.0.1"))) << describe(focused()).toStdString();
    press(Qt::Key_Return);
    ASSERT_TRUE(waitForTitle(QStringLiteral("Windows"))) << topTitle().toStdString();
    EXPECT_EQ(BridgeCaller::Token(), kSessionToken);

    walkToRow(QStringLiteral("FileServer"));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitForTitle(QStringLiteral("FileServer"))) << topTitle().toStdString();

    walkToRow(QStringLiteral("Services"));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitForTitle(QStringLiteral("Services"))) << topTitle().toStdString();

    // The first row, then the arrow down to the second: the selection follows.
    ASSERT_NE(waitSaying(QStringLiteral("W32Time"), QAccessible::ListItem), nullptr);
    QStringList stops;
    ASSERT_TRUE(tabTo(
        [](QAccessibleInterface* element) {
            return element->role() == QAccessible::ListItem &&
                   element->text(QAccessible::Name).contains(QStringLiteral("Spooler"));
        },
        &stops))
        << stops.join(", ").toStdString();
    press(Qt::Key_Down);
    ASSERT_TRUE(focused()->text(QAccessible::Name).contains(QStringLiteral("W32Time")))
        << describe(focused()).toStdString();
    EXPECT_TRUE(focused()->state().selected);

    QAccessibleInterface* stop = waitFor(QStringLiteral("Stop"), QAccessible::Button);
    ASSERT_NE(stop, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stop->state().disabled; }, kWait));
    tabTo(QStringLiteral("Stop"), QAccessible::Button);
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
    EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("Stop the Service?"));
    ASSERT_TRUE(alerts.answer(0, 1));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const FakeBridge::Request& request : bridge.requests())
                if (request.body.value("Method").toString() == QStringLiteral("ChangeServiceStatus"))
                    return request.body.value("Parameters").toArray() ==
                           QJsonArray{"machine-token", "W32Time", "Stop"};
            return false;
        },
        kWait));
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, KeyboardRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
