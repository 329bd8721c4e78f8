#pragma once

#include "platform/Dispatch.h"
#include "platform/net/HttpClient.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

// What one HttpClient call did, as seen from both threads it touches.
struct HttpClientCall : std::enable_shared_from_this<HttpClientCall> {
    std::atomic<int> poolCalls = 0;
    std::atomic<bool> poolRanOnMain = false;
    QJsonDocument poolDocument;
    int doneCalls = 0;
    bool doneRanOnMain = false;
    int poolCallsBeforeDone = 0;
    HttpReply reply;

    std::function<void(const QJsonDocument&)> onPool() {
        return [this, self = shared_from_this()](const QJsonDocument& document) {
            poolRanOnMain = Dispatch::isMainThread();
            poolDocument = document;
            ++poolCalls;
        };
    }
    std::function<void(const HttpReply&)> done() {
        return [this, self = shared_from_this()](const HttpReply& result) {
            doneRanOnMain = Dispatch::isMainThread();
            poolCallsBeforeDone = poolCalls;
            reply = result;
            ++doneCalls;
        };
    }

    // Waits for done, then lets every queued hand-off run so that a second done would be seen.
    bool waitForDone(int timeoutMs = 30000) {
        if (!QTest::qWaitFor([this] { return doneCalls > 0; }, timeoutMs))
            return false;
        if (!Dispatch::backgroundPool()->waitForDone(timeoutMs))
            return false;
        auto drained = std::make_shared<bool>(false);
        Dispatch::dispatchMain([drained] { *drained = true; });
        if (!QTest::qWaitFor([drained] { return *drained; }, timeoutMs))
            return false;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    }
};

// Posts and waits. The callbacks keep the call object alive, so a late answer after a failed wait is
// harmless.
inline std::shared_ptr<HttpClientCall> postAndWait(const QUrl& url, const QByteArray& body,
                                                   double timeoutSeconds = 20, bool validateTls = true) {
    auto call = std::make_shared<HttpClientCall>();
    HttpClient::postJson(url, body, timeoutSeconds, validateTls, call->onPool(), call->done());
    EXPECT_TRUE(call->waitForDone()) << "no answer from " << url.toString().toStdString();
    return call;
}

inline std::shared_ptr<HttpClientCall> getAndWait(const QUrl& url) {
    auto call = std::make_shared<HttpClientCall>();
    HttpClient::getJson(url, call->done());
    EXPECT_TRUE(call->waitForDone()) << "no answer from " << url.toString().toStdString();
    return call;
}
