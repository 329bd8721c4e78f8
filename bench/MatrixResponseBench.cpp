// Reading large table replies into records against Qt's bare parse of the same bytes, in the same run:
// warmed up on one thread (steady state) and on a fresh thread each time (a first call, which pays for the
// parser's buffers), and the read's peak memory against the reply's size in a process of its own.
#include "GeneratedRows.h"
#include "core/bridge/MatrixResponse.h"
#include "platform/HttpClient.h"

#include <QJsonDocument>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int ColumnCount = 10;

// A compact reply of one table: even columns hold text, odd columns numbers.
QByteArray makeReply(int rows) {
    QByteArray json;
    json.reserve(qsizetype(rows) * 360);
    json += R"({"Success":true,"Message":null,"Id":"result-1","Tables":[{"Name":"Generated","CurrentPage":1,)"
            R"("TotalPages":1,"Columns":[)";
    for (int c = 0; c < ColumnCount; ++c) {
        if (c)
            json += ',';
        json += R"({"Name":"Column)" + QByteArray::number(c) + R"(","Header":"Column )" +
                QByteArray::number(c) + R"(","Type":")" + (c % 2 ? "int" : "nvarchar") +
                R"(","Length":50,"Order":)" + QByteArray::number(c + 1) + R"(,"Hide":"N"})";
    }
    json += R"(],"Rows":[)";
    appendGeneratedRows(json, rows, ColumnCount, [](int r, int c) {
        return c == 3 ? QByteArray::number(r * 0.25, 'f', 2) : QByteArray::number(qint64(r) * 7 + c);
    });
    json += "]}]}";
    return json;
}

// The reply as HttpClient hands it over, with room after it.
const QByteArray& reply(int rows) {
    static QMap<int, QByteArray> cache;
    auto it = cache.find(rows);
    if (it == cache.end()) {
        const QByteArray json = makeReply(rows);
        QByteArray body(json.size() + HttpClient::BodyRoom, Qt::Uninitialized);
        std::memcpy(body.data(), json.constData(), size_t(json.size()));
        body.resize(json.size());
        it = cache.insert(rows, body);
    }
    return *it;
}

// The same without room after it, as from elsewhere: the reader copies it.
const QByteArray& tightReply(int rows) {
    static QMap<int, QByteArray> cache;
    auto it = cache.find(rows);
    if (it == cache.end()) {
        QByteArray json = makeReply(rows);
        json.squeeze();
        it = cache.insert(rows, json);
    }
    return *it;
}

using Clock = std::chrono::steady_clock;

// Seconds to make the result; destroying it is left out, for Qt's document as for the records.
template <typename Make> double timed(Make make) {
    const auto start = Clock::now();
    auto result = make();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::DoNotOptimize(result);
    return seconds;
}

auto qtParse(const QByteArray& data) {
    return [&data] { return QJsonDocument::fromJson(data); };
}

auto readRecords(const QByteArray& data) {
    return [&data] {
        auto response = std::make_unique<MatrixResponse>();
        if (!response->FromJSON(data))
            std::abort();
        return response;
    };
}

// A new thread has no parser of its own yet: the read is a first call.
template <typename Make> double timedOnFreshThread(Make make) {
    double seconds = 0;
    std::thread([&] { seconds = timed(make); }).join();
    return seconds;
}

void report(benchmark::State& state, double parseSeconds, double readSeconds, qsizetype bytes) {
    const double n = double(state.iterations());
    state.counters["parse_ms"] = parseSeconds / n * 1e3;
    state.counters["read_ms"] = readSeconds / n * 1e3;
    state.counters["read_to_parse"] = readSeconds / parseSeconds;
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

// Repeated reads on one thread, after a warm-up: the parser's buffers are reused.
void steadyState(benchmark::State& state) {
    const QByteArray& data = reply(int(state.range(0)));
    double parseSeconds = 0;
    double readSeconds = 0;
    for (auto _ : state) {
        parseSeconds += timed(qtParse(data));
        const double read = timed(readRecords(data));
        readSeconds += read;
        state.SetIterationTime(read);
    }
    report(state, parseSeconds, readSeconds, data.size());
}

void firstCall(benchmark::State& state) {
    const QByteArray& data = reply(int(state.range(0)));
    double parseSeconds = 0;
    double readSeconds = 0;
    for (auto _ : state) {
        parseSeconds += timedOnFreshThread(qtParse(data));
        const double read = timedOnFreshThread(readRecords(data));
        readSeconds += read;
        state.SetIterationTime(read);
    }
    report(state, parseSeconds, readSeconds, data.size());
}

qint64 statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::stoll(line.substr(std::strlen(field)));
    }
    return -1;
}

struct Memory {
    double peak = 0;     // above the resident size before, while making the result
    double retained = 0; // still held with the result alive, once the thread that made it has ended
};

// Resident memory, measured in a child process so no earlier run's buffers take part. The work runs on a
// thread of its own, whose end frees what the reader keeps per thread; the peak mark is reset just before.
template <typename Make> Memory memoryOf(Make make) {
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        Memory memory;
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        const qint64 before = statusKilobytes("VmRSS:");
        decltype(make()) result;
        std::thread([&] { result = make(); }).join();
        memory.peak = double(statusKilobytes("VmHWM:") - before) * 1024;
        memory.retained = double(statusKilobytes("VmRSS:") - before) * 1024;
        benchmark::DoNotOptimize(result);
        const bool written = write(fds[1], &memory, sizeof memory) == ssize_t(sizeof memory);
        _exit(written ? 0 : 1);
    }
    Memory memory;
    close(fds[1]);
    if (read(fds[0], &memory, sizeof memory) != ssize_t(sizeof memory))
        memory = {};
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return memory;
}

void peakMemory(benchmark::State& state) {
    const QByteArray& data = reply(int(state.range(0)));
    const QByteArray& tight = tightReply(int(state.range(0)));
    Memory read;
    Memory readCopied;
    Memory parse;
    for (auto _ : state) {
        read = memoryOf(readRecords(data));
        readCopied = memoryOf(readRecords(tight));
        parse = memoryOf(qtParse(data));
    }
    const double bytes = double(data.size());
    state.counters["reply_bytes"] = bytes;
    state.counters["read_peak_to_reply"] = read.peak / bytes;
    state.counters["read_copied_peak_to_reply"] = readCopied.peak / bytes;
    state.counters["records_to_reply"] = read.retained / bytes;
    state.counters["parse_peak_to_reply"] = parse.peak / bytes;
}

} // namespace

BENCHMARK(steadyState)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->MinWarmUpTime(1.0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(firstCall)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(peakMemory)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
