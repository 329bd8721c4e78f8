#pragma once

#include "GridDouble.h"
#include "core/FakeBridgeSession.h"
#include "core/bridge/BridgeCaller.h"
#include "core/store/StoreStack.h"
#include "framework/factory/ModuleScreenFactories.h"
#include "modules/windows/WindowsModule.h"
#include "platform/RecordingAlertPresenter.h"
#include "platform/UserDefaults.h"
#include "support/FakeBridge.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// The server-side type of a Windows kind, as the bridge names it.
inline QString type(const char* kind) {
    return QStringLiteral("Quorral.Bridge.Windows.%1, Quorral.Bridge.Windows").arg(QString::fromLatin1(kind));
}

// The Windows module as composed at start-up, a store of the test's own, a fake bridge on loopback with
// a bridge session and a machine's connection token, and the alerts recorded.
class WindowsFixture : public ::testing::Test {
protected:
    static inline const QString kSession = QStringLiteral("SESSION-TOKEN-0123456789");
    static inline const QString kConnection = QStringLiteral("CONNECTION-TOKEN-987654321");

    void SetUp() override {
        UserDefaults::standard().resetForTesting();
        ASSERT_TRUE(storeFolder.isValid());
        StoreStack::shared().resetForTesting(storeFolder.path());
        BridgeCaller::resetForTesting();
        ASSERT_TRUE(startFakeBridgeSession(bridge, kSession, kConnection));
        registerWindowsModule();
    }

    void TearDown() override {
        ModuleScreenFactories::resetForTesting();
        BridgeCaller::resetForTesting();
        StoreStack::shared().resetForTesting();
        UserDefaults::standard().resetForTesting();
    }

    // Waits for the n-th request to reach the bridge.
    bool waitForRequests(qsizetype n) {
        return QTest::qWaitFor([&] { return bridge.requests().size() >= n; }, 5000);
    }

    static QJsonObject single(bool success, const QJsonArray& rows = {}, const QString& message = {}) {
        return QJsonObject{{"Success", success}, {"Message", message}, {"Rows", rows}};
    }

    // A table reply: the columns by name, all shown, then the rows as texts in column order.
    static QJsonObject tableReply(const QStringList& columns, const QList<QStringList>& rows) {
        return FakeBridge::textTableReply(columns, rows);
    }

    QTemporaryDir storeFolder;
    FakeBridge bridge;
    RecordingAlertPresenter alerts;
};
