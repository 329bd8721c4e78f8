// A 20,000-line source file with 100 keywords and a line-comment expression, coloured on a source page
// until the page is painted (the whole text matched, the lines on screen given their formats), beside a
// bare QPlainTextEdit of the same size showing the same text in the same run; with the ratio of the two.
#include "BenchMain.h"
#include "modules/visualstudio/SourceColouring.h"
#include "modules/visualstudio/SourceContentViewController.h"
#include "platform/Device.h"
#include "shell/ShellClasses.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int Lines = 20000;
constexpr int Keywords = 100;

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

QStringList keywords() {
    QStringList words{QStringLiteral("if"), QStringLiteral("int"), QStringLiteral("return")};
    for (int i = int(words.size()); i < Keywords; ++i)
        words.append(QStringLiteral("kw%1").arg(i));
    return words;
}

// Lines of code with a keyword or two, every fourth one ending in a comment.
const QString& sourceText() {
    static const QString text = [] {
        QString made;
        for (int line = 0; line < Lines; ++line) {
            made +=
                QStringLiteral("    if (count%1 > kw%2) return int(value%1);").arg(line).arg(line % Keywords);
            if (line % 4 == 0)
                made += QStringLiteral(" // if the value is int, return it");
            made += QLatin1Char('\n');
        }
        return made;
    }();
    return text;
}

void BM_ColourAPage(benchmark::State& state) {
    double bareSum = 0;
    double pageSum = 0;
    double matchSum = 0;
    for (auto _ : state) {
        QPlainTextEdit bare;
        bare.resize(1024, 768);
        bare.show();
        QCoreApplication::processEvents();
        const auto bareStart = std::chrono::steady_clock::now();
        bare.setPlainText(sourceText());
        bare.repaint();
        const double bareMs = msSince(bareStart);

        SourceContentViewController page;
        page.view()->resize(1024, 768);
        page.setContentSize(QSize(1024, 768));
        page.view()->show();
        QCoreApplication::processEvents();
        const auto pageStart = std::chrono::steady_clock::now();
        page.setText(sourceText());
        page.syntax = SyntaxHighlight{keywords(), QStringLiteral("//[^\\r\\n]*")};
        page.keywordHighlight();
        page.view()->repaint();
        const double pageMs = msSince(pageStart);
        if (page.source()->document()->firstBlock().layout()->formats().isEmpty()) {
            state.SkipWithError("the painted page shows no colours");
            return;
        }

        // The matching alone, on the same text, to tell it from the drawing.
        SyntaxHighlight rules{keywords(), QStringLiteral("//[^\\r\\n]*")};
        const auto matchStart = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(SourceColouring::colourSpans(sourceText(), rules));
        matchSum += msSince(matchStart);

        state.SetIterationTime(pageMs / 1000);
        bareSum += bareMs;
        pageSum += pageMs;
    }
    const double n = double(state.iterations());
    state.counters["lines"] = Lines;
    state.counters["bare_ms"] = bareSum / n;
    state.counters["coloured_ms"] = pageSum / n;
    state.counters["matching_ms"] = matchSum / n;
    state.counters["ratio"] = bareSum > 0 ? pageSum / bareSum : 0;
}
BENCHMARK(BM_ColourAPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return runGuiBenchmarks(argc, argv, [] {
        registerShellClasses();
        Device::setOverrideForTesting(QSizeF(1024, 768));
    });
}
