// The Windows road in the real application against a bridge on loopback: bridge log-on, a saved
// machine's log-on, its management menu, the services list and a confirmed stop that reloads the list.
#include "AccessibleTree.h"
#include "AppComposition.h"
#include "core/app/PellorinAppDelegate.h"
#include "core/bridge/BridgeCaller.h"
#include "core/crypto/CryptoHelper.h"
#include "core/store/Bridge.h"
#include "core/store/Server.h"
#include "core/store/StoreStack.h"
#include "platform/ApplicationMain.h"
#include "platform/MainWindow.h"
#include "platform/NavigationController.h"
#include "platform/RecordingAlertPresenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Storyboard.h"
#include "support/FakeBridge.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kAuthType = QStringLiteral("Brenlow.Service.Authentication, Brenlow.Service");
const QString kLogonType = QStringLiteral("Quorral.Bridge.Windows.Token, Quorral.Bridge.Windows");
const QString kServices = QStringLiteral("Quorral.Bridge.Windows.Services, Quorral.Bridge.Windows");
const QString kSessionToken = QStringLiteral("5f2b8c1e9a7d4e3fb6c0a1d2e3f4a5b6");
const QString kMachineToken = QStringLiteral("machine-token-42");
constexpr int kWait = 10000;

QJsonObject servicesReply() {
    const QJsonArray columns{
        QJsonObject{{"Name", "Name"}, {"Header", "Name"}, {"Order", 1}, {"Hide", "N"}, {"Length", 30}},
        QJsonObject{{"Name", "Status"}, {"Header", "Status"}, {"Order", 2}, {"Hide", "N"}, {"Length", 10}}};
    QJsonArray rows;
    const QList<std::pair<const char*, const char*>> services{
        {"Spooler", "Running"}, {"W32Time", "Running"}, {"wuauserv", "Stopped"}};
    for (int i = 0; i < services.size(); ++i)
        rows.append(
            QJsonObject{{"Order", i},
                        {"Columns", QJsonArray{QJsonObject{{"Column", 1}, {"Value", services[i].first}},
                                               QJsonObject{{"Column", 2}, {"Value", services[i].second}}}}});
    const QJsonObject table{
        {"Name", "Services"}, {"CurrentPage", 1}, {"TotalPages", 1}, {"Columns", columns}, {"Rows", rows}};
    return QJsonObject{{"Success", true}, {"Message", ""}, {"Tables", QJsonArray{table}}};
}

class WindowsRoadTest : public ::testing::TestWithParam<QSize> {
protected:
    void SetUp() override {
        UserDefaults::standard().resetForTesting();
        ASSERT_TRUE(storeFolder.isValid());
        StoreStack::shared().resetForTesting(storeFolder.path());
        BridgeCaller::resetForTesting();
        Storyboard::main().resetForTesting();

        ASSERT_TRUE(bridge.start());
        QString error;
        ASSERT_TRUE(bridge.loadFixtures(QStringLiteral(PELLORIN_TEST_FIXTURES), &error))
            << error.toStdString();
        bridge.addReply(kAuthType, QStringLiteral("GetToken"),
                        QJsonObject{{"Success", true}, {"Message", ""}, {"Rows", QJsonArray{kSessionToken}}});
        bridge.addReply(kLogonType, QStringLiteral("GetToken"),
                        QJsonObject{{"Success", true}, {"Message", ""}, {"Rows", QJsonArray{kMachineToken}}});
        bridge.addReply(kServices, QStringLiteral("GetServices"), servicesReply());
        bridge.addReply(kServices, QStringLiteral("ChangeServiceStatus"),
                        QJsonObject{{"Success", true}, {"Message", ""}, {"Rows", QJsonArray{"done"}}});

        BridgePtr saved = Bridge::Add();
        saved->setServer(QStringLiteral("127.0.0.1"));
        saved->setPort(bridge.port());
        saved->setTimeout(10);
        saved->setSsl(false);
        saved->setUserid(QStringLiteral("admin"));
        saved->setPassword(
            QString::fromLatin1(QCryptographicHash::hash("s3cret", QCryptographicHash::Md5).toHex()));
        ASSERT_TRUE(saved->Save());
        ServerPtr machine = Server::Add();
        machine->setType(6);
        machine->setName(QStringLiteral("FileServer"));
        machine->setServer(QStringLiteral("fs01"));
        machine->setUser(QStringLiteral("administrator"));
        machine->setPassword(CryptoHelper::encrypt(QStringLiteral("Pa55word")));
        machine->setDomain(QStringLiteral("CORP"));
        ASSERT_TRUE(machine->Save());

        delegateBase = composeApplication();
        auto* delegate = qobject_cast<PellorinAppDelegate*>(delegateBase.get());
        ASSERT_NE(delegate, nullptr);
        delegate->setLaunchPause(0);
        delegate->setVideoFetchForTesting([](const QString&, std::function<void(const QVariant&)>) {});
        window = std::make_unique<MainWindow>();
        window->resize(GetParam());
        ASSERT_TRUE(launchApplication(*delegateBase, *window));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void TearDown() override {
        window.reset();
        delegateBase.reset();
        Storyboard::main().resetForTesting();
        BridgeCaller::resetForTesting();
        StoreStack::shared().resetForTesting();
        UserDefaults::standard().resetForTesting();
    }

    QString topTitle() const {
        ViewController* top = window->navigationController()->topViewController();
        return top ? top->title() : QString();
    }

    bool waitForTitle(const QString& title) {
        return QTest::qWaitFor([&] { return topTitle() == title; }, kWait);
    }

    // Opens the tile or row that says the text with its Open button.
    void open(const QString& text) {
        QAccessibleInterface* item = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                return (item = AccessibleTree::findSaying(window.get(), text, QAccessible::ListItem)) !=
                       nullptr;
            },
            kWait);
        ASSERT_NE(item, nullptr)
            << AccessibleTree::names(window.get(), QAccessible::ListItem).join(" | ").toStdString();
        QAccessibleInterface* button =
            AccessibleTree::find(item, QStringLiteral("Open"), QAccessible::Button);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(AccessibleTree::press(button));
    }

    int count(const QString& method) const {
        int n = 0;
        for (const FakeBridge::Request& request : bridge.requests())
            n += request.body.value("Method").toString() == method ? 1 : 0;
        return n;
    }

    void screenshot(const QString& what) {
        const QString idiom = GetParam().width() >= 768 ? QStringLiteral("tablet") : QStringLiteral("phone");
        const QString path = QDir(QStringLiteral(QT_TESTCASE_BUILDDIR))
                                 .filePath(QStringLiteral("windows-%1-%2.png").arg(what, idiom));
        EXPECT_TRUE(window->grab().toImage().save(path)) << path.toStdString();
    }

    QTemporaryDir storeFolder;
    FakeBridge bridge;
    RecordingAlertPresenter alerts;
    std::unique_ptr<ApplicationDelegateBase> delegateBase;
    std::unique_ptr<MainWindow> window;
};

TEST_P(WindowsRoadTest, logsOnToAMachineOpensServicesAndStopsOneAfterConfirming) {
    ASSERT_TRUE(waitForTitle(QStringLiteral("Bridges"))) << topTitle().toStdString();
    open(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Windows"))) << topTitle().toStdString();

    open(QStringLiteral("FileServer"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("FileServer"))) << topTitle().toStdString();
    EXPECT_EQ(BridgeCaller::AppToken(), kMachineToken);
    for (const char* tile :
         {"Services", "Processes", "EventLogs", "IIS", "Active Directory", "HyperVisor", "ESX"})
        EXPECT_NE(AccessibleTree::findSaying(window.get(), QString::fromLatin1(tile), QAccessible::ListItem),
                  nullptr)
            << tile;
    screenshot(QStringLiteral("menu"));

    open(QStringLiteral("Services"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Services"))) << topTitle().toStdString();
    QAccessibleInterface* row = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return (row = AccessibleTree::findSaying(window.get(), QStringLiteral("W32Time"),
                                                     QAccessible::ListItem)) != nullptr;
        },
        kWait))
        << AccessibleTree::names(window.get(), QAccessible::ListItem).join(" | ").toStdString();
    EXPECT_EQ(bridge.lastRequest().body.value("Parameters").toArray(), QJsonArray{kMachineToken});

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
    const int loadsBefore = count(QStringLiteral("GetServices"));
    ASSERT_TRUE(alerts.answer(0, 1));

    ASSERT_TRUE(QTest::qWaitFor([&] { return count(QStringLiteral("GetServices")) > loadsBefore; }, kWait));
    QJsonArray change;
    for (const FakeBridge::Request& request : bridge.requests())
        if (request.body.value("Method").toString() == QStringLiteral("ChangeServiceStatus"))
            change = request.body.value("Parameters").toArray();
    EXPECT_EQ(change, (QJsonArray{kMachineToken, "W32Time", "Stop"}));
    ASSERT_GE(alerts.count(), 2);
    EXPECT_EQ(alerts.shown()[1].message, QStringLiteral("Operation Completed Successfully."));
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, WindowsRoadTest, ::testing::Values(QSize(1024, 768), QSize(390, 700)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return info.param.width() >= 768 ? std::string("Tablet") : std::string("Phone");
                         });

} // namespace
