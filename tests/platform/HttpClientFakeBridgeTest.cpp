/*
 * Drives FakeBridge through the real HttpClient: a test builds a call body, posts it and waits,
 * then checks the JSON that came back or what the bridge recorded. Replies come from fixture
 * files, from replies added in code or from handlers, looked up by type and method. The fixture
 * tests at the end need no server, as they only load files.
 */
#include "HttpClientCall.h"
#include "support/FakeBridge.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The fake bridge as later bridge-client tests will drive it, over real loopback HTTP.
namespace {

// QJsonObject keeps its keys sorted, so equal arguments give equal bytes: call("B", "Two") is
// {"Method":"Two","Parameters":[],"Type":"B"}. The check of rawBody relies on this.
QByteArray call(const QString& type, const QString& method, const QJsonArray& parameters = {}) {
    return QJsonDocument(QJsonObject{{"Type", type}, {"Method", method}, {"Parameters", parameters}})
        .toJson(QJsonDocument::Compact);
}

// GoogleTest builds a new fixture object for each test, so replies, handlers and recorded requests
// do not carry over from one test to the next.
class HttpClientFakeBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bridge.start()); }

    QJsonObject post(const QString& path, const QByteArray& body) {
        const auto result = postAndWait(bridge.url(path), body);
        // A bridge's refusal, with Success false, is still a good HTTP reply and passes here; only
        // a failed transfer or an unreadable answer sets error. It is an EXPECT because ASSERT
        // cannot be used in a function that returns a value.
        EXPECT_FALSE(result->reply.error.has_value());
        return result->reply.document.object();
    }

    FakeBridge bridge;
};

TEST_F(HttpClientFakeBridgeTest, answersFromTheFixtureFolderByTypeMethodAndEndpoint) {
    QString error;
    ASSERT_TRUE(bridge.loadFixtures(PELLORIN_TEST_FIXTURES, &error)) << error.toStdString();

    const QJsonObject version = post("/api/Bridge", call("Tarnwick.Bridge.License", "VersionCheck"));
    EXPECT_TRUE(version.value("Success").toBool());
    EXPECT_EQ(version.value("Rows").toArray(), QJsonArray{"1.6.0"});

    const QJsonObject columns =
        post("/api/BridgeMatrix", call("Quorral.Bridge.Sql.Table, Quorral.Bridge.Sql", "GetColumns"));
    // Stops the test before the first table is looked into when there is none.
    ASSERT_EQ(columns.value("Tables").toArray().size(), 1);
    EXPECT_EQ(columns.value("Tables")[0]["Rows"].toArray().size(), 2);

    // That fixture names the table endpoint, so the single-call endpoint does not know it.
    const QJsonObject wrongEndpoint =
        post("/api/Bridge", call("Quorral.Bridge.Sql.Table, Quorral.Bridge.Sql", "GetColumns"));
    EXPECT_FALSE(wrongEndpoint.value("Success").toBool());
}

TEST_F(HttpClientFakeBridgeTest, unknownCallGetsTheDefaultRefusal) {
    const QJsonObject reply = post("/api/BridgeMatrix", call("Some.Type", "Nothing"));
    // The message joins type and method with a dot, so a test that lacks a fixture can see which
    // call it missed.
    EXPECT_EQ(reply, (QJsonObject{{"Success", false}, {"Message", "No fixture for Some.Type.Nothing"}}));
}

TEST_F(HttpClientFakeBridgeTest, handlerComputesTheReplyFromThePostedBodyAndWinsOverFixtures) {
    // Registered under the same type and method as the handler below, so that the two compete for
    // the call.
    bridge.addReply("Brenlow.Service.Authentication, Brenlow.Service", "GetToken",
                    QJsonObject{{"Success", true}, {"Rows", QJsonArray{"fixed"}}});
    bridge.setHandler("Brenlow.Service.Authentication, Brenlow.Service", "GetToken",
                      [](const QJsonObject& body) {
                          const QJsonArray parameters = body.value("Parameters").toArray();
                          const bool known = parameters.at(0).toString() == "admin";
                          return QJsonObject{{"Success", known},
                                             {"Rows", known ? QJsonArray{"token-for-admin"} : QJsonArray{}}};
                      });

    const QString type = "Brenlow.Service.Authentication, Brenlow.Service";
    EXPECT_EQ(post("/api/Bridge", call(type, "GetToken", {"admin", "md5"})).value("Rows").toArray(),
              QJsonArray{"token-for-admin"});
    EXPECT_FALSE(post("/api/Bridge", call(type, "GetToken", {"guest", "md5"})).value("Success").toBool());

    // A null handler removes the one set before, and the fixed reply answers again.
    bridge.setHandler(type, "GetToken", nullptr);
    EXPECT_EQ(post("/api/Bridge", call(type, "GetToken")).value("Rows").toArray(), QJsonArray{"fixed"});
}

TEST_F(HttpClientFakeBridgeTest, recordsEveryRequestAndSignalsIt) {
    // The spy has to exist before the first post, since it records only signals sent after it
    // connects.
    QSignalSpy spy(&bridge, &FakeBridge::requestReceived);
    post("/api/Bridge", call("A", "One", {"token", 1}));
    post("/api/BridgeMatrix", call("B", "Two"));

    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toString(), "/api/BridgeMatrix");
    EXPECT_EQ(spy.at(1).at(1).toJsonObject().value("Method").toString(), "Two");
    const QList<FakeBridge::Request> requests = bridge.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.first().path, "/api/Bridge");
    EXPECT_EQ(requests.first().body.value("Parameters").toArray(), (QJsonArray{"token", 1}));
    // Compares the bytes as sent, not the parsed JSON.
    EXPECT_EQ(bridge.lastRequest().rawBody, call("B", "Two"));

    bridge.clearRequests();
    EXPECT_TRUE(bridge.requests().isEmpty());
}

TEST(FakeBridgeFixturesTest, rejectsFixtureFilesItCannotUse) {
    // In turn: text that does not parse, an entry without a Reply, and a good entry followed by a
    // number, which shows that one bad entry fails the load.
    const std::pair<const char*, const char*> cases[] = {
        {"not json", "broken.json"},
        {R"({"Type":"T","Method":"M"})", "broken.json"},
        {R"([{"Type":"T","Method":"M","Reply":{}}, 7])", "broken.json"},
    };
    for (const auto& [content, name] : cases) {
        SCOPED_TRACE(content);
        // A new folder each time, so a failure can come only from this case's file.
        QTemporaryDir dir;
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing writes out the buffered content; before that the loader could find the file
        // empty.
        file.close();
        FakeBridge bridge;
        QString error;
        EXPECT_FALSE(bridge.loadFixtures(dir.path(), &error));
        EXPECT_TRUE(error.contains(name)) << error.toStdString();
    }
    FakeBridge bridge;
    // A missing folder is a failure, not an empty set of fixtures, and the error argument may be
    // left out.
    EXPECT_FALSE(bridge.loadFixtures("/no/such/fixture/folder"));
}

} // namespace
