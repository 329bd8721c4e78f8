/*
 * Follows a running reply through its signals and reports at most once that it passed a limit.
 * Progress reaches sent and received, which keep the byte counts and restart the idle timer
 * through moved, while a repeating timer has checkPace judge the rate over a sliding window. Every
 * limit ends in expire, which stops the timers and then calls back.
 */
#include "platform/TransferWatch.h"

#include <QNetworkReply>
#include <climits>
#include <cmath>

namespace {

// Rounds up and stays within 1 to INT_MAX: 0.0004 s becomes 1 ms, since a timer interval of 0
// would fire at once.
int milliseconds(double seconds) {
    const double ms = std::ceil(seconds * 1000.0);
    return ms >= INT_MAX ? INT_MAX : qMax(1, static_cast<int>(ms));
}

} // namespace

TransferWatch::TransferWatch(QNetworkReply* reply, const TransferLimits& limits,
                             std::function<void(Limit)> expire)
    : QObject(reply), limits_(limits), expire_(std::move(expire)) {
    clock_.start();

    idle_.setSingleShot(true);
    idle_.setInterval(milliseconds(limits_.timeoutSeconds));
    connect(&idle_, &QTimer::timeout, this, [this] { this->expire(Limit::Idle); });

    // A few samples per window are enough to average over it.
    pace_.setInterval(qMax(10, milliseconds(limits_.windowSeconds) / 4));
    connect(&pace_, &QTimer::timeout, this, &TransferWatch::checkPace);

    connect(reply, &QNetworkReply::uploadProgress, this, &TransferWatch::sent);
    connect(reply, &QNetworkReply::downloadProgress, this,
            [this](qint64 received, qint64) { this->received(received); });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        headReceived_ = true;
        moved();
    });
    // Progress signals may be spaced out; the bytes waiting to be read count the same.
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { received(reply->bytesAvailable()); });

    idle_.start();
    if (limits_.minimumBytesPerSecond > 0)
        pace_.start();
}

void TransferWatch::stop() {
    idle_.stop();
    pace_.stop();
}

// Progress that still arrives after expiry must not restart the timer that expire has stopped.
void TransferWatch::moved() {
    if (!expired_)
        idle_.start();
}

void TransferWatch::sent(qint64 bytesSent, qint64 bytesTotal) {
    // Only growth counts as movement; a repeated or smaller figure leaves the idle timer running
    // down.
    if (bytesSent > sentBytes_) {
        sentBytes_ = bytesSent;
        if (sendingSinceMs_ < 0 && !requestSent_)
            sendingSinceMs_ = clock_.elapsed();
        moved();
    }
    // Once the request is out, the wait for the server is no longer judged for pace: with
    // sendingSinceMs_ back at -1, checkPace returns early until the first byte arrives. An unknown
    // total of -1 does not count as finished.
    if (bytesTotal >= 0 && bytesSent >= bytesTotal && !requestSent_) {
        requestSent_ = true;
        sendingSinceMs_ = -1;
    }
}

// Fed by both downloadProgress and readyRead, whose figures may differ; the highest seen so far
// stands and lower ones are ignored.
void TransferWatch::received(qint64 totalBytes) {
    if (totalBytes <= receivedBytes_)
        return;
    receivedBytes_ = totalBytes;
    if (limits_.maxReplyBytes > 0 && totalBytes > limits_.maxReplyBytes) {
        expire(Limit::Size);
        return;
    }
    if (firstByteMs_ < 0)
        firstByteMs_ = clock_.elapsed();
    moved();
}

void TransferWatch::checkPace() {
    const qint64 now = clock_.elapsed();
    samples_.push_back({now, sentBytes_ + receivedBytes_});
    const qint64 windowMs = milliseconds(limits_.windowSeconds);
    // Leaves the newest sample that is at least a window old at the front. With a 10 s window at
    // 25 s and samples at 12, 14.5 and 17 s, the one at 12 s goes and the one at 14.5 s stays.
    while (samples_.size() > 1 && samples_[1].ms <= now - windowMs)
        samples_.pop_front();
    // Bytes are judged only while they are meant to be moving, and on a whole window of it.
    const qint64 movingSince = firstByteMs_ >= 0 ? firstByteMs_ : sendingSinceMs_;
    if (now < milliseconds(limits_.timeoutSeconds) || movingSince < 0 || now - movingSince < windowMs)
        return;
    const Sample& oldest = samples_.front();
    if (now - oldest.ms < windowMs)
        return;
    // Divides by the real span, not the nominal window: 21000 bytes between 14.5 s and 25 s give
    // 2000 bytes per second.
    const double rate = double(sentBytes_ + receivedBytes_ - oldest.bytes) * 1000.0 / double(now - oldest.ms);
    if (rate < limits_.minimumBytesPerSecond)
        expire(Limit::Pace);
}

void TransferWatch::expire(Limit limit) {
    if (expired_)
        return;
    // Set before the callback, because aborting the reply there can emit signals that lead back
    // into this object.
    expired_ = true;
    stop();
    if (expire_)
        expire_(limit);
}
