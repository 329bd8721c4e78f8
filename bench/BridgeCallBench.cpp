// A whole table call, bytes in to records out: the client posts through BridgeCaller and HttpClient to a
// small HTTP server on loopback that answers with a generated table reply, plain, gzip- or zstd-packed
// (what is unpacked is the client's cost; the server's packing is done beforehand), and the
// call ends when its handler has the records. Beside it, in the same run, the bare read of the same
// (unpacked) bytes into records, so the ratio call_to_read is what the transport costs on top of the
// read. Warm: calls after a warm-up, on a kept connection. First call: the first call of a fresh process
// (connection, network thread, pool thread and reader buffers all new), each in a run of its own.
// Times are wall-clock: a call spans the network thread, the main thread and the pool.
#include "GeneratedRows.h"
#include "core/bridge/BridgeCaller.h"
#include "core/bridge/MatrixResponse.h"
#include "platform/net/HttpClient.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <zlib.h>
#include <zstd.h>

namespace {

constexpr int ColumnCount = 10;
enum Packing { Plain, Gzip, Zstd };

QByteArray tableReply(int rows) {
    return generatedTableReply(rows, ColumnCount,
                               [](int r, int c) { return QByteArray::number(qint64(r) * 7 + c); });
}

QByteArray zstdPacked(const QByteArray& data) {
    QByteArray out(qsizetype(ZSTD_compressBound(size_t(data.size()))), Qt::Uninitialized);
    const size_t size =
        ZSTD_compress(out.data(), size_t(out.size()), data.constData(), size_t(data.size()), 3);
    if (ZSTD_isError(size))
        std::abort();
    out.resize(qsizetype(size));
    return out;
}

QByteArray gzipped(const QByteArray& data) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        std::abort();
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        std::abort();
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// Answers every POST on every connection with the same reply, until destroyed. Blocking sockets on
// threads of its own, so the client's event loop is the only one in the process.
class LoopbackServer {
public:
    LoopbackServer(QByteArray body, std::string encoding)
        : body_(std::move(body)), encoding_(std::move(encoding)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(listener_, 16) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length))
            std::abort();
        port_ = ntohs(address.sin_port);
        accepter_ = std::thread([this] { acceptLoop(); });
    }
    ~LoopbackServer() {
        stopping_ = true;
        accepter_.join();
        close(listener_);
        std::lock_guard lock(mutex_);
        for (std::thread& connection : connections_)
            connection.join();
    }
    int port() const { return port_; }

private:
    bool waitReadable(int fd) const {
        pollfd item{fd, POLLIN, 0};
        while (!stopping_) {
            const int ready = poll(&item, 1, 50);
            if (ready > 0)
                return true;
            if (ready < 0)
                return false;
        }
        return false;
    }

    void acceptLoop() {
        while (waitReadable(listener_)) {
            const int fd = accept(listener_, nullptr, nullptr);
            if (fd < 0)
                continue;
            std::lock_guard lock(mutex_);
            connections_.emplace_back([this, fd] {
                serve(fd);
                close(fd);
            });
        }
    }

    // One request after another on the connection: the head, then its Content-Length of body.
    void serve(int fd) {
        std::string pending;
        char chunk[64 * 1024];
        // Appends what the peer sends next; false once it is gone or silent.
        const auto readMore = [&] {
            if (!waitReadable(fd))
                return false;
            const ssize_t got = recv(fd, chunk, sizeof chunk, 0);
            if (got <= 0)
                return false;
            pending.append(chunk, size_t(got));
            return true;
        };
        for (;;) {
            size_t headEnd;
            while ((headEnd = pending.find("\r\n\r\n")) == std::string::npos)
                if (!readMore())
                    return;
            std::string head = pending.substr(0, headEnd);
            for (char& c : head)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            size_t bodyLength = 0;
            if (const size_t at = head.find("content-length:"); at != std::string::npos)
                bodyLength = std::stoul(head.substr(at + 15));
            while (pending.size() < headEnd + 4 + bodyLength)
                if (!readMore())
                    return;
            pending.erase(0, headEnd + 4 + bodyLength);
            const std::string answer =
                "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\n" +
                (encoding_.empty() ? "" : "Content-Encoding: " + encoding_ + "\r\n") +
                "Content-Length: " + std::to_string(body_.size()) + "\r\n\r\n";
            if (!sendAll(fd, answer.data(), answer.size()) ||
                !sendAll(fd, body_.constData(), size_t(body_.size())))
                return;
        }
    }

    static bool sendAll(int fd, const char* data, size_t size) {
        while (size > 0) {
            const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            data += sent;
            size -= size_t(sent);
        }
        return true;
    }

    QByteArray body_;
    std::string encoding_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread accepter_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
};

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One table call through the bridge client, timed from the post to the handler holding the records.
double timedCall(int port, int rows) {
    BridgeCaller::setBridgeUrl(BridgeAddress{false, QStringLiteral("127.0.0.1"), port, 60});
    QEventLoop loop;
    BridgeResponsePtr response;
    QVariantList extra;
    const Clock::time_point start = Clock::now();
    BridgeCaller::InvokeMatrix(
        QStringLiteral("bench-token"), QStringLiteral("Generated"), QStringLiteral("List"), {}, extra,
        nullptr,
        [&](const BridgeResponsePtr& reply) {
            response = reply;
            loop.quit();
        },
        {}, false);
    // A call that never ends fails the run instead of holding it.
    QTimer::singleShot(std::chrono::minutes(2), &loop, [&loop] { loop.exit(1); });
    if (loop.exec() != 0 || !response || !response->matrixResponse ||
        response->matrixResponse->Tables.isEmpty() ||
        response->matrixResponse->Tables[0]->Rows.size() != rows)
        std::abort();
    const double seconds = secondsSince(start);
    response.reset();
    return seconds;
}

// The reply with HttpClient's room after it, as the call's reader gets it.
QByteArray withRoom(const QByteArray& json) {
    QByteArray body(json.size() + HttpClient::BodyRoom, '\0');
    std::memcpy(body.data(), json.constData(), size_t(json.size()));
    body.resize(json.size());
    return body;
}

double timedRead(const QByteArray& body) {
    const Clock::time_point start = Clock::now();
    auto records = std::make_unique<MatrixResponse>();
    if (!records->FromJSON(body))
        std::abort();
    const double seconds = secondsSince(start);
    records.reset();
    return seconds;
}

struct Figures {
    double call = 0;
    double read = 0;
};

struct Reply {
    QByteArray json;
    QByteArray sent;
};

const char* const EncodingNames[] = {"", "gzip", "zstd"};

const Reply& cachedReply(int rows, Packing packing) {
    static std::map<std::pair<int, int>, Reply> cache;
    auto it = cache.find({rows, int(packing)});
    if (it == cache.end()) {
        Reply reply;
        reply.json = withRoom(tableReply(rows));
        reply.sent = packing == Gzip   ? gzipped(reply.json)
                     : packing == Zstd ? zstdPacked(reply.json)
                                       : reply.json;
        it = cache.emplace(std::make_pair(rows, int(packing)), std::move(reply)).first;
    }
    return it->second;
}

void report(benchmark::State& state, const Figures& totals, const Reply& reply) {
    const double n = double(state.iterations());
    state.counters["call_ms"] = totals.call / n * 1e3;
    state.counters["read_ms"] = totals.read / n * 1e3;
    state.counters["call_to_read"] = totals.call / totals.read;
    state.counters["sent_bytes"] = double(reply.sent.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * reply.json.size());
}

void warmCall(benchmark::State& state) {
    const int rows = int(state.range(0));
    const Reply& reply = cachedReply(rows, Packing(state.range(1)));
    LoopbackServer server(reply.sent, EncodingNames[state.range(1)]);
    Figures totals;
    for (auto _ : state) {
        const double call = timedCall(server.port(), rows);
        totals.call += call;
        totals.read += timedRead(reply.json);
        state.SetIterationTime(call);
    }
    report(state, totals, reply);
}

constexpr const char* FirstCallOption = "--first-call";

// In a process that has done nothing else: the call, then the read on a thread that has not read before.
Figures firstCallHere(int rows, Packing packing) {
    const Reply& reply = cachedReply(rows, packing);
    LoopbackServer server(reply.sent, EncodingNames[packing]);
    Figures figures;
    figures.call = timedCall(server.port(), rows);
    std::thread([&] { figures.read = timedRead(reply.json); }).join();
    return figures;
}

Figures firstCallInNewProcess(int rows, Packing packing) {
    int fds[2];
    if (pipe(fds) != 0)
        std::abort();
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        const std::string what = std::to_string(rows) + ',' + std::to_string(int(packing));
        execl("/proc/self/exe", "BridgeCallBench", FirstCallOption, what.c_str(), nullptr);
        _exit(127);
    }
    close(fds[1]);
    Figures figures;
    const bool read = ::read(fds[0], &figures, sizeof figures) == ssize_t(sizeof figures);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
    return figures;
}

void firstCall(benchmark::State& state) {
    const int rows = int(state.range(0));
    const Packing packing = Packing(state.range(1));
    Figures totals;
    for (auto _ : state) {
        const Figures figures = firstCallInNewProcess(rows, packing);
        totals.call += figures.call;
        totals.read += figures.read;
        state.SetIterationTime(figures.call);
    }
    report(state, totals, cachedReply(rows, packing));
}

} // namespace

BENCHMARK(warmCall)
    ->ArgsProduct({{10000, 100000}, {Plain, Gzip, Zstd}})
    ->ArgNames({"rows", "packing"})
    ->MinWarmUpTime(1.0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(firstCall)
    ->ArgsProduct({{10000, 100000}, {Plain, Gzip, Zstd}})
    ->ArgNames({"rows", "packing"})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A first call's own run writes its figures to the pipe its parent reads.
    if (argc == 3 && std::strcmp(argv[1], FirstCallOption) == 0) {
        int rows = 0;
        int packing = 0;
        if (std::sscanf(argv[2], "%d,%d", &rows, &packing) != 2)
            return 1;
        const Figures figures = firstCallHere(rows, Packing(packing));
        return write(STDOUT_FILENO, &figures, sizeof figures) == ssize_t(sizeof figures) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
