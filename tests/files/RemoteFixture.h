#pragma once

#include "FilesFixture.h"
#include "core/bridge/BridgeCaller.h"
#include "core/bridge/BridgePassword.h"
#include "core/store/Bridge.h"
#include "files/RemoteFileBrowserDataController.h"
#include "support/FakeBridge.h"

#include <QJsonArray>
#include <QJsonDocument>

// The files fixture with a bridge on loopback answering from the shared fixtures, logged on to as a
// person does before a module opens the remote dialog.
class RemoteFixture : public FilesIdiomFixture {
protected:
    static inline const QString kSessionToken = QStringLiteral("5f2b8c1e9a7d4e3fb6c0a1d2e3f4a5b6");

    void SetUp() override {
        FilesIdiomFixture::SetUp();
        BridgeCaller::resetForTesting();
        ASSERT_TRUE(bridge.start());
        QString error;
        ASSERT_TRUE(bridge.loadFixtures(QStringLiteral(PELLORIN_TEST_FIXTURES), &error))
            << error.toStdString();
        Bridge saved;
        saved.setServer(QStringLiteral("127.0.0.1"));
        saved.setPort(bridge.port());
        saved.setTimeout(10);
        saved.setUserid(QStringLiteral("admin"));
        saved.setPassword(BridgePassword::protect(QStringLiteral("s3cret")));
        BridgeCaller::setBridgeUrl(saved);
        bool loggedOn = false;
        QObject caller;
        BridgeCaller::GetToken(saved, &caller, [&loggedOn](const BridgeResponsePtr&) { loggedOn = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return loggedOn; }, 10000));
        ASSERT_EQ(BridgeCaller::Token(), kSessionToken);
        bridge.clearRequests();
    }

    void TearDown() override {
        FilesIdiomFixture::TearDown();
        BridgeCaller::resetForTesting();
    }

    // The bodies of the calls of one method, in order.
    QList<QJsonObject> bodiesOf(const QString& method) const {
        QList<QJsonObject> bodies;
        for (const FakeBridge::Request& request : bridge.requests())
            if (request.body.value(QStringLiteral("Method")).toString() == method)
                bodies.append(request.body);
        return bodies;
    }
    // A JSON text in one canonical form, so whole bodies compare as text and a difference reads plainly.
    static std::string canonical(const QJsonObject& body) {
        return QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString();
    }
    static std::string canonical(const char* json) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
        return QJsonDocument(document.object()).toJson(QJsonDocument::Compact).toStdString();
    }
    // Waits for the n-th call of the method and gives its body.
    QJsonObject waitForCall(const QString& method, qsizetype n = 1) {
        (void)QTest::qWaitFor([&] { return bodiesOf(method).size() >= n; }, 5000);
        const QList<QJsonObject> bodies = bodiesOf(method);
        return bodies.size() >= n ? bodies.at(n - 1) : QJsonObject();
    }

    // Waits until the level shows that many rows and its call has ended, so its bars take taps again.
    static bool waitForListing(MainCollectionViewController* level, qint64 rows) {
        return waitForRows(level, rows) && QTest::qWaitFor([&] { return level->hudCount == 0; }, 5000);
    }

    // The level on top once it differs from the one given.
    FileBrowserViewController* nextLevel(OpenerScreen* opener, FileBrowserViewController* from) {
        FileBrowserViewController* next = nullptr;
        (void)QTest::qWaitFor([&] { return (next = shownLevel(opener)) && next != from; }, 5000);
        return next;
    }

    FakeBridge bridge;
};
