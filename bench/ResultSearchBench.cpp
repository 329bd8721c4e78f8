// The device search and the mailed CSV over generated result tables of 1,000 to 100,000 rows x 10
// columns (text and number cells): one search text run over every row (no row matches, so every cell is
// read), a search text with accents, and the CSV text of the whole reply.
#include "framework/data/ResultCsv.h"
#include "framework/data/TableDataController.h"

#include <benchmark/benchmark.h>

namespace {

// Each benchmark builds its table in memory before the timed loop, so only the search or the CSV
// writing is measured. The searches unpack the reply into a list of variants and run a predicate
// over it, while the CSV run takes the reply whole. The row count comes from the benchmark's
// argument.
constexpr int ColumnCount = 10;

MatrixResponsePtr makeReply(int rows) {
    auto table = std::make_shared<ResponseTable>();
    for (int c = 0; c < ColumnCount; ++c) {
        ResponseColumn column;
        column.Name = QStringLiteral("Column%1").arg(c);
        // Unlike the name, the header holds double quotes, a character CSV has to escape.
        column.Header = QStringLiteral("Column \"%1\"").arg(c);
        column.Order = static_cast<quint64>(c);
        table->Columns.append(column);
    }
    for (int r = 0; r < rows; ++r) {
        auto row = std::make_shared<ResponseRow>();
        for (int c = 0; c < ColumnCount; ++c) {
            // Columns 2, 5 and 8 hold numbers and the other seven accented text; row 4, column 5
            // gives 45.
            const QVariant value = c % 3 == 2
                                       ? QVariant(r * 10 + c)
                                       : QVariant(QStringLiteral("Row %1 cell %2 Généré").arg(r).arg(c));
            row->Columns.append(ResponseRowColumn{static_cast<quint64>(c), value});
        }
        table->Rows.append(row);
    }
    auto reply = std::make_shared<MatrixResponse>();
    reply->Success = true;
    reply->Tables = {table};
    return reply;
}

// Needs a reply with at least one table, as first() requires; makeReply supplies exactly one.
QVariantList rowsOf(const MatrixResponsePtr& reply) {
    QVariantList rows;
    for (const ResponseRowPtr& row : reply->Tables.first()->Rows)
        rows.append(QVariant::fromValue(row));
    return rows;
}

void searchRows(benchmark::State& state, const QString& text) {
    const QVariantList rows = rowsOf(makeReply(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        // Made inside the loop, so preparing the search text counts towards the time, once per
        // pass over the rows.
        const auto block = TableDataController::getTableSearchBlock(text);
        qsizetype matches = 0;
        for (const QVariant& row : rows)
            matches += block(row) ? 1 : 0;
        benchmark::DoNotOptimize(matches);
    }
    // Counts rows, not cells: 3 iterations over 1,000 rows report 3,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SearchPlainText(benchmark::State& state) {
    searchRows(state, QStringLiteral("nothing"));
}
void BM_SearchTextWithAccents(benchmark::State& state) {
    searchRows(state, QStringLiteral("ÉTÉ"));
}

void BM_MailCsv(benchmark::State& state) {
    const MatrixResponsePtr reply = makeReply(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ResultCsv::text(reply));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_SearchPlainText)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchTextWithAccents)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MailCsv)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
