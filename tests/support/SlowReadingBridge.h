#pragma once

#include <QByteArray>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

// A bridge on a loopback port with a small receive buffer, which takes in a request's body at a set pace
// on a thread of its own and then answers with the body given; or, given a point to stop at, stops
// reading there for good and never answers. One request, on the first connection.
class SlowReadingBridge {
public:
    // stopReadingAt < 0: reads the whole body.
    SlowReadingBridge(qint64 bytesPerSecond, qint64 stopReadingAt, QByteArray answerBody);
    ~SlowReadingBridge();
    SlowReadingBridge(const SlowReadingBridge&) = delete;
    SlowReadingBridge& operator=(const SlowReadingBridge&) = delete;

    // Listens on 127.0.0.1 (ipv6: on ::1) on a port the OS picks.
    bool start(bool ipv6 = false);
    quint16 port() const { return port_; }
    // The bridge's address by that host: a name or an address, IPv6 ones in brackets.
    QUrl url(const QString& host = QStringLiteral("127.0.0.1")) const;
    // Body bytes read so far.
    qint64 bodyBytesRead() const { return bodyRead_; }
    // The body as far as it was read.
    QByteArray body() const;

private:
    bool waitFor(int fd, std::chrono::steady_clock::time_point deadline);
    void serve();
    void readAndAnswer(int connection, std::chrono::steady_clock::time_point giveUp);

    const qint64 bytesPerSecond_;
    const qint64 stopReadingAt_;
    const QByteArray answerBody_;
    int listener_ = -1;
    int stopPipe_[2] = {-1, -1};
    quint16 port_ = 0;
    std::atomic<qint64> bodyRead_ = 0;
    mutable std::mutex bodyLock_;
    QByteArray body_;
    std::thread thread_;
};
