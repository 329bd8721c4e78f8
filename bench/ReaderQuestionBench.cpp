// What a reader (a screen reader on the accessibility bus) asks of an editor that keeps text exactly, at the
// caret: where the caret is, the character there and how many characters the text has, each a place told
// in the reader's count, which leaves out the seams of a long line shown in pieces. Offscreen, on a text of
// 100,000 short lines below one 5,000-character line (in pieces) beside the same text with a short first
// line (no pieces: the peer), the caret near the text's start and near its end:
// - warm: the same round asked again and again, the text unchanged;
// - first: the first round after a key typed at the caret, which changed the text.
// The time of a round in microseconds. A round costs about the same at the start and at the end, and with
// or without the long line, when each place is found by a search rather than a walk over the lines before
// it.
#include "BenchMain.h"
#include "platform/text/ExactPlainText.h"
#include "platform/text/ExactTextEdit.h"
#include "platform/text/TextEditAccessible.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int Lines = 100'000;
constexpr int LongLine = 5'000;

QString text(bool longLineFirst) {
    QString made;
    made.reserve(LongLine + Lines * 40);
    if (longLineFirst) {
        for (int i = 0; made.size() < LongLine; ++i)
            made += QStringLiteral("v%1=f(a%1);").arg(i);
        made.truncate(LongLine);
    } else {
        made += QStringLiteral("-- the first line");
    }
    made += QLatin1Char('\n');
    for (int line = 0; line < Lines; ++line)
        made += QStringLiteral("SELECT c%1 FROM t%1; -- line %1\n").arg(line);
    return made;
}

// One round of questions at the caret; what it handed back, so that nothing is optimised away.
qsizetype askAtTheCaret(QAccessibleTextInterface* reader) {
    int start = 0;
    int end = 0;
    const int caret = reader->cursorPosition();
    qsizetype handed = caret + reader->characterCount();
    handed += reader->textAtOffset(caret, QAccessible::CharBoundary, &start, &end).size();
    return handed + start + end;
}

void typeX(QWidget* editor) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(editor, &press);
    QCoreApplication::sendEvent(editor, &release);
}

// Arguments: the long line first (1) or not (0), the caret at the end (1) or the start (0), the first round
// after a key (1) or a warm one (0).
void BM_ReaderQuestionAtTheCaret(benchmark::State& state) {
    const bool longLine = state.range(0) != 0;
    const bool atTheEnd = state.range(1) != 0;
    const bool first = state.range(2) != 0;
    ExactTextEdit editor;
    auto* exact = new ExactPlainText(&editor);
    exact->setText(text(longLine));
    if (longLine != (exact->seamCount() > 0)) {
        state.SkipWithError("the long line is not in pieces");
        return;
    }
    QAccessibleTextInterface* reader = QAccessible::queryAccessibleInterface(&editor)->textInterface();
    QTextCursor caret(editor.document());
    // In a short line: on the last one, or on the first short line after the long one.
    caret.setPosition(atTheEnd ? editor.document()->lastBlock().previous().position() + 5
                               : editor.document()->findBlockByNumber(exact->seamCount() + 1).position() + 5);
    editor.setTextCursor(caret);
    qsizetype handed = 0;
    for (auto _ : state) {
        if (first) {
            typeX(&editor);
            QCoreApplication::processEvents();
        }
        const auto start = std::chrono::steady_clock::now();
        handed += askAtTheCaret(reader);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    benchmark::DoNotOptimize(handed);
    state.SetLabel(std::string(longLine ? "long line first" : "peer: no long line") +
                   (atTheEnd ? ", caret at the end" : ", caret at the start") +
                   (first ? ", first" : ", warm"));
}
BENCHMARK(BM_ReaderQuestionAtTheCaret)
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);

// A reader's paragraph at the caret, on the text with the long line, warm: the lines about the caret are
// read, not the whole text, so a question costs about the same at the start and at the end (5-7 us here;
// 80 ms when the whole text was read).
void BM_ReaderParagraphAtTheCaret(benchmark::State& state) {
    const bool atTheEnd = state.range(0) != 0;
    ExactTextEdit editor;
    auto* exact = new ExactPlainText(&editor);
    exact->setText(text(true));
    QAccessibleTextInterface* reader = QAccessible::queryAccessibleInterface(&editor)->textInterface();
    QTextCursor caret(editor.document());
    caret.setPosition(atTheEnd ? editor.document()->lastBlock().previous().position() + 5
                               : editor.document()->findBlockByNumber(exact->seamCount() + 1).position() + 5);
    editor.setTextCursor(caret);
    qsizetype handed = 0;
    for (auto _ : state) {
        int start = 0;
        int end = 0;
        const auto began = std::chrono::steady_clock::now();
        handed += reader->textAtOffset(-2, QAccessible::ParagraphBoundary, &start, &end).size() + start + end;
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    }
    benchmark::DoNotOptimize(handed);
    state.SetLabel(atTheEnd ? "caret at the end" : "caret at the start");
}
BENCHMARK(BM_ReaderParagraphAtTheCaret)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(100);

} // namespace

int main(int argc, char** argv) {
    return runGuiBenchmarks(argc, argv, [] {
        // Readers meet the editor through the program's own accessibility interface.
        TextEditAccessible::install();
    });
}
