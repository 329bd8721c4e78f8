#pragma once

// A module's tests: build the binary with pellorin_module_tests (tests/modules/CMakeLists.txt), which
// brings the grid double and the screen-reader search this fixture and ModuleWindowFixture use.
#include "core/FakeBridgeSession.h"
#include "core/bridge/BridgeCaller.h"
#include "core/crypto/CryptoHelper.h"
#include "core/store/Server.h"
#include "core/store/StoreStack.h"
#include "framework/GridDouble.h"
#include "framework/data/TableDataController.h"
#include "framework/factory/ModuleScreenFactories.h"
#include "platform/RecordingAlertPresenter.h"
#include "platform/UserDefaults.h"
#include "support/FakeBridge.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// The buttons a screen definition shows, in number order.
inline std::vector<quint32> buttonsOf(const ScreenData& screen) {
    std::vector<quint32> buttons;
    for (quint32 bit = 0; bit < 45; ++bit)
        if (screen.buttonBits.getBit(bit))
            buttons.push_back(bit);
    return buttons;
}

// The titles of a menu's tiles in order, built under a link to the menu, which routes them to the menu's
// module.
inline QStringList tileTitles(const ScreenDataPtr& menu) {
    auto link = std::make_shared<Parent>();
    link->screen = menu;
    QStringList titles;
    for (const QVariant& tile : TableDataController::buildContentMenu(menu->childScreens, link))
        titles.append(tile.value<GMGridDataPtr>()->Menu);
    return titles;
}

// A screen of an id its module does not hold keeps only the id, the opener's transition and the module's
// application.
inline void expectBareScreenDefinition(const BridgeScreenData& screen, const QString& id,
                                       const QString& segue, const QString& application) {
    EXPECT_EQ(screen.id, id);
    EXPECT_EQ(screen.toSegue, segue);
    EXPECT_EQ(screen.application, application);
    EXPECT_TRUE(screen.title.isEmpty());
    EXPECT_TRUE(screen.dataController.isEmpty());
    EXPECT_TRUE(screen.brigeType.isEmpty());
    EXPECT_TRUE(buttonsOf(screen).empty());
}

// A module as composed at start-up (registerModule), a store of the test's own, a fake bridge on loopback
// with a bridge session and a connection token, and the alerts recorded.
class ModuleFixture : public ::testing::Test {
protected:
    static inline const QString kSession = QStringLiteral("SESSION-TOKEN-0123456789");
    static inline const QString kConnection = QStringLiteral("CONNECTION-TOKEN-987654321");
    static constexpr int kWait = 5000;

    // The module's register<Name>Module().
    virtual void registerModule() = 0;

    void SetUp() override {
        UserDefaults::standard().resetForTesting();
        ASSERT_TRUE(storeFolder.isValid());
        StoreStack::shared().resetForTesting(storeFolder.path());
        BridgeCaller::resetForTesting();
        ASSERT_TRUE(startFakeBridgeSession(bridge, kSession, kConnection));
        registerModule();
    }

    void TearDown() override {
        ModuleScreenFactories::resetForTesting();
        BridgeCaller::resetForTesting();
        StoreStack::shared().resetForTesting();
        UserDefaults::standard().resetForTesting();
    }

    // A connection saved in the store: its type and name, a password stored as the forms store it, and
    // further fields by key.
    static ServerPtr saveConnection(qint64 type, const QString& name, const QVariantMap& fields = {},
                                    const QString& password = QStringLiteral("pw")) {
        ServerPtr record = Server::Add();
        record->setType(type);
        record->setName(name);
        record->setPassword(CryptoHelper::encrypt(password));
        for (auto field = fields.cbegin(); field != fields.cend(); ++field)
            record->setProperty(field.key().toLatin1().constData(), field.value());
        EXPECT_TRUE(record->Save());
        return record;
    }

    // ---- the bridge ----
    // Waits for the n-th request to reach the bridge.
    bool waitForRequests(qsizetype n) {
        return QTest::qWaitFor([&] { return bridge.requests().size() >= n; }, kWait);
    }

    // Shows the screen on the grid under the link and loads it with the controller; the list call's body
    // once the rows came, empty when the call or the rows did not come.
    QJsonObject loadOnGrid(GridDouble& grid, BaseDataController& controller, const ScreenDataPtr& screen,
                           const ParentPtr& link) {
        grid.screenDefinition = screen;
        grid.link = link;
        grid.attach(&controller);
        const qsizetype before = bridge.requests().size();
        controller.loadData(link);
        if (!waitForRequests(before + 1))
            return {};
        if (!QTest::qWaitFor([&] { return grid.afterLoadCount > 0; }, kWait))
            return {};
        return bridge.requests().at(before).body;
    }

    static QJsonObject single(bool success, const QJsonArray& rows = {}, const QString& message = {}) {
        return QJsonObject{{"Success", success}, {"Message", message}, {"Rows", rows}};
    }

    // A table reply: the columns by name, all shown, then the rows as texts in column order.
    static QJsonObject tableReply(const QStringList& columns, const QList<QStringList>& rows) {
        return FakeBridge::textTableReply(columns, rows);
    }

    // The recorded bodies of that method, in the order sent.
    QList<QJsonObject> bodiesOf(const QString& method) const {
        QList<QJsonObject> bodies;
        for (const FakeBridge::Request& request : bridge.requests())
            if (request.body.value("Method").toString() == method)
                bodies.append(request.body);
        return bodies;
    }

    // How many requests of that method the bridge has had.
    int requestsOf(const QString& method) const { return int(bodiesOf(method).size()); }

    // The parameters of the last request of that method.
    QJsonArray lastParametersOf(const QString& method) const {
        const QList<QJsonObject> bodies = bodiesOf(method);
        return bodies.isEmpty() ? QJsonArray() : bodies.last().value("Parameters").toArray();
    }

    QTemporaryDir storeFolder;
    FakeBridge bridge;
    RecordingAlertPresenter alerts;
};
