#include "platform/net/TransferWatch.h"

#include "platform/net/SendQueueProbe.h"

#include <QNetworkReply>
#include <climits>
#include <cmath>

namespace {

int milliseconds(double seconds) {
    const double ms = std::ceil(seconds * 1000.0);
    return ms >= INT_MAX ? INT_MAX : qMax(1, static_cast<int>(ms));
}

// Reading the system's socket tables costs a little; twice a second is enough to see a buffer drain.
constexpr int kDrainProbeMs = 500;

} // namespace

TransferWatch::TransferWatch(QNetworkReply* reply, const TransferLimits& limits, SendQueueProbe* probe,
                             std::function<void(Limit)> expire)
    : QObject(reply), limits_(limits), expire_(std::move(expire)), probe_(probe) {
    clock_.start();
    if (probe_)
        probe_->setParent(this);

    // A coarse timer may fire a twentieth early: a limit is never reached before its time.
    idle_.setTimerType(Qt::PreciseTimer);
    idle_.setSingleShot(true);
    idle_.setInterval(milliseconds(limits_.timeoutSeconds));
    connect(&idle_, &QTimer::timeout, this, &TransferWatch::idleElapsed);

    // A few samples per window are enough to average over it.
    pace_.setTimerType(Qt::PreciseTimer);
    pace_.setInterval(qMax(10, milliseconds(limits_.windowSeconds) / 4));
    connect(&pace_, &QTimer::timeout, this, &TransferWatch::checkPace);

    drain_.setInterval(kDrainProbeMs);
    connect(&drain_, &QTimer::timeout, this, &TransferWatch::sampleDrain);

    connect(reply, &QNetworkReply::uploadProgress, this, &TransferWatch::sent);
    connect(reply, &QNetworkReply::downloadProgress, this,
            [this](qint64 received, qint64) { this->received(received); });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        headReceived_ = true;
        if (drain_.isActive())
            stopDrain();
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
    drain_.stop();
}

void TransferWatch::moved() {
    lastMovedMs_ = clock_.elapsed();
    if (!expired_)
        idle_.start();
}

void TransferWatch::sent(qint64 bytesSent, qint64 bytesTotal) {
    if (bytesSent > sentBytes_) {
        sentBytes_ = bytesSent;
        if (sendingSinceMs_ < 0 && !requestSent_)
            sendingSinceMs_ = clock_.elapsed();
        moved();
    }
    if (bytesTotal >= 0 && bytesSent >= bytesTotal && !requestSent_) {
        requestSent_ = true;
        watchDrain();
    }
}

// All of the request is with the system now. While part of it still waits in the send buffer it is going
// out (and judged as such); once that is empty, or where it cannot be told, the server's thinking is the
// idle time-out's to judge.
void TransferWatch::watchDrain() {
    if (!probe_ || answerStarted() || expired_) {
        stopDrain();
        return;
    }
    lastProbeMs_ = clock_.elapsed();
    const std::optional<qint64> queued = probe_->queuedBytes();
    if (!queued || *queued == 0) {
        stopDrain();
        return;
    }
    queuedBytes_ = *queued;
    drain_.start();
}

void TransferWatch::sampleDrain() {
    lastProbeMs_ = clock_.elapsed();
    const std::optional<qint64> queued = probe_->queuedBytes();
    if (queued && *queued < queuedBytes_) {
        drainedBytes_ += queuedBytes_ - *queued;
        moved();
    }
    if (!queued || *queued == 0) {
        stopDrain();
        return;
    }
    // More than before: another call's request to the same server; it moves nothing of this one.
    queuedBytes_ = *queued;
}

void TransferWatch::stopDrain() {
    drain_.stop();
    sendingSinceMs_ = -1;
}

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
    if (drain_.isActive())
        stopDrain();
    moved();
}

void TransferWatch::idleElapsed() {
    // The look at the send buffer may be late on a busy machine: take one more before giving up.
    if (drain_.isActive()) {
        const qint64 drained = drainedBytes_;
        sampleDrain();
        if (drainedBytes_ > drained)
            return;
    }
    expire(Limit::Idle);
}

void TransferWatch::checkPace() {
    // Nothing moved at all: that is the idle limit's to say, whichever timer comes first.
    if (clock_.elapsed() - lastMovedMs_ >= milliseconds(limits_.timeoutSeconds)) {
        idleElapsed();
        if (expired_)
            return;
    }
    if (drain_.isActive() && clock_.elapsed() - lastProbeMs_ >= kDrainProbeMs)
        sampleDrain();
    // Read after the look at the buffer (which takes a while on a busy machine): a sample never
    // predates the bytes it counts.
    const qint64 now = clock_.elapsed();
    samples_.push_back({now, sentBytes_ + drainedBytes_ + receivedBytes_});
    const qint64 windowMs = milliseconds(limits_.windowSeconds);
    while (samples_.size() > 1 && samples_[1].ms <= now - windowMs)
        samples_.pop_front();
    // Bytes are judged only while they are meant to be moving, and on a whole window of it.
    const qint64 movingSince = firstByteMs_ >= 0 ? firstByteMs_ : sendingSinceMs_;
    if (now < milliseconds(limits_.timeoutSeconds) || movingSince < 0 || now - movingSince < windowMs)
        return;
    const Sample& oldest = samples_.front();
    if (now - oldest.ms < windowMs)
        return;
    const double rate =
        double(sentBytes_ + drainedBytes_ + receivedBytes_ - oldest.bytes) * 1000.0 / double(now - oldest.ms);
    if (rate < limits_.minimumBytesPerSecond)
        expire(Limit::Pace);
}

void TransferWatch::expire(Limit limit) {
    if (expired_)
        return;
    expired_ = true;
    stop();
    if (expire_)
        expire_(limit);
}
