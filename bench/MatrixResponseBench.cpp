// Reading large table replies: Qt's JSON parse alone against reading the records from the same text, and the
// records' memory against the reply's size.
#include "core/bridge/MatrixResponse.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>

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
    for (int r = 0; r < rows; ++r) {
        if (r)
            json += ',';
        json += R"({"Order":)" + QByteArray::number(r) + R"(,"Columns":[)";
        for (int c = 0; c < ColumnCount; ++c) {
            if (c)
                json += ',';
            json += R"({"Column":)" + QByteArray::number(c + 1) + R"(,"Value":)";
            if (c % 2)
                json += c == 3 ? QByteArray::number(r * 0.25, 'f', 2) : QByteArray::number(qint64(r) * 7 + c);
            else
                json +=
                    R"(")" + QByteArray("item ") + QByteArray::number(r) + '-' + QByteArray::number(c) + '"';
            json += '}';
        }
        json += "]}";
    }
    json += "]}]}";
    return json;
}

const QByteArray& reply(int rows) {
    static QMap<int, QByteArray> cache;
    auto it = cache.find(rows);
    if (it == cache.end())
        it = cache.insert(rows, makeReply(rows));
    return *it;
}

size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void parseOnly(benchmark::State& state) {
    const QByteArray& data = reply(int(state.range(0)));
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(data);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * data.size());
}

void readReply(benchmark::State& state) {
    const QByteArray& data = reply(int(state.range(0)));
    for (auto _ : state) {
        MatrixResponse response;
        if (!response.FromJSON(data))
            state.SkipWithError("reply refused");
        benchmark::DoNotOptimize(response);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * data.size());
}

// Building the records from an already parsed reply.
void buildRecords(benchmark::State& state) {
    const QByteArray& data = reply(int(state.range(0)));
    const QJsonObject object = QJsonDocument::fromJson(data).object();
    for (auto _ : state) {
        MatrixResponse response;
        response.FromDictionary(object);
        benchmark::DoNotOptimize(response);
    }
}

// Both in the same iteration, so the ratio compares like with like; memory measured once.
void readAgainstParse(benchmark::State& state) {
    const QByteArray& data = reply(int(state.range(0)));
    using Clock = std::chrono::steady_clock;
    double parseSeconds = 0;
    double readSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            QJsonDocument document = QJsonDocument::fromJson(data);
            benchmark::DoNotOptimize(document);
        }
        const auto parsed = Clock::now();
        {
            MatrixResponse response;
            response.FromJSON(data);
            benchmark::DoNotOptimize(response);
        }
        const auto read = Clock::now();
        parseSeconds += std::chrono::duration<double>(parsed - start).count();
        readSeconds += std::chrono::duration<double>(read - parsed).count();
        state.SetIterationTime(std::chrono::duration<double>(read - parsed).count());
    }

    malloc_trim(0);
    const size_t before = heapInUse();
    auto response = std::make_unique<MatrixResponse>();
    response->FromJSON(data);
    const size_t after = heapInUse();
    benchmark::DoNotOptimize(response);

    const double n = double(state.iterations());
    state.counters["parse_ms"] = parseSeconds / n * 1e3;
    state.counters["read_ms"] = readSeconds / n * 1e3;
    state.counters["read_to_parse"] = readSeconds / parseSeconds;
    state.counters["reply_bytes"] = double(data.size());
    state.counters["record_bytes"] = double(after - before);
    state.counters["memory_to_reply"] = double(after - before) / double(data.size());
}

} // namespace

BENCHMARK(parseOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(readReply)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(buildRecords)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(readAgainstParse)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
