/*
 * Sends JSON requests over HTTPS to a bridge that presents a self-signed certificate, and checks
 * when the client refuses it. The suite shares one certificate and key, while each test starts its
 * own bridge with them and scripts one VersionCheck answer. The checks look at both ends: what the
 * call reports, and which requests the bridge recorded.
 */
#include "HttpClientCall.h"
#include "support/FakeBridge.h"
#include "support/SelfSignedCertificate.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkReply>
#include <gtest/gtest.h>

namespace {

const QByteArray tlsVersionCheck =
    R"({"Type":"Tarnwick.Bridge.License","Method":"VersionCheck","Parameters":["2.0"]})";

// One self-signed certificate for the whole suite; making RSA keys is slow.
class HttpClientTlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const SelfSignedCertificate certificate = SelfSignedCertificate::make();
        ASSERT_TRUE(certificate.error.isEmpty()) << certificate.error.toStdString();
        certPem = certificate.certPem;
        keyPem = certificate.keyPem;
    }

    void SetUp() override {
        // If the suite's set-up stopped early, the certificate is still empty, and the test ends
        // here instead of starting TLS without one.
        ASSERT_FALSE(certPem.isEmpty());
        ASSERT_TRUE(bridge.startTls(certPem, keyPem));
        bridge.addReply("Tarnwick.Bridge.License", "VersionCheck",
                        QJsonObject{{"Success", true}, {"Rows", QJsonArray{"1.6.0"}}});
    }

    // A failed ASSERT leaves only this helper, so the calling test goes on to its own checks. The
    // has_value check must come before the lines that dereference the error.
    static void expectCertificateRefused(const HttpClientCall& call) {
        EXPECT_EQ(call.doneCalls, 1);
        ASSERT_TRUE(call.reply.error.has_value());
        EXPECT_EQ(call.reply.error->domain, "QNetworkReply");
        EXPECT_EQ(call.reply.error->code, QNetworkReply::SslHandshakeFailedError);
        EXPECT_TRUE(
            call.reply.error->description.startsWith("The certificate of the server 127.0.0.1 was not "
                                                     "accepted: "))
            << call.reply.error->description.toStdString();
        EXPECT_EQ(call.poolCalls, 0);
    }

    static inline QByteArray certPem;
    static inline QByteArray keyPem;
    FakeBridge bridge;
};

TEST_F(HttpClientTlsTest, servesHttps) {
    EXPECT_EQ(bridge.url().scheme(), "https");
}

TEST_F(HttpClientTlsTest, validatingCallRefusesASelfSignedCertificate) {
    const auto call = postAndWait(bridge.url(), tlsVersionCheck, 20, true);
    expectCertificateRefused(*call);
    EXPECT_TRUE(bridge.requests().isEmpty());
}

TEST_F(HttpClientTlsTest, trustingCallAcceptsASelfSignedCertificate) {
    const auto call = postAndWait(bridge.url(), tlsVersionCheck, 20, false);

    ASSERT_FALSE(call->reply.error.has_value()) << call->reply.error->description.toStdString();
    EXPECT_EQ(call->reply.document.object().value("Rows").toArray(), QJsonArray{"1.6.0"});
    EXPECT_EQ(call->poolCalls, 1);
    ASSERT_EQ(bridge.requests().size(), 1);
    EXPECT_EQ(bridge.lastRequest().rawBody, tlsVersionCheck);
}

TEST_F(HttpClientTlsTest, trustingCallDoesNotOpenTheWayForALaterValidatingCall) {
    const auto trusting = postAndWait(bridge.url(), tlsVersionCheck, 20, false);
    ASSERT_FALSE(trusting->reply.error.has_value());

    const auto validating = postAndWait(bridge.url(), tlsVersionCheck, 20, true);
    expectCertificateRefused(*validating);
    // The one request is the trusting call's; a count of 2 would mean the validating call got
    // through as well.
    EXPECT_EQ(bridge.requests().size(), 1);
}

TEST_F(HttpClientTlsTest, getJsonAlwaysValidatesCertificates) {
    // The document exists, so a failure can't come from a missing path. getAndWait is given no
    // choice about validating.
    bridge.addDocument("/videos.json", QJsonDocument(QJsonArray{}));
    const auto call = getAndWait(bridge.url("/videos.json"));
    expectCertificateRefused(*call);
}

} // namespace
