// Keys on a very long line in an editor that does not wrap lines, offscreen: the line is shown in pieces of
// 1,024 characters laid out on one row. For lines of 5,000 to 3,000,000 characters, the time of a typed key,
// of Right, of End or Home and of Up or Down (each with its paint) in the middle of the line; beside it, for
// 5,000 and 50,000 characters, the same keys on the same editor given the line whole as one block (pieces as
// long as the line), the toolkit's own cost of a long block; beside every length on pieces, the same keys
// with the pieces each a row of their own (the toolkit's plain layout), and the ratio of the two. A key on
// the row of pieces costs the same whatever the line's length, but for placing the pieces after the one
// edited along the row and the toolkit's walks along a row (a pass over each piece it holds, a few per key).
// The same with a tab in every statement (tabbed): a key moves the tab stops of every piece after it, which
// are laid out again only where they are shown.
//
// BM_FirstShowOfAnUnwrappedLongLine: for lines of 5,000 to 3,000,000 characters, the first show (text
// set, shown and painted), the first key typed after it in the middle of the line, the first Up and Down
// after it (the pieces before the caret measured exactly), a width change and a font change, each with its
// paint, in a fixed-pitch font (as on the source page) and a proportional one; beside each, the same editor
// with the joined row off (each piece a row of its own, the toolkit's plain layout), and the ratio of the
// two. Only what is on screen is laid out: the ratio stays near one whatever the line's length, but for
// the first Up and Down, which measure the pieces before the caret exactly once (about what laying out as
// much of the line costs the toolkit) where the peer's rows are short.
#include "BenchMain.h"
#include "platform/text/ExactPlainText.h"
#include "platform/text/ExactTextEdit.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace {

// With `tabbed`, a tab before each statement's test, so that most pieces start between two tab stops.
QString minified(qsizetype length, bool tabbed = false) {
    QString line;
    line.reserve(length + 40);
    for (int i = 0; line.size() < length; ++i)
        line += QStringLiteral("var v%1=f(a%1,\"s%1\");%2if(v%1)g(v%1);")
                    .arg(i)
                    .arg(tabbed ? QStringLiteral("\t") : QString());
    line.truncate(length);
    return line;
}

void press(QWidget* editor, Qt::Key key, const QString& text = {}) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(editor, &down);
    QCoreApplication::sendEvent(editor, &up);
}

// The time of a key, typed "x" (0), Right (1), End and Home in turn (2) or Up and Down in turn (3), with its
// paint; with `plain`, on
// the toolkit's plain layout (each piece a row of its own) rather than the joined row.
double keyCost(qsizetype length, int pieceLength, int kind, int keys, bool tabbed, bool plain = false) {
    ExactTextEdit editor;
    if (plain) {
        auto* document = new QTextDocument(&editor);
        document->setDocumentLayout(new QPlainTextDocumentLayout(document));
        editor.setDocument(document);
    }
    editor.setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* exact = new ExactPlainText(&editor);
    exact->setPieceLength(pieceLength);
    editor.resize(1024, 768);
    exact->setText(QStringLiteral("head\n") + minified(length, tabbed) + QStringLiteral("\ntail\n"));
    editor.show();
    editor.setFocus();
    QTextCursor cursor(editor.document()->findBlockByNumber(1));
    cursor.setPosition(exact->documentPosition(5 + int(length / 2)));
    editor.setTextCursor(cursor);
    QCoreApplication::processEvents();
    const auto start = std::chrono::steady_clock::now();
    for (int key = 0; key < keys; ++key) {
        if (kind == 0)
            press(&editor, Qt::Key_X, QStringLiteral("x"));
        else if (kind == 1)
            press(&editor, Qt::Key_Right);
        else if (kind == 2)
            press(&editor, key % 2 ? Qt::Key_Home : Qt::Key_End);
        else
            press(&editor, key % 2 ? Qt::Key_Down : Qt::Key_Up);
        QCoreApplication::processEvents();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / keys;
}

void BM_KeyOnAnUnwrappedLongLine(benchmark::State& state) {
    const qsizetype length = state.range(0);
    const bool whole = state.range(1) != 0;
    const bool tabbed = state.range(2) != 0;
    const int pieceLength = whole ? int(length + 16) : ExactPlainText::DefaultPieceLength;
    const int keys = length >= 500'000 ? 20 : 50;
    constexpr int kKinds = 4;
    double sums[kKinds] = {};
    // Beside the joined row, the same pieces each on a row of their own.
    double peers[kKinds] = {};
    for (auto _ : state) {
        double ms = 0;
        for (int kind = 0; kind < kKinds; ++kind) {
            const double each = keyCost(length, pieceLength, kind, keys, tabbed);
            sums[kind] += each;
            ms += each;
            if (!whole)
                peers[kind] += keyCost(length, pieceLength, kind, keys, tabbed, true);
        }
        state.SetIterationTime(ms / 1000);
    }
    const double n = double(state.iterations());
    const char* names[kKinds] = {"type", "right", "end_home", "up_down"};
    for (int kind = 0; kind < kKinds; ++kind) {
        state.counters[std::string(names[kind]) + "_ms"] = sums[kind] / n;
        if (whole)
            continue;
        state.counters[std::string("peer_") + names[kind] + "_ms"] = peers[kind] / n;
        state.counters[std::string(names[kind]) + "_ratio"] = peers[kind] > 0 ? sums[kind] / peers[kind] : 0;
    }
}

// The first show, the first key, a width change and a font change, in ms.
struct FirstCosts {
    double show = 0;
    double key = 0;
    double upDown = 0;
    double width = 0;
    double font = 0;
};

template <typename Step> double timed(const Step& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    QCoreApplication::processEvents();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

FirstCosts firstCosts(qsizetype length, bool joined, bool fixedPitch) {
    ExactTextEdit editor;
    if (!joined) {
        auto* plain = new QTextDocument(&editor);
        plain->setDocumentLayout(new QPlainTextDocumentLayout(plain));
        editor.setDocument(plain);
    }
    if (fixedPitch)
        editor.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    editor.setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* exact = new ExactPlainText(&editor);
    editor.resize(1024, 768);
    const QString text = QStringLiteral("head\n") + minified(length) + QStringLiteral("\ntail\n");
    FirstCosts costs;
    costs.show = timed([&] {
        exact->setText(text);
        QTextCursor cursor(editor.document());
        cursor.setPosition(exact->documentPosition(5 + int(length / 2)));
        editor.setTextCursor(cursor);
        editor.show();
        editor.setFocus();
    });
    costs.key = timed([&] { press(&editor, Qt::Key_X, QStringLiteral("x")); });
    costs.upDown = timed([&] {
        press(&editor, Qt::Key_Up);
        press(&editor, Qt::Key_Down);
    });
    costs.width = timed([&] { editor.resize(900, 768); });
    costs.font = timed([&] {
        QFont font = editor.font();
        font.setPointSizeF(font.pointSizeF() + 2);
        editor.setFont(font);
    });
    return costs;
}

void BM_FirstShowOfAnUnwrappedLongLine(benchmark::State& state) {
    const qsizetype length = state.range(0);
    const bool fixedPitch = state.range(1) != 0;
    FirstCosts joined;
    FirstCosts peer;
    for (auto _ : state) {
        const FirstCosts one = firstCosts(length, true, fixedPitch);
        const FirstCosts other = firstCosts(length, false, fixedPitch);
        joined.show += one.show;
        joined.key += one.key;
        joined.upDown += one.upDown;
        joined.width += one.width;
        joined.font += one.font;
        peer.show += other.show;
        peer.key += other.key;
        peer.upDown += other.upDown;
        peer.width += other.width;
        peer.font += other.font;
        state.SetIterationTime((one.show + one.key + one.upDown + one.width + one.font) / 1000);
    }
    const double n = double(state.iterations());
    const auto report = [&](const char* name, double mine, double theirs) {
        state.counters[std::string(name) + "_ms"] = mine / n;
        state.counters[std::string("peer_") + name + "_ms"] = theirs / n;
        state.counters[std::string(name) + "_ratio"] = theirs > 0 ? mine / theirs : 0;
    };
    report("show", joined.show, peer.show);
    report("key", joined.key, peer.key);
    report("up_down", joined.upDown, peer.upDown);
    report("width", joined.width, peer.width);
    report("font", joined.font, peer.font);
}

} // namespace

BENCHMARK(BM_FirstShowOfAnUnwrappedLongLine)
    ->ArgNames({"length", "fixed"})
    ->Args({5'000, 1})
    ->Args({500'000, 1})
    ->Args({3'000'000, 1})
    ->Args({5'000, 0})
    ->Args({500'000, 0})
    ->Args({3'000'000, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK(BM_KeyOnAnUnwrappedLongLine)
    ->ArgNames({"length", "whole", "tabbed"})
    ->Args({5'000, 0, 0})
    ->Args({5'000, 1, 0})
    ->Args({50'000, 0, 0})
    ->Args({50'000, 1, 0})
    ->Args({500'000, 0, 0})
    ->Args({3'000'000, 0, 0})
    ->Args({50'000, 0, 1})
    ->Args({50'000, 1, 1})
    ->Args({3'000'000, 0, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv) {
    return runGuiBenchmarks(argc, argv);
}
