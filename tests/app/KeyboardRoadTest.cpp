// The first road by keyboard alone, in the real application against a bridge on loopback: Tab to the
// toolbar's Add, fill the bridge form field by field, Save, log on with the tile's disclosure, open a
// machine and its Services, pick a service with the arrows and stop it from the toolbar.
#include "AppFixture.h"

#include <QApplication>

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

    // Presses Tab until the control that has the keyboard is what the test looks for; every stop is
    // kept for the failure message.
    bool tabTo(const std::function<bool(QAccessibleInterface*)>& wanted, QStringList* stops) {
        for (int i = 0; i < 120; ++i) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : window.get(), Qt::Key_Tab);
            QAccessibleInterface* now = focused();
            stops->append(describe(now));
            if (now && wanted(now))
                return true;
        }
        return false;
    }

    // Waits for the control to show, then Tabs to it.
    void tabTo(const QString& name, QAccessible::Role role) {
        ASSERT_NE(waitFor(name, role), nullptr) << name.toStdString();
        QStringList stops;
        ASSERT_TRUE(tabTo(
            [&](QAccessibleInterface* element) {
                return element->role() == role && element->text(QAccessible::Name) == name;
            },
            &stops))
            << name.toStdString() << " never had the keyboard; Tab stopped at "
            << stops.join(", ").toStdString();
    }

    // Tabs to the Open disclosure of the tile or row that says the text.
    void tabToOpenOf(const QString& text) {
        ASSERT_NE(waitSaying(text, QAccessible::ListItem), nullptr) << text.toStdString();
        QStringList stops;
        ASSERT_TRUE(tabTo(
            [&](QAccessibleInterface* element) {
                QAccessibleInterface* holder = element->parent();
                return element->role() == QAccessible::Button &&
                       element->text(QAccessible::Name) == QStringLiteral("Open") && holder &&
                       holder->text(QAccessible::Name).contains(text);
            },
            &stops))
            << "Open of " << text.toStdString() << " never had the keyboard; Tab stopped at "
            << stops.join(", ").toStdString();
    }

    static void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    static void type(const QString& text) {
        QWidget* field = QApplication::focusWidget();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }
};

TEST_P(KeyboardRoadTest, addsABridgeLogsOnOpensServicesAndStopsOneWithTheKeyboardAlone) {
    ASSERT_TRUE(waitForTitle(QStringLiteral("Bridges"))) << topTitle().toStdString();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    tabTo(QStringLiteral("Add"), QAccessible::Button);
    press(Qt::Key_Return);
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
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Bridge::Count() == 1; }, kWait));

    tabToOpenOf(QStringLiteral("127.0.0.1"));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitForTitle(QStringLiteral("Windows"))) << topTitle().toStdString();
    EXPECT_EQ(BridgeCaller::Token(), kSessionToken);

    tabToOpenOf(QStringLiteral("FileServer"));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitForTitle(QStringLiteral("FileServer"))) << topTitle().toStdString();

    tabToOpenOf(QStringLiteral("Services"));
    press(Qt::Key_Space);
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
