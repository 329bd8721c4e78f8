// Reading large table replies into records against Qt's bare parse and simdjson's own DOM parse of the
// same bytes, in the same run: warmed up on one thread (steady state) and on a fresh thread each time (a
// first call, which pays for the reader's buffers); a reply with one odd value against the same reply
// without it; and the read's peak memory against the reply's size, each figure in a process of its own.
// Times are the working thread's CPU time, which other work on a shared machine colours less.
#include "core/bridge/MatrixResponse.h"
#include "platform/net/HttpClient.h"

#include <QJsonDocument>
#include <QMap>
#include <QPair>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <simdjson.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int ColumnCount = 10;

enum Text { Ascii, Accented, OneOdd };

// A compact reply of one table: even columns hold text, odd columns numbers. Accented text holds letters
// beyond ASCII written raw and escaped; the odd reply is the ASCII one with a raw tab in one text cell,
// which Qt reads but JSON's grammar does not.
QByteArray makeReply(int rows, Text text) {
    QByteArray json;
    json.reserve(qsizetype(rows) * 400);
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
    for (int r = 0; r < rows; ++r) {
        if (r)
            json += ',';
        json += R"({"Order":)" + QByteArray::number(r) + R"(,"Columns":[)";
        for (int c = 0; c < ColumnCount; ++c) {
            if (c)
                json += ',';
            json += R"({"Column":)" + QByteArray::number(c + 1) + R"(,"Value":)";
            const QByteArray place = QByteArray::number(r) + '-' + QByteArray::number(c);
            if (c == 3)
                json += QByteArray::number(r * 0.25, 'f', 2);
            else if (c % 2)
                json += QByteArray::number(qint64(r) * 7 + c);
            else if (text == Accented)
                json += "\"caf\xC3\xA9 " + place + " d\\u00e9j\\u00e0\"";
            else if (text == OneOdd && r == rows / 2 && c == 0)
                json += "\"item\t" + place + '"';
            else
                json += "\"item " + place + '"';
            json += '}';
        }
        json += "]}";
    }
    json += "]}]}";
    return json;
}

// The reply as HttpClient hands it over, with room after it; or without, as from elsewhere.
QByteArray reply(int rows, Text text, bool room = true) {
    const QByteArray json = makeReply(rows, text);
    if (!room) {
        QByteArray tight = json;
        tight.squeeze();
        return tight;
    }
    QByteArray body(json.size() + HttpClient::BodyRoom, '\0');
    std::memcpy(body.data(), json.constData(), size_t(json.size()));
    body.resize(json.size());
    return body;
}

const QByteArray& cachedReply(int rows, Text text) {
    static QMap<QPair<int, int>, QByteArray> cache;
    auto it = cache.find({rows, int(text)});
    if (it == cache.end())
        it = cache.insert({rows, int(text)}, reply(rows, text));
    return *it;
}

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// CPU seconds to make the result; destroying it is left out, for the parsed documents as for the records.
template <typename Make> double timed(Make make) {
    const double start = threadSeconds();
    auto result = make();
    const double seconds = threadSeconds() - start;
    benchmark::DoNotOptimize(result);
    return seconds;
}

auto qtParse(const QByteArray& data) {
    return [&data] { return QJsonDocument::fromJson(data); };
}

// simdjson's DOM parse of a padded copy made beforehand, with a parser of its own kept between calls as
// the reader keeps its buffers.
struct DomParse {
    simdjson::padded_string text;
    simdjson::dom::parser parser;
    explicit DomParse(const QByteArray& data) : text(data.constData(), size_t(data.size())) {}
    auto operator()() {
        return [this] {
            simdjson::dom::element root;
            if (parser.parse(text).get(root) != simdjson::SUCCESS)
                std::abort();
            return root;
        };
    }
};

auto readRecords(const QByteArray& data) {
    return [&data] {
        auto response = std::make_unique<MatrixResponse>();
        if (!response->FromJSON(data))
            std::abort();
        return response;
    };
}

// A new thread has no buffers of its own yet: the read is a first call.
template <typename Make> double timedOnFreshThread(Make make) {
    double seconds = 0;
    std::thread([&] { seconds = timed(make); }).join();
    return seconds;
}

struct Totals {
    double qt = 0;
    double dom = 0;
    double read = 0;
};

void report(benchmark::State& state, const Totals& totals, qsizetype bytes) {
    const double n = double(state.iterations());
    state.counters["qt_ms"] = totals.qt / n * 1e3;
    state.counters["dom_ms"] = totals.dom / n * 1e3;
    state.counters["read_ms"] = totals.read / n * 1e3;
    state.counters["read_to_qt"] = totals.read / totals.qt;
    state.counters["read_to_dom"] = totals.read / totals.dom;
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

// Repeated reads on one thread, after a warm-up: the buffers are reused.
void steadyState(benchmark::State& state) {
    const QByteArray& data = cachedReply(int(state.range(0)), Text(state.range(1)));
    DomParse dom(data);
    Totals totals;
    for (auto _ : state) {
        totals.qt += timed(qtParse(data));
        totals.dom += timed(dom());
        const double read = timed(readRecords(data));
        totals.read += read;
        state.SetIterationTime(read);
    }
    report(state, totals, data.size());
}

void firstCall(benchmark::State& state) {
    const QByteArray& data = cachedReply(int(state.range(0)), Text(state.range(1)));
    const simdjson::padded_string padded(data.constData(), size_t(data.size()));
    Totals totals;
    for (auto _ : state) {
        totals.qt += timedOnFreshThread(qtParse(data));
        totals.dom += timedOnFreshThread([&padded] {
            auto parser = std::make_unique<simdjson::dom::parser>();
            simdjson::dom::element root;
            if (parser->parse(padded).get(root) != simdjson::SUCCESS)
                std::abort();
            return parser;
        });
        const double read = timedOnFreshThread(readRecords(data));
        totals.read += read;
        state.SetIterationTime(read);
    }
    report(state, totals, data.size());
}

// The reply with one odd value against the same reply without it, read in turns.
void oneOddValue(benchmark::State& state) {
    const QByteArray& plain = cachedReply(int(state.range(0)), Ascii);
    const QByteArray& odd = cachedReply(int(state.range(0)), OneOdd);
    double plainSeconds = 0;
    double oddSeconds = 0;
    for (auto _ : state) {
        plainSeconds += timed(readRecords(plain));
        const double read = timed(readRecords(odd));
        oddSeconds += read;
        state.SetIterationTime(read);
    }
    const double n = double(state.iterations());
    state.counters["plain_ms"] = plainSeconds / n * 1e3;
    state.counters["odd_ms"] = oddSeconds / n * 1e3;
    state.counters["odd_to_plain"] = oddSeconds / plainSeconds;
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
    double bytes = 0;    // the reply's size
};

// What a memory figure measures: the read of a reply with room after it, of one without, or Qt's parse.
enum Work { Read, ReadCopied, QtParse };

// Measures one figure in this process, which has done nothing else: the reply is made, then the work runs
// on a thread of its own, whose end frees what the reader keeps per thread; the peak mark is reset just
// before it.
template <typename Make> Memory measure(Make make, double bytes) {
    Memory memory;
    memory.bytes = bytes;
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const qint64 before = statusKilobytes("VmRSS:");
    decltype(make()) result;
    std::thread([&] { result = make(); }).join();
    memory.peak = double(statusKilobytes("VmHWM:") - before) * 1024;
    memory.retained = double(statusKilobytes("VmRSS:") - before) * 1024;
    benchmark::DoNotOptimize(result);
    return memory;
}

constexpr const char* MemoryOption = "--memory-figure";

Memory measureHere(Work work, int rows) {
    const QByteArray data = reply(rows, Ascii, work != ReadCopied);
    const double bytes = double(data.size());
    return work == QtParse ? measure(qtParse(data), bytes) : measure(readRecords(data), bytes);
}

// Runs one figure in a fresh run of this program, so no earlier benchmark's heap takes part.
Memory memoryOf(Work work, int rows) {
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        const std::string what = std::to_string(int(work)) + ',' + std::to_string(rows);
        execl("/proc/self/exe", "MatrixResponseBench", MemoryOption, what.c_str(), nullptr);
        _exit(127);
    }
    close(fds[1]);
    Memory memory;
    if (read(fds[0], &memory, sizeof memory) != ssize_t(sizeof memory))
        memory = {};
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return memory;
}

void peakMemory(benchmark::State& state) {
    const int rows = int(state.range(0));
    Memory read;
    Memory readCopied;
    Memory parse;
    for (auto _ : state) {
        read = memoryOf(Read, rows);
        readCopied = memoryOf(ReadCopied, rows);
        parse = memoryOf(QtParse, rows);
    }
    const double bytes = read.bytes;
    state.counters["reply_bytes"] = bytes;
    state.counters["read_peak_to_reply"] = read.peak / bytes;
    state.counters["read_copied_peak_to_reply"] = readCopied.peak / bytes;
    state.counters["records_to_reply"] = read.retained / bytes;
    state.counters["parse_peak_to_reply"] = parse.peak / bytes;
}

} // namespace

BENCHMARK(steadyState)
    ->ArgsProduct({{1000, 10000, 100000}, {Ascii, Accented}})
    ->ArgNames({"rows", "accented"})
    ->MinWarmUpTime(1.0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(firstCall)
    ->ArgsProduct({{1000, 10000, 100000}, {Ascii}})
    ->ArgNames({"rows", "accented"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(oneOddValue)
    ->Arg(10000)
    ->Arg(100000)
    ->MinWarmUpTime(1.0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(peakMemory)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // A memory figure's own run writes its result to the pipe its parent reads.
    if (argc == 3 && std::strcmp(argv[1], MemoryOption) == 0) {
        int work = 0;
        int rows = 0;
        if (std::sscanf(argv[2], "%d,%d", &work, &rows) != 2)
            return 1;
        const Memory memory = measureHere(Work(work), rows);
        return write(STDOUT_FILENO, &memory, sizeof memory) == ssize_t(sizeof memory) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
