#include "HttpClientCall.h"

#include "support/SlowReadingBridge.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkReply>
#include <gtest/gtest.h>

// A large request to a bridge that takes it in slowly: once the network layer has handed all of it to the
// system, the rest drains from the send buffer for a long while, and that is a transfer still moving. So it
// is however the bridge is named: by an address of either family, or by a name the system resolves.
namespace {

// A Save with a text of size bytes.
QByteArray saveOfSize(qsizetype size) {
    QByteArray text = R"({"Type":"Tarnwick.Bridge.Tfs.WorkItems","Method":"UpdateWorkItem","Parameters":[")";
    text += QByteArray(qMax<qsizetype>(0, size - text.size() - 3), 'x');
    return text + R"("]})";
}

std::string describeError(const HttpReply& reply) {
    return reply.error ? reply.error->description.toStdString() : std::string("no error");
}

// Short, so the drain lasts many time-outs; long enough that a busy machine still looks at the buffer
// within it.
constexpr double kDrainTimeout = 1.0;
// Enough to fill much of the system's send buffer, which at half a megabyte a second takes seconds to
// drain.
constexpr qsizetype kSaveBytes = 2 * 1024 * 1024;
constexpr qint64 kTakenBytesPerSecond = 512 * 1024;

// How the saved bridge names the server, and which loopback the server listens on.
struct Naming {
    const char* name;
    QString host;
    bool ipv6;
};

void PrintTo(const Naming& naming, std::ostream* out) {
    *out << naming.name;
}

class HttpClientSlowReaderTest : public ::testing::TestWithParam<Naming> {
protected:
    QUrl urlOf(const SlowReadingBridge& bridge) const { return bridge.url(GetParam().host); }
};

TEST_P(HttpClientSlowReaderTest, aLargeRequestDrainingToASlowServerIsNotCutAndGetsItsWholeAnswer) {
    SlowReadingBridge bridge(kTakenBytesPerSecond, -1, R"({"Success":true,"Rows":["saved"]})");
    ASSERT_TRUE(bridge.start(GetParam().ipv6));

    auto call = std::make_shared<HttpClientCall>();
    HttpClient::postJson(urlOf(bridge), saveOfSize(kSaveBytes), TransferLimits(kDrainTimeout), true,
                         call->onPool(), call->done());
    ASSERT_TRUE(call->waitForDone(60000));

    ASSERT_FALSE(call->reply.error.has_value()) << describeError(call->reply);
    EXPECT_EQ(bridge.bodyBytesRead(), kSaveBytes);
    EXPECT_EQ(call->poolDocument.object()["Rows"].toArray().first().toString(), "saved");
    EXPECT_EQ(call->doneCalls, 1);
}

TEST_P(HttpClientSlowReaderTest, aServerThatStopsTakingTheRequestEndsTheCallAfterTheTimeOut) {
    // It takes the first half at the same pace, then nothing more.
    SlowReadingBridge bridge(kTakenBytesPerSecond, kSaveBytes / 2, {});
    ASSERT_TRUE(bridge.start(GetParam().ipv6));
    // The idle limit alone: the last few bytes the system lets through as the server stops may otherwise
    // end the call on the minimum rate first, which is as true.
    TransferLimits idleOnly(kDrainTimeout);
    idleOnly.minimumBytesPerSecond = 0;

    auto call = std::make_shared<HttpClientCall>();
    HttpClient::postJson(urlOf(bridge), saveOfSize(kSaveBytes), idleOnly, true, call->onPool(), call->done());
    ASSERT_TRUE(call->waitForDone(60000));

    ASSERT_TRUE(call->reply.error.has_value());
    EXPECT_EQ(call->reply.error->code, QNetworkReply::TimeoutError) << describeError(call->reply);
    EXPECT_EQ(call->reply.error->description, "The server did not answer within 1 second.");
    // Half of it reached the server.
    EXPECT_TRUE(call->reply.mayHaveRun);
    EXPECT_EQ(bridge.bodyBytesRead(), kSaveBytes / 2);
    EXPECT_EQ(call->doneCalls, 1);
    EXPECT_EQ(call->poolCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(
    EachNaming, HttpClientSlowReaderTest,
    ::testing::Values(Naming{"IPv4Address", QStringLiteral("127.0.0.1"), false},
                      Naming{"IPv6Address", QStringLiteral("[::1]"), true},
                      Naming{"MappedIPv4Address", QStringLiteral("[::ffff:127.0.0.1]"), false},
                      // Resolved by the system when the call is made; it may give either family first.
                      Naming{"LocalhostName", QStringLiteral("localhost"), false}),
    [](const ::testing::TestParamInfo<Naming>& info) { return std::string(info.param.name); });

} // namespace
