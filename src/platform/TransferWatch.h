#pragma once

#include "platform/HttpClient.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>

class QNetworkReply;

// Ends a network reply that overstays its limits: nothing moving for the time-out, still running at the
// bound, or, once the time-out has passed, receiving slower than the minimum rate over the last window;
// or one that grows past the largest reply. Lives as a child of the reply.
class TransferWatch : public QObject {
public:
    enum class Limit { Time, Size };
    // expire runs at most once, with the limit passed; it is expected to abort the reply.
    TransferWatch(QNetworkReply* reply, const TransferLimits& limits, std::function<void(Limit)> expire);

    void stop();

private:
    void moved();
    void received(qint64 totalBytes);
    void checkPace();
    void expire(Limit limit = Limit::Time);

    TransferLimits limits_;
    std::function<void(Limit)> expire_;
    QElapsedTimer clock_;
    QTimer idle_;
    QTimer bound_;
    QTimer pace_;
    qint64 receivedBytes_ = 0;
    qint64 firstByteMs_ = -1;
    struct Sample {
        qint64 ms;
        qint64 bytes;
    };
    std::deque<Sample> samples_;
    bool expired_ = false;
};
