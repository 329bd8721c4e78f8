#include "HttpClientCall.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkReply>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// A large request to a bridge that takes it in slowly: once the network layer has handed all of it to the
// system, the rest drains from the send buffer for a long while, and that is a transfer still moving.
namespace {

using SteadyClock = std::chrono::steady_clock;

// A bridge on a loopback port with a small receive buffer, which reads a request's body at a set pace on
// a thread of its own and then answers; or, given a point to stop at, stops reading there for good.
class SlowReadingBridge {
public:
    SlowReadingBridge(qint64 bytesPerSecond, qint64 stopReadingAt, QByteArray answerBody)
        : bytesPerSecond_(bytesPerSecond), stopReadingAt_(stopReadingAt), answerBody_(std::move(answerBody)) {
    }

    ~SlowReadingBridge() {
        if (thread_.joinable()) {
            const char stop = 's';
            (void)::write(stopPipe_[1], &stop, 1);
            thread_.join();
        }
        for (int fd : {listener_, stopPipe_[0], stopPipe_[1]})
            if (fd >= 0)
                ::close(fd);
    }

    bool start() {
        if (::pipe(stopPipe_) != 0)
            return false;
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Set before listening, so the accepted connection has it from its first byte.
        const int small = 16 * 1024;
        ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 1) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return false;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
        return true;
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/api/Bridge").arg(port_)); }
    qint64 bodyBytesRead() const { return bodyRead_; }

private:
    // Waits for fd to be readable (fd < 0: for the deadline to pass); false when told to stop, or when
    // fd is not readable by the deadline.
    bool waitFor(int fd, SteadyClock::time_point deadline) {
        for (;;) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
            pollfd fds[2] = {{stopPipe_[0], POLLIN, 0}, {fd, POLLIN, 0}};
            const int ready = ::poll(fds, fd >= 0 ? 2 : 1, int(qMax<qint64>(0, left.count())));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready < 0 || fds[0].revents)
                return false;
            return fd < 0 ? ready == 0 : ready > 0;
        }
    }

    void serve() {
        const SteadyClock::time_point giveUp = SteadyClock::now() + std::chrono::seconds(60);
        if (!waitFor(listener_, giveUp))
            return;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            return;
        readAndAnswer(connection, giveUp);
        ::close(connection);
    }

    void readAndAnswer(int connection, SteadyClock::time_point giveUp) {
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
        const QByteArray lower = head.left(headEnd).toLower();
        const qsizetype field = lower.indexOf("content-length:");
        if (field < 0)
            return;
        const qint64 length =
            lower.mid(field + 15, lower.indexOf('\r', field) - field - 15).trimmed().toLongLong();
        bodyRead_ = head.size() - headEnd - 4;

        const SteadyClock::time_point started = SteadyClock::now();
        const qint64 stopAt = stopReadingAt_ < 0 ? length : qMin(length, stopReadingAt_);
        while (bodyRead_ < stopAt) {
            // The pace: no more than bytesPerSecond since the body began.
            const auto due = started + std::chrono::microseconds(bodyRead_ * 1000000 / bytesPerSecond_);
            if (!waitFor(-1, due) || !waitFor(connection, giveUp))
                return; // told to stop, or out of time
            const ssize_t got =
                ::read(connection, buffer, size_t(qMin<qint64>(sizeof buffer, stopAt - bodyRead_)));
            if (got <= 0)
                return;
            bodyRead_ += got;
        }
        if (bodyRead_ < length) {
            waitFor(-1, giveUp); // never reads the rest
            return;
        }
        const QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                  QByteArray::number(answerBody_.size()) + "\r\nConnection: close\r\n\r\n" +
                                  answerBody_;
        for (qsizetype written = 0; written < answer.size();) {
            const ssize_t put = ::send(connection, answer.constData() + written,
                                       size_t(answer.size() - written), MSG_NOSIGNAL);
            if (put <= 0)
                return;
            written += put;
        }
    }

    const qint64 bytesPerSecond_;
    const qint64 stopReadingAt_;
    const QByteArray answerBody_;
    int listener_ = -1;
    int stopPipe_[2] = {-1, -1};
    quint16 port_ = 0;
    std::atomic<qint64> bodyRead_ = 0;
    std::thread thread_;
};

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

TEST(HttpClientSlowReaderTest, aLargeRequestDrainingToASlowServerIsNotCutAndGetsItsWholeAnswer) {
    SlowReadingBridge bridge(kTakenBytesPerSecond, -1, R"({"Success":true,"Rows":["saved"]})");
    ASSERT_TRUE(bridge.start());

    auto call = std::make_shared<HttpClientCall>();
    HttpClient::postJson(bridge.url(), saveOfSize(kSaveBytes), TransferLimits(kDrainTimeout), true,
                         call->onPool(), call->done());
    ASSERT_TRUE(call->waitForDone(60000));

    ASSERT_FALSE(call->reply.error.has_value()) << describeError(call->reply);
    EXPECT_EQ(bridge.bodyBytesRead(), kSaveBytes);
    EXPECT_EQ(call->poolDocument.object()["Rows"].toArray().first().toString(), "saved");
    EXPECT_EQ(call->doneCalls, 1);
}

TEST(HttpClientSlowReaderTest, aServerThatStopsTakingTheRequestEndsTheCallAfterTheTimeOut) {
    // It takes the first half at the same pace, then nothing more.
    SlowReadingBridge bridge(kTakenBytesPerSecond, kSaveBytes / 2, {});
    ASSERT_TRUE(bridge.start());

    auto call = std::make_shared<HttpClientCall>();
    HttpClient::postJson(bridge.url(), saveOfSize(kSaveBytes), TransferLimits(kDrainTimeout), true,
                         call->onPool(), call->done());
    ASSERT_TRUE(call->waitForDone(60000));

    ASSERT_TRUE(call->reply.error.has_value());
    EXPECT_EQ(call->reply.error->code, QNetworkReply::TimeoutError) << describeError(call->reply);
    EXPECT_EQ(call->reply.error->description, "The server did not answer within 1 second.");
    EXPECT_EQ(bridge.bodyBytesRead(), kSaveBytes / 2);
    EXPECT_EQ(call->doneCalls, 1);
    EXPECT_EQ(call->poolCalls, 0);
}

} // namespace
