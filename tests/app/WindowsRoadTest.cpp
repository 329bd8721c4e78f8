// The Windows road in the real application against a bridge on loopback: bridge log-on, a saved
// machine's log-on, its management menu, the services list and a confirmed stop that reloads the list.
#include "AppFixture.h"
#include "core/crypto/CryptoHelper.h"
#include "core/store/Server.h"

namespace {

const QString kLogonType = QStringLiteral("Quorral.Bridge.Windows.Token, Quorral.Bridge.Windows");
const QString kServices = QStringLiteral("Quorral.Bridge.Windows.Services, Quorral.Bridge.Windows");
// Handed out by the log-on reply and then expected as the first parameter of the later calls,
// which shows that the token is really carried along.
const QString kMachineToken = QStringLiteral("machine-token-42");

// Builds a one-page table whose cells refer to their column by number: Column 1 is the Name and
// Column 2 the Status. Adding a column means adding a cell with the matching number to the rows.
QJsonObject servicesReply() {
    const QJsonArray columns{
        QJsonObject{{"Name", "Name"}, {"Header", "Name"}, {"Order", 1}, {"Hide", "N"}, {"Length", 30}},
        QJsonObject{{"Name", "Status"}, {"Header", "Status"}, {"Order", 2}, {"Hide", "N"}, {"Length", 10}}};
    QJsonArray rows;
    const QList<std::pair<const char*, const char*>> services{
        {"Spooler", "Running"}, {"W32Time", "Running"}, {"wuauserv", "Stopped"}};
    // Row order counts from 0 while columns count from 1. For i = 1 the row has Order 1 and the
    // cells W32Time and Running, the row the test later stops.
    for (int i = 0; i < services.size(); ++i)
        rows.append(
            QJsonObject{{"Order", i},
                        {"Columns", QJsonArray{QJsonObject{{"Column", 1}, {"Value", services[i].first}},
                                               QJsonObject{{"Column", 2}, {"Value", services[i].second}}}}});
    const QJsonObject table{
        {"Name", "Services"}, {"CurrentPage", 1}, {"TotalPages", 1}, {"Columns", columns}, {"Rows", rows}};
    return QJsonObject{{"Success", true}, {"Message", ""}, {"Tables", QJsonArray{table}}};
}

class WindowsRoadTest : public AppFixture {
protected:
    // The replies are scripted before the app can ask for them. No second services reply with a
    // stopped W32Time is set up, so the test recognises the reload by the number of requests and
    // not by a changed status.
    void prepare() override {
        bridge.addReply(kLogonType, QStringLiteral("GetToken"),
                        QJsonObject{{"Success", true}, {"Message", ""}, {"Rows", QJsonArray{kMachineToken}}});
        bridge.addReply(kServices, QStringLiteral("GetServices"), servicesReply());
        bridge.addReply(kServices, QStringLiteral("ChangeServiceStatus"),
                        QJsonObject{{"Success", true}, {"Message", ""}, {"Rows", QJsonArray{"done"}}});

        saveLoopbackBridge();
        saveMachine();
    }

    // The prefix keeps this test's pictures apart by name from those of other screens.
    void screenshot(const QString& what) { namedPicture(QStringLiteral("windows-") + what); }
};

TEST_P(WindowsRoadTest, logsOnToAMachineOpensServicesAndStopsOneAfterConfirming) {
    ASSERT_TRUE(waitForTitle(QStringLiteral("Bridges"))) << topTitle().toStdString();
    open(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Windows"))) << topTitle().toStdString();

    open(QStringLiteral("FileServer"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("FileServer"))) << topTitle().toStdString();
    // The first value in the reply's Rows has become the token the app uses from here on.
    EXPECT_EQ(BridgeCaller::AppToken(), kMachineToken);
    // EXPECT lets the loop go on after a missing tile, so one run names all that are absent.
    for (const char* tile :
         {"Services", "Processes", "EventLogs", "IIS", "Active Directory", "HyperVisor", "ESX"})
        EXPECT_NE(AccessibleTree::findSaying(window.get(), QString::fromLatin1(tile), QAccessible::ListItem),
                  nullptr)
            << tile;
    screenshot(QStringLiteral("menu"));

    open(QStringLiteral("Services"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Services"))) << topTitle().toStdString();
    QAccessibleInterface* row = nullptr;
    // The row is assigned inside the condition, so once the wait succeeds it points to the very
    // item found and can be pressed below.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return (row = AccessibleTree::findSaying(window.get(), QStringLiteral("W32Time"),
                                                     QAccessible::ListItem)) != nullptr;
        },
        kWait))
        << AccessibleTree::names(window.get(), QAccessible::ListItem).join(" | ").toStdString();
    // Loading the services must be the latest request at this point, and its parameters are the
    // token and nothing else.
    EXPECT_EQ(bridge.lastRequest().body.value("Parameters").toArray(), QJsonArray{kMachineToken});

    // The row has to be selected before Stop: the name W32Time sent to the bridge comes from this
    // selection.
    ASSERT_TRUE(AccessibleTree::press(row));
    QAccessibleInterface* stop =
        AccessibleTree::find(window.get(), QStringLiteral("Stop"), QAccessible::Button);
    ASSERT_NE(stop, nullptr)
        << AccessibleTree::names(window.get(), QAccessible::Button).join(", ").toStdString();
    // The bars stay disabled while a call is out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stop->state().disabled; }, kWait));
    screenshot(QStringLiteral("services"));
    ASSERT_TRUE(AccessibleTree::press(stop));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
    EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("Stop the Service?"));
    // Taken before the alert is answered. Read afterwards, it could already include the reload,
    // and the wait for a higher count would then run out.
    const int loadsBefore = requestsOf(QStringLiteral("GetServices"));
    // The first number picks the alert and the second the reply; 1 is the choice that confirms the
    // stop.
    ASSERT_TRUE(alerts.answer(0, 1));

    ASSERT_TRUE(
        QTest::qWaitFor([&] { return requestsOf(QStringLiteral("GetServices")) > loadsBefore; }, kWait));
    // Stays empty if no stop was sent, so the comparison then fails. With several such requests
    // the last one would be compared: token, service name, action.
    QJsonArray change;
    for (const FakeBridge::Request& request : bridge.requests())
        if (request.body.value("Method").toString() == QStringLiteral("ChangeServiceStatus"))
            change = request.body.value("Parameters").toArray();
    EXPECT_EQ(change, (QJsonArray{kMachineToken, "W32Time", "Stop"}));
    // Guards the index below. There is no wait for this alert, so it must already be up when the
    // reload has been seen.
    ASSERT_GE(alerts.count(), 2);
    EXPECT_EQ(alerts.shown()[1].message, QStringLiteral("Operation Completed Successfully."));
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, WindowsRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
