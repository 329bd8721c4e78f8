// Long lines in the editors that give their text back exactly, offscreen:
// - keys typed in the middle of a 200,000-character line (a minified script) on a source page, beside the
//   same keys typed in the middle of a short line of an ordinary file on another page in the same run: the
//   time of a key and the heap the typing kept, with their ratios, and the time of a key on a bare editor
//   given the long line whole, the toolkit's own cost of a long block (the page shows the line in pieces,
//   so their ratio is what the pieces save);
// - keys typed at the end of an empty line of a source page until it holds 200,000 characters, key after
//   key: the time of a key over the line's first 2,048 keys and over its last 2,048, with their ratio (1
//   when a key costs the same however long the line has grown: the page cuts the line into pieces as it
//   grows, so that a key lays out its piece, never the line), and beside a key on a short line of an
//   ordinary file in the same run (a key costs in proportion to its piece, of up to two pieces' length:
//   both windows go through every length a piece grows through);
// - keys typed in the middle of a wrapped 200,000-character line of words in a query tab, beside keys on a
//   short line of the same tab: the time of a key, with their ratio (near 1 when a key costs its piece and
//   the few rows about it, however long the line);
// - one line of 10,000, 100,000, 500,000 and 2,000,000 characters pasted from outside into a query tab, until
//   shown and painted, with the ratio of each to the 10,000-character paste (a cost in proportion to the
//   length gives 10, 50 and 200; the tab puts a long line in as pieces, of which it lays out those shown). On
//   a display (QT_QPA_PLATFORM=xcb, under xvfb-run where there is none) another process holds the clipboard,
//   so the paste comes through the window system's selection with its fonts; offscreen the program holds it
//   itself;
// - what a reader (a screen reader on the accessibility bus) and an input method ask at the caret at every
//   caret move, in the middle of a shown 2,000,000-character query line beside a 10,000-character one in the
//   same run: the time of one round of questions, with their ratio (1 when a round does not grow with the
//   line; 200 when each question copies or scans the whole line).
#include "BenchMain.h"
#include "PeakMemory.h"
#include "modules/visualstudio/SourceContentViewController.h"
#include "platform/Device.h"
#include "platform/text/TextEditAccessible.h"
#include "query/QueryStudioContentViewController.h"
#include "query/QueryStudioViewController.h"
#include "shell/ShellClasses.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTextBlock>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr qsizetype LongLine = 200'000;
constexpr int Keys = 300;

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double ratio(double value, double yardstick) {
    return yardstick > 0 ? value / yardstick : 0;
}

// Script text without a line end: statements one after another, as a minifier leaves them.
QString minified(qsizetype length) {
    QString line;
    line.reserve(length + 40);
    for (int i = 0; line.size() < length; ++i)
        line += QStringLiteral("var v%1=f(a%1,\"s%1\");if(v%1)g(v%1);").arg(i);
    line.truncate(length);
    return line;
}

// A typed "x", as the window system delivers it.
void typeX(QWidget* editor) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(editor, &press);
    QCoreApplication::sendEvent(editor, &release);
}

struct Typing {
    double msPerKey = 0;
    double heapMb = 0;
};

// Keys typed at `column` of `line` on a shown source page holding `text`, each followed by its paint.
Typing typeOnASourcePage(const QString& text, int line, int column) {
    SourceContentViewController page;
    page.view()->resize(1024, 768);
    page.setContentSize(QSize(1024, 768));
    page.setText(text);
    page.view()->show();
    QPlainTextEdit* source = page.source();
    source->setFocus();
    QTextCursor cursor(source->document()->findBlockByNumber(line));
    cursor.setPosition(cursor.position() + column);
    source->setTextCursor(cursor);
    QCoreApplication::processEvents();
    const size_t heapBefore = heapInUse();
    const auto start = std::chrono::steady_clock::now();
    for (int key = 0; key < Keys; ++key) {
        typeX(source);
        QCoreApplication::processEvents();
    }
    Typing made{msSince(start) / Keys, 0};
    made.heapMb = double(qint64(heapInUse()) - qint64(heapBefore)) / (1024 * 1024);
    if (page.text().size() != text.size() + Keys)
        made.msPerKey = -1;
    return made;
}

// The same keys on a bare editor that wraps no line either, given the same text: what the toolkit's own
// layout of the line costs.
double msPerKeyOnABareEditor(const QString& text, int line, int column) {
    QPlainTextEdit bare;
    bare.setLineWrapMode(QPlainTextEdit::NoWrap);
    bare.resize(1024, 768);
    bare.setPlainText(text);
    bare.show();
    bare.setFocus();
    QTextCursor cursor(bare.document()->findBlockByNumber(line));
    cursor.setPosition(cursor.position() + column);
    bare.setTextCursor(cursor);
    QCoreApplication::processEvents();
    const auto start = std::chrono::steady_clock::now();
    for (int key = 0; key < Keys; ++key) {
        typeX(&bare);
        QCoreApplication::processEvents();
    }
    return msSince(start) / Keys;
}

// A source page of 2,000 short lines, the yardstick for a key on a long one.
QString shortLinesText() {
    QString text;
    for (int line = 0; line < 2000; ++line)
        text += QStringLiteral("    if (count%1 > 0) return value%1; // line %1\r\n").arg(line);
    return text;
}

void BM_TypeOnALongLine(benchmark::State& state) {
    const QString longText =
        QStringLiteral("// minified\r\n") + minified(LongLine) + QStringLiteral("\r\n}\r\n");
    const QString shortText = shortLinesText();
    Typing longSum;
    Typing shortSum;
    double bareSum = 0;
    for (auto _ : state) {
        bareSum += msPerKeyOnABareEditor(longText, 1, int(LongLine / 2));
        const Typing shortLine = typeOnASourcePage(shortText, 1000, 10);
        const Typing longLine = typeOnASourcePage(longText, 1, int(LongLine / 2));
        if (shortLine.msPerKey < 0 || longLine.msPerKey < 0) {
            state.SkipWithError("a page did not give back what was typed");
            return;
        }
        state.SetIterationTime(longLine.msPerKey * Keys / 1000);
        longSum.msPerKey += longLine.msPerKey;
        longSum.heapMb += longLine.heapMb;
        shortSum.msPerKey += shortLine.msPerKey;
        shortSum.heapMb += shortLine.heapMb;
    }
    const double n = double(state.iterations());
    state.counters["keys"] = Keys;
    state.counters["short_key_ms"] = shortSum.msPerKey / n;
    state.counters["long_key_ms"] = longSum.msPerKey / n;
    state.counters["key_ratio"] = ratio(longSum.msPerKey, shortSum.msPerKey);
    state.counters["bare_long_key_ms"] = bareSum / n;
    state.counters["long_to_bare_ratio"] = ratio(longSum.msPerKey, bareSum);
    state.counters["short_heap_MB"] = shortSum.heapMb / n;
    state.counters["long_heap_MB"] = longSum.heapMb / n;
}
BENCHMARK(BM_TypeOnALongLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Keys typed at the end of an empty line of a shown source page until it holds LongLine characters, in ms
// per key, each followed by its paint: over the line's first keys and over its last ones, as many each as
// a piece grows by between two cuts.
struct GrownLine {
    double firstMsPerKey = 0;
    double lastMsPerKey = 0;
};

GrownLine typeALineLong() {
    constexpr int Window = 2 * 1024;
    SourceContentViewController page;
    page.view()->resize(1024, 768);
    page.setContentSize(QSize(1024, 768));
    const QString text = QStringLiteral("// typed\r\n\r\n}\r\n");
    page.setText(text);
    page.view()->show();
    QPlainTextEdit* source = page.source();
    source->setFocus();
    source->setTextCursor(QTextCursor(source->document()->findBlockByNumber(1)));
    QCoreApplication::processEvents();
    const auto msPerKey = [source] {
        const auto start = std::chrono::steady_clock::now();
        for (int key = 0; key < Window; ++key) {
            typeX(source);
            QCoreApplication::processEvents();
        }
        return msSince(start) / Window;
    };
    GrownLine made;
    made.firstMsPerKey = msPerKey();
    // The line grows by keys, painted now and then.
    for (qsizetype typed = Window; typed < LongLine - Window; ++typed) {
        typeX(source);
        if (typed % 1000 == 0)
            QCoreApplication::processEvents();
    }
    made.lastMsPerKey = msPerKey();
    if (page.text().size() != text.size() + LongLine)
        made.lastMsPerKey = -1;
    return made;
}

void BM_TypeALineLong(benchmark::State& state) {
    const QString shortText = shortLinesText();
    GrownLine sum;
    double shortSum = 0;
    for (auto _ : state) {
        const Typing shortLine = typeOnASourcePage(shortText, 1000, 10);
        const GrownLine grown = typeALineLong();
        if (shortLine.msPerKey < 0 || grown.lastMsPerKey < 0) {
            state.SkipWithError("a page did not give back what was typed");
            return;
        }
        state.SetIterationTime(grown.lastMsPerKey * Keys / 1000);
        sum.firstMsPerKey += grown.firstMsPerKey;
        sum.lastMsPerKey += grown.lastMsPerKey;
        shortSum += shortLine.msPerKey;
    }
    const double n = double(state.iterations());
    state.counters["first_keys_ms"] = sum.firstMsPerKey / n;
    state.counters["last_keys_ms"] = sum.lastMsPerKey / n;
    state.counters["last_to_first_ratio"] = ratio(sum.lastMsPerKey, sum.firstMsPerKey);
    state.counters["short_line_key_ms"] = shortSum / n;
    state.counters["last_to_short_ratio"] = ratio(sum.lastMsPerKey, shortSum);
}
BENCHMARK(BM_TypeALineLong)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// A query tab of the studio shown in a window of its own, empty, the caret in its text.
struct QueryTab {
    QueryStudioViewController studio;
    QueryStudioContentViewController* tab = nullptr;
    QueryTab() {
        tab = studio.addQueryPage(QStringLiteral("Query"));
        QWidget* page = tab->view();
        page->resize(1024, 768);
        page->show();
        tab->query()->setFocus();
        QCoreApplication::processEvents();
    }
};

// Words of many lengths, as a long statement or paragraph has them: the rows of a wrapped line end at its
// spaces.
QString words(qsizetype length) {
    static const QStringList made{QStringLiteral("select"),    QStringLiteral("customer_name,"),
                                  QStringLiteral("a"),         QStringLiteral("WHERE"),
                                  QStringLiteral("inventory"), QStringLiteral("(1,"),
                                  QStringLiteral("2)"),        QStringLiteral("unremarkable")};
    QString line;
    line.reserve(length + 20);
    for (int word = 0; line.size() < length; ++word)
        line += made.at((word * 5) % made.size()) + QLatin1Char(' ');
    line.truncate(length);
    return line;
}

// Keys typed in the middle of line `line` of a shown query tab holding `text` (its lines wrapped at the
// tab's width), each followed by its paint, in ms per key; -1 when the tab did not give back what was typed.
double msPerKeyInAQueryTab(const QString& text, int line, int column) {
    QueryTab shown;
    shown.tab->setQueryText(text);
    QPlainTextEdit* query = shown.tab->query();
    QCoreApplication::processEvents();
    const QString lineText = text.split(QLatin1Char('\n')).at(line);
    int place = column;
    for (const QString& before : text.split(QLatin1Char('\n')).mid(0, line))
        place += int(before.size()) + 1;
    QAccessibleTextInterface* reader = QAccessible::queryAccessibleInterface(query)->textInterface();
    reader->setCursorPosition(place);
    QCoreApplication::processEvents();
    const auto start = std::chrono::steady_clock::now();
    for (int key = 0; key < Keys; ++key) {
        typeX(query);
        QCoreApplication::processEvents();
    }
    const double ms = msSince(start) / Keys;
    return shown.tab->queryText().size() == text.size() + Keys && !lineText.isEmpty() ? ms : -1;
}

// Keys typed in the middle of a wrapped 200,000-character line of words in a query tab, whose pieces are cut
// again where its rows end as the keys move words from row to row, beside keys on a short line of the same
// tab: the time of a key and their ratio.
void BM_TypeOnAWrappedLongLine(benchmark::State& state) {
    const QString longText = QStringLiteral("SELECT\n") + words(LongLine) + QStringLiteral("\nEND");
    QString shortText;
    for (int line = 0; line < 2000; ++line)
        shortText += QStringLiteral("SELECT count%1 FROM t%1 WHERE x = %1;\n").arg(line);
    double longSum = 0;
    double shortSum = 0;
    for (auto _ : state) {
        const double shortKey = msPerKeyInAQueryTab(shortText, 1000, 10);
        const double longKey = msPerKeyInAQueryTab(longText, 1, int(LongLine / 2));
        if (shortKey < 0 || longKey < 0) {
            state.SkipWithError("the tab did not give back what was typed");
            return;
        }
        state.SetIterationTime(longKey * Keys / 1000);
        longSum += longKey;
        shortSum += shortKey;
    }
    const double n = double(state.iterations());
    state.counters["keys"] = Keys;
    state.counters["short_key_ms"] = shortSum / n;
    state.counters["long_key_ms"] = longSum / n;
    state.counters["key_ratio"] = ratio(longSum, shortSum);
}
BENCHMARK(BM_TypeOnAWrappedLongLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr const char* kHoldClipboard = "--hold-clipboard=";

bool onADisplay() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The clipboard's owner in another process: this program run with kHoldClipboard, which says "held" once it
// owns the line and quits when another owner takes it, when its parent ends it, or after a minute.
int holdClipboard(int argc, char** argv, qsizetype length) {
    QApplication app(argc, argv);
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->setText(minified(length));
    QObject::connect(clipboard, &QClipboard::dataChanged, &app, [clipboard] {
        if (!clipboard->ownsClipboard())
            QCoreApplication::quit();
    });
    QTimer::singleShot(60'000, &app, &QCoreApplication::quit);
    fputs("held\n", stdout);
    fflush(stdout);
    return app.exec();
}

// Ctrl+V of one line from outside into an empty query tab, until it is shown and painted.
double msToPaste(qsizetype length) {
    QueryTab shown;
    QPlainTextEdit* query = shown.tab->query();
    QProcess owner;
    if (onADisplay()) {
        owner.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("%1%2").arg(QLatin1String(kHoldClipboard)).arg(length)});
        if (!owner.waitForReadyRead(30'000) || !owner.readLine().startsWith("held"))
            return -1;
    } else {
        QApplication::clipboard()->setText(minified(length));
    }
    QCoreApplication::processEvents();
    const auto start = std::chrono::steady_clock::now();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::sendEvent(query, &press);
    shown.tab->view()->repaint();
    QCoreApplication::processEvents();
    const double ms = msSince(start);
    owner.kill();
    owner.waitForFinished(10'000);
    return shown.tab->queryText().size() == length ? ms : -1;
}

void BM_PasteALongLine(benchmark::State& state) {
    double sums[4] = {};
    const qsizetype lengths[4] = {10'000, 100'000, 500'000, 2'000'000};
    for (auto _ : state) {
        double total = 0;
        for (int i = 0; i < 4; ++i) {
            const double ms = msToPaste(lengths[i]);
            if (ms < 0) {
                state.SkipWithError("the tab did not give back what was pasted");
                return;
            }
            sums[i] += ms;
            total += ms;
        }
        state.SetIterationTime(total / 1000);
    }
    const double n = double(state.iterations());
    state.counters["paste_10k_ms"] = sums[0] / n;
    state.counters["paste_100k_ms"] = sums[1] / n;
    state.counters["paste_500k_ms"] = sums[2] / n;
    state.counters["paste_2M_ms"] = sums[3] / n;
    state.counters["ratio_100k_to_10k"] = ratio(sums[1], sums[0]);
    state.counters["ratio_500k_to_10k"] = ratio(sums[2], sums[0]);
    state.counters["ratio_2M_to_10k"] = ratio(sums[3], sums[0]);
    state.SetLabel(onADisplay() ? "pasted from another process on the display" : "offscreen");
}
BENCHMARK(BM_PasteALongLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// One round of what a reader and an input method ask at the caret, as a screen reader does at each caret
// move. Returns the characters handed back, so nothing is optimised away.
qsizetype askAtTheCaret(QPlainTextEdit* query) {
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(query)->textInterface();
    int start = 0;
    int end = 0;
    const int caret = text->cursorPosition();
    qsizetype handed = text->characterCount();
    handed += text->text(qMax(0, caret - 10), caret).size();
    handed += text->attributes(caret, &start, &end).size();
    handed += text->characterRect(caret).width();
    for (const auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                QAccessible::SentenceBoundary, QAccessible::LineBoundary})
        handed += text->textAtOffset(caret, boundary, &start, &end).size();
    handed += text->textBeforeOffset(caret, QAccessible::WordBoundary, &start, &end).size();
    handed += text->textAfterOffset(caret, QAccessible::LineBoundary, &start, &end).size();
    handed += query->inputMethodQuery(Qt::ImSurroundingText).toString().size();
    return handed;
}

// Rounds of questions at the caret in the middle of one shown query line of `length` characters, in ms per
// round.
double msPerRoundAtTheCaret(qsizetype length, int rounds) {
    QueryTab shown;
    QPlainTextEdit* query = shown.tab->query();
    query->setPlainText(minified(length));
    QTextCursor caret = query->textCursor();
    caret.setPosition(int(length / 2));
    query->setTextCursor(caret);
    shown.tab->view()->repaint();
    QCoreApplication::processEvents();
    askAtTheCaret(query); // the first round, apart
    qsizetype handed = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds; ++round)
        handed += askAtTheCaret(query);
    benchmark::DoNotOptimize(handed);
    return msSince(start) / rounds;
}

void BM_ReaderAtTheCaretOfALongLine(benchmark::State& state) {
    constexpr int Rounds = 20;
    double shortSum = 0;
    double longSum = 0;
    for (auto _ : state) {
        const double shortRound = msPerRoundAtTheCaret(10'000, Rounds);
        const double longRound = msPerRoundAtTheCaret(2'000'000, Rounds);
        state.SetIterationTime(longRound * Rounds / 1000);
        shortSum += shortRound;
        longSum += longRound;
    }
    const double n = double(state.iterations());
    state.counters["round_10k_ms"] = shortSum / n;
    state.counters["round_2M_ms"] = longSum / n;
    state.counters["ratio_2M_to_10k"] = ratio(longSum, shortSum);
}
BENCHMARK(BM_ReaderAtTheCaretOfALongLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && qstrncmp(argv[1], kHoldClipboard, qstrlen(kHoldClipboard)) == 0)
        return holdClipboard(argc, argv, QByteArray(argv[1] + qstrlen(kHoldClipboard)).toLongLong());
    return runGuiBenchmarks(argc, argv, [] {
        registerShellClasses();
        // Readers meet the editors through the program's own accessibility interface.
        TextEditAccessible::install();
        Device::setOverrideForTesting(QSizeF(1024, 768));
    });
}
