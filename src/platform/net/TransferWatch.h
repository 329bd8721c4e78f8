#pragma once

#include "platform/net/HttpClient.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>

class QNetworkReply;
class SendQueueProbe;

// Ends a network reply that overstays its limits: nothing moving either way for the time-out, or, once
// the time-out has passed, bytes moving slower than the minimum rate over a whole window while the request
// goes out or the reply comes in; or a reply that grows past the largest size. A transfer that keeps
// moving is never cut for its total time. A request the network layer has handed over all of may still
// be draining from the system's send buffer to a slow server: while that buffer shrinks, it is moving.
// Lives as a child of the reply.
class TransferWatch : public QObject {
public:
    enum class Limit { Idle, Pace, Size };
    // expire runs at most once, with the limit passed; it is expected to abort the reply. probe (may be
    // null; the watch takes it) looks at the call's send buffer; it must be made before the call connects.
    TransferWatch(QNetworkReply* reply, const TransferLimits& limits, SendQueueProbe* probe,
                  std::function<void(Limit)> expire);

    void stop();

    // Some of the answer came, if only its head.
    bool answerStarted() const { return headReceived_ || receivedBytes_ > 0; }
    // Some of the request has gone out.
    bool requestStarted() const { return sentBytes_ > 0; }
    // The whole request has gone out.
    bool requestSent() const { return requestSent_; }

private:
    void moved();
    void sent(qint64 bytesSent, qint64 bytesTotal);
    void received(qint64 totalBytes);
    void idleElapsed();
    void checkPace();
    void expire(Limit limit);
    void watchDrain();
    void sampleDrain();
    void stopDrain();

    TransferLimits limits_;
    std::function<void(Limit)> expire_;
    QElapsedTimer clock_;
    QTimer idle_;
    QTimer pace_;
    QTimer drain_;
    SendQueueProbe* probe_ = nullptr;
    qint64 sentBytes_ = 0;
    qint64 receivedBytes_ = 0;
    qint64 drainedBytes_ = 0; // left the send buffer after the whole request was handed over
    qint64 queuedBytes_ = 0;  // in the send buffer at the last look
    qint64 lastProbeMs_ = 0;
    qint64 lastMovedMs_ = 0;
    bool requestSent_ = false;
    bool headReceived_ = false;
    // When the request started going out (while it still is), and when the reply's first byte came; -1:
    // not (or no longer). The server's thinking between the two is the idle time-out's to judge.
    qint64 sendingSinceMs_ = -1;
    qint64 firstByteMs_ = -1;
    struct Sample {
        qint64 ms;
        qint64 bytes; // sent, drained and received
    };
    std::deque<Sample> samples_;
    bool expired_ = false;
};
