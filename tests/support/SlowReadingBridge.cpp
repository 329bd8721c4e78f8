/*
 * Plays a server that is slow to take in an upload, on plain POSIX sockets. start opens the
 * listener and hands it to a thread, where serve takes one connection and readAndAnswer paces the
 * reads. Every wait on that thread goes through waitFor, which also watches a pipe, so the
 * destructor can end it at any point. The body is shared with the caller's thread under bodyLock_.
 */
#include "support/SlowReadingBridge.h"

#include <QtGlobal>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using SteadyClock = std::chrono::steady_clock;

SlowReadingBridge::SlowReadingBridge(qint64 bytesPerSecond, qint64 stopReadingAt, QByteArray answerBody)
    : bytesPerSecond_(bytesPerSecond), stopReadingAt_(stopReadingAt), answerBody_(std::move(answerBody)) {}

SlowReadingBridge::~SlowReadingBridge() {
    // The thread must be joined before the descriptors below are closed, as it polls them. It is
    // joinable only if start got to its end.
    if (thread_.joinable()) {
        const char stop = 's';
        (void)::write(stopPipe_[1], &stop, 1);
        thread_.join();
    }
    for (int fd : {listener_, stopPipe_[0], stopPipe_[1]})
        if (fd >= 0)
            ::close(fd);
}

bool SlowReadingBridge::start(bool ipv6) {
    if (::pipe2(stopPipe_, O_CLOEXEC) != 0)
        return false;
    listener_ = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Set before listening, so the accepted connection has it from its first byte.
    const int small = 16 * 1024;
    ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    // Zeroed, so the port stays 0 and bind picks a free one; getsockname reads it back.
    sockaddr_storage address{};
    socklen_t length = 0;
    if (ipv6) {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
        v6->sin6_family = AF_INET6;
        v6->sin6_addr = in6addr_loopback;
        length = sizeof *v6;
    } else {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
        v4->sin_family = AF_INET;
        v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof *v4;
    }
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 1) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return false;
    port_ = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                       : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    // Started last: the thread uses the listener and pipe without a lock, so both must be set by
    // now.
    thread_ = std::thread([this] { serve(); });
    return true;
}

QUrl SlowReadingBridge::url(const QString& host) const {
    return QUrl(QStringLiteral("http://%1:%2/api/Bridge").arg(host).arg(port_));
}

QByteArray SlowReadingBridge::body() const {
    const std::lock_guard<std::mutex> hold(bodyLock_);
    return body_;
}

// Waits for fd to be readable (fd < 0: for the deadline to pass); false when told to stop, or when fd is
// not readable by the deadline.
bool SlowReadingBridge::waitFor(int fd, SteadyClock::time_point deadline) {
    for (;;) {
        // Rounded up, as poll counts whole milliseconds: 0.4 ms left waits 1 ms, where rounding
        // down would end the wait early. Worked out again after an interrupted poll, so retries
        // don't extend the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
        pollfd fds[2] = {{stopPipe_[0], POLLIN, 0}, {fd, POLLIN, 0}};
        const int ready = ::poll(fds, fd >= 0 ? 2 : 1, int(qMax<qint64>(0, left.count())));
        if (ready < 0 && errno == EINTR)
            continue;
        // The stop byte is never read from the pipe, so each later wait sees it too.
        if (ready < 0 || fds[0].revents)
            return false;
        return fd < 0 ? ready == 0 : ready > 0;
    }
}

void SlowReadingBridge::serve() {
    // One deadline for the whole exchange, not for each wait.
    const SteadyClock::time_point giveUp = SteadyClock::now() + std::chrono::seconds(120);
    if (!waitFor(listener_, giveUp))
        return;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0)
        return;
    readAndAnswer(connection, giveUp);
    ::close(connection);
}

void SlowReadingBridge::readAndAnswer(int connection, SteadyClock::time_point giveUp) {
    QByteArray head;
    qsizetype headEnd = -1;
    char buffer[16 * 1024];
    while ((headEnd = head.indexOf("\r\n\r\n")) < 0) {
        if (!waitFor(connection, giveUp))
            return;
        const ssize_t got = ::read(connection, buffer, sizeof buffer);
        if (got <= 0)
            return;
        head.append(buffer, got);
    }
    const QByteArray fields = head.left(headEnd).toLower();
    const qsizetype field = fields.indexOf("content-length:");
    if (field < 0)
        return;
    // sizeof counts the closing null, hence the 1 taken off: 16 - 1 = 15 characters.
    const qsizetype valueAt = field + qsizetype(sizeof "content-length:") - 1;
    const qint64 length = fields.mid(valueAt, fields.indexOf('\r', valueAt) - valueAt).trimmed().toLongLong();
    {
        const std::lock_guard<std::mutex> hold(bodyLock_);
        // The read that completed the head may have brought the start of the body along.
        body_ = head.mid(headEnd + 4);
        bodyRead_ = body_.size();
    }

    const SteadyClock::time_point started = SteadyClock::now();
    // With a length of 1000, a stop at 400 ends the loop there and nothing is answered; a stop at
    // 5000 is cut to 1000, so the answer goes out.
    const qint64 stopAt = stopReadingAt_ < 0 ? length : qMin(length, stopReadingAt_);
    while (bodyRead_ < stopAt) {
        // The pace: no more than bytesPerSecond since the body began.
        const auto due = started + std::chrono::microseconds(bodyRead_ * 1000000 / bytesPerSecond_);
        // At 1000 bytes a second, 16384 bytes read put the next read 16.384 seconds after the
        // start.
        if (!waitFor(-1, due) || !waitFor(connection, giveUp))
            return; // told to stop, or out of time
        const ssize_t got =
            ::read(connection, buffer, size_t(qMin<qint64>(sizeof buffer, stopAt - bodyRead_)));
        if (got <= 0)
            return;
        const std::lock_guard<std::mutex> hold(bodyLock_);
        body_.append(buffer, got);
        bodyRead_ += got;
    }
    if (bodyRead_ < length) {
        // Returning at once would let serve close the connection; waiting keeps it open and
        // stalled.
        waitFor(-1, giveUp); // never reads the rest
        return;
    }
    const QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                              QByteArray::number(answerBody_.size()) + "\r\nConnection: close\r\n\r\n" +
                              answerBody_;
    // send may take only part of the answer. MSG_NOSIGNAL turns a client that has gone into an
    // error instead of a SIGPIPE, which would by default end the process.
    for (qsizetype written = 0; written < answer.size();) {
        const ssize_t put =
            ::send(connection, answer.constData() + written, size_t(answer.size() - written), MSG_NOSIGNAL);
        if (put <= 0)
            return;
        written += put;
    }
}
