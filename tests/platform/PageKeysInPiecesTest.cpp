// PageUp and PageDown, with Shift and without, on text with lines in pieces leave the caret, the selection
// and the view where a plain editor holding the lines whole leaves them, whether lines wrap or not.
#include "platform/text/ExactPlainText.h"
#include "platform/text/WrappedPiecesLayout.h"
#include "support/DesktopFonts.h"
#include "support/PiecesBeside.h"
#include "support/WrappedRows.h"

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace page_keys_in_pieces {

using namespace Qt::Literals::StringLiterals;
using namespace wrapped_rows;
using pieces::expectDrawnAlike;
using pieces::PiecesBeside;

constexpr int kWait = 5000;

struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool page() const { return key == Qt::Key_PageUp || key == Qt::Key_PageDown; }
};

std::string nameOf(const Press& press) {
    std::string name = press.modifiers & Qt::ShiftModifier ? "Shift+" : "";
    name += press.modifiers & Qt::ControlModifier ? "Ctrl+" : "";
    return name + QKeySequence(press.key).toString().toStdString();
}

QString escaped(const QString& text) {
    QString shown;
    for (const QChar c : text)
        shown += c == u'\n' ? u"\\n"_s : c == u'\t' ? u"\\t"_s : QString(c);
    return shown;
}

// Words, a tab now and then between them, a face among them in some lines.
QString randomLine(std::mt19937& random, int length, bool rich) {
    static const QStringList words{
        u"select"_s,      u"a"_s,   u"customer_name,"_s, u"of"_s, u"the"_s, u"WHERE"_s,
        u"x"_s,           u"(1,"_s, u"inventory"_s,      u"to"_s, u"=="_s,  u"ok"_s,
        u"unremarkable"_s};
    QString line;
    while (line.size() < length) {
        line += words.at(random() % words.size());
        line += rich && random() % 9 == 0 ? u'\t' : u' ';
        if (rich && random() % 40 == 0)
            line += u"\U0001F600 "_s;
    }
    line.truncate(length);
    if (line.endsWith(QChar::highSurrogate(0x1F600)))
        line.chop(1);
    return line;
}

// Where lines do not wrap, more of them, so that there are pages to go by.
QString randomText(std::mt19937& random, bool wraps, bool rich) {
    QStringList lines;
    const int count = wraps ? 3 + int(random() % 7) : 12 + int(random() % 20);
    for (int i = 0; i < count; ++i)
        lines.append(
            randomLine(random, random() % 3 == 0 ? int(random() % 20) : 90 + int(random() % 260), rich));
    return lines.join(u'\n');
}

Press randomPress(std::mt19937& random, bool rich) {
    static const std::vector<Press> keys{
        {Qt::Key_PageDown, {}},
        {Qt::Key_PageUp, {}},
        {Qt::Key_PageDown, Qt::ShiftModifier},
        {Qt::Key_PageUp, Qt::ShiftModifier},
        {Qt::Key_PageDown, {}},
        {Qt::Key_PageUp, {}},
        {Qt::Key_PageDown, Qt::ShiftModifier},
        {Qt::Key_PageUp, Qt::ShiftModifier},
        {Qt::Key_Down, {}},
        {Qt::Key_Up, {}},
        {Qt::Key_Down, Qt::ShiftModifier},
        {Qt::Key_Up, Qt::ShiftModifier},
        {Qt::Key_Right, {}},
        {Qt::Key_End, {}},
        {Qt::Key_Backspace, Qt::ControlModifier},
        {Qt::Key_X, {}},
        {Qt::Key_V, Qt::ControlModifier},
    };
    return keys.at(random() % (rich ? keys.size() : keys.size() - 1));
}

// Words, no tabs or faces: lines of 200 in pieces of 64 between short ones, more than a view holds.
QString proseLines(int count) {
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(i % 3 == 1 ? u"short line"_s : wordsOfManyLengths(200 + 7 * i));
    return lines.join(u'\n');
}

struct PageCase {
    const char* name;
    QPlainTextEdit::LineWrapMode wrap;
    int anchor;
    int caret;
    int view;
    std::vector<Press> keys;
};

TEST(PageKeysInPiecesTest, pageKeysLandAsOnTheLinesHeldWhole) {
    const Press down{Qt::Key_PageDown, {}};
    const Press up{Qt::Key_PageUp, {}};
    const Press selectDown{Qt::Key_PageDown, Qt::ShiftModifier};
    const Press selectUp{Qt::Key_PageUp, Qt::ShiftModifier};
    const Press typed{Qt::Key_X, {}};
    const Press lineUp{Qt::Key_Up, {}};
    const Press wordBack{Qt::Key_Backspace, Qt::ControlModifier};
    const auto noWrap = QPlainTextEdit::NoWrap;
    const auto wraps = QPlainTextEdit::WidgetWidth;
    const std::vector<PageCase> cases{
        {"unwrapped, PageDown from the first line", noWrap, 5, 5, 0, {down}},
        {"unwrapped, PageDown twice", noWrap, 30, 30, 0, {down, down}},
        {"unwrapped, PageDown to the last page and back up", noWrap, 30, 30, 0, {down, down, down, up, up}},
        {"unwrapped, Shift+PageDown keeps the anchor", noWrap, 30, 30, 0, {selectDown}},
        {"unwrapped, PageUp with a selection in a line in pieces", noWrap, 1500, 1502, 8, {up}},
        {"unwrapped, Shift+PageUp from the last line", noWrap, 2600, 2600, 30, {selectUp}},
        {"unwrapped, PageDown with the caret above the view", noWrap, 156, 156, 1, {down}},
        // The rows the toolkit counts anew after a key typed over a selection reach as far past the key
        // as the selection was long.
        {"unwrapped, PageDown after a key typed over many lines", noWrap, 200, 1500, 0, {typed, down}},
        // The toolkit tells of no caret move for a word taken out before the caret: the page keys after it
        // aim at the y the ones before it found.
        {"unwrapped, a word taken out at the last line between page keys",
         noWrap,
         30,
         30,
         0,
         {down, down, down, wordBack, up}},
        {"wrapped, PageDown from the first row", wraps, 5, 5, 0, {down}},
        {"wrapped, PageDown twice and PageUp", wraps, 100, 100, 0, {down, down, up}},
        {"wrapped, Shift+PageDown keeps the anchor", wraps, 100, 100, 0, {selectDown, selectDown}},
        {"wrapped, PageUp with a selection", wraps, 1200, 1203, 20, {up}},
        {"wrapped, Shift+PageUp from part way down", wraps, 1500, 1500, 25, {selectUp, selectUp}},
        // The toolkit takes a word out from the caret back and keeps the y the page keys aim at.
        {"wrapped, PageDown, a word taken out and PageDown", wraps, 5, 5, 0, {down, wordBack, down}},
        {"wrapped, PageDown, a word taken out and PageUp", wraps, 60, 60, 0, {down, wordBack, up}},
        // The seams moved after the word went move the caret's place in the document, not the user's.
        {"wrapped, two pages down, a word out, two up", wraps, 485, 485, 0, {down, down, wordBack, up, up}},
        // A word's start taken out at a piece's start, so that the rest fits the row before, which the
        // piece before ends; the seam not moved yet.
        {"wrapped, Up after a word's start out at a seam", wraps, 160, 160, 0, {wordBack, lineUp}},
        {"wrapped, PageUp after a word's start out at a seam", wraps, 160, 160, 0, {wordBack, up}},
    };
    const QString text = proseLines(24);
    for (const PageCase& each : cases) {
        SCOPED_TRACE(each.name);
        PiecesBeside beside(text, {.wrap = each.wrap});
        ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAndScrollRangeAlike(); }, kWait))
            << "scrolls as far as " << beside.pieced.verticalScrollBar()->maximum()
            << ", on the lines held whole " << beside.whole->verticalScrollBar()->maximum();
        beside.place(each.anchor, each.caret, each.view);
        ASSERT_TRUE(beside.alike()) << beside.apart();
        for (const Press& press : each.keys) {
            if (press.page()) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAndScrollRangeAlike(); }, kWait))
                    << "before " << nameOf(press) << " scrolls as far as "
                    << beside.pieced.verticalScrollBar()->maximum() << ", on the lines held whole "
                    << beside.whole->verticalScrollBar()->maximum();
            }
            QTest::keyClick(&beside.pieced, press.key, press.modifiers);
            QTest::keyClick(beside.whole.get(), press.key, press.modifiers);
            EXPECT_TRUE(beside.alike()) << nameOf(press) << ": " << beside.apart();
        }
    }
}

// Short lines with a tab, a long line of words with tabs and a face, short lines again.
QString shortLinesAroundALongOne(int longLength) {
    QStringList words;
    for (int i = 0; i < 1000; ++i)
        words.append(u"w%1"_s.arg(i, 4, 10, QChar(u'0')) + (i % 37 == 5 ? u"\t"_s : QString()) +
                     (i == 150 ? u"\U0001F600"_s : QString()));
    QString text;
    for (int i = 0; i < 40; ++i)
        text += u"short line %1\tx\n"_s.arg(i, 2, 10, QChar(u'0'));
    text += words.join(u' ').left(longLength) + u'\n';
    for (int i = 40; i < 80; ++i)
        text += u"short line %1\tx\n"_s.arg(i);
    return text;
}

struct PlacedPageCase {
    const char* name;
    int longLength;
    int height;
    std::vector<Press> before;
};

// Pieces of 1,024 in a proportional font, 570 wide: the caret placed by Down and Up, both editors alike,
// then PageDown twice and PageUp twice over the long line. The rows are 16 high, their text 15.125: the
// toolkit scrolls by whole pixels, so a view whose top row is part way down a line stands at the row
// before's text bottom taken down (the view went down) or up (it went up) to a pixel, and a page ends at the
// first row whose text does not fit below that. Where the view is 448 or 463 high, a row's text ends on the
// view's last pixel or just past it (the line whole, view 448: PageDown from 3246 lands at 5000, view 100).
// The caret's row is brought into view only where its text reaches past the view as the rows stand before
// that rounding (the line cut to 2,100, view 448: PageDown from 1812 leaves the view at 59).
TEST(PageKeysInPiecesTest, pageKeysOverALongLineInAProportionalFontLandAsOnTheLinesHeldWhole) {
    const QFont font = desktop_fonts::fontOfTheAppsEditors();
    const Press down{Qt::Key_Down, {}};
    const Press up{Qt::Key_Up, {}};
    const Press pageDown{Qt::Key_PageDown, {}};
    const Press pageUp{Qt::Key_PageUp, {}};
    const auto times = [](int count, const Press& press) { return std::vector<Press>(count, press); };
    auto downThenUp = times(100, down);
    for (const Press& press : times(20, up))
        downThenUp.push_back(press);
    // The editor's height with the fixture's frame and scroll bar: views of 448 and 463.
    const std::vector<PlacedPageCase> cases{
        {"line cut to 2,100, down to line 30, view 448", 2100, 464, times(30, down)},
        {"line cut to 2,100, down to line 30, view 463", 2100, 479, times(30, down)},
        {"line whole, 100 down and 20 up, view 448", 6100, 464, downThenUp},
        {"line whole, 100 down and 20 up, view 463", 6100, 479, downThenUp},
    };
    for (const PlacedPageCase& each : cases) {
        SCOPED_TRACE(each.name);
        PiecesBeside beside(shortLinesAroundALongOne(each.longLength),
                            {.piece = 1024, .size = {570, each.height}, .font = font});
        ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAndScrollRangeAlike(); }, kWait))
            << "scrolls as far as " << beside.pieced.verticalScrollBar()->maximum()
            << ", on the lines held whole " << beside.whole->verticalScrollBar()->maximum();
        beside.place(0, 0, 0);
        for (const Press& press : each.before) {
            QTest::keyClick(&beside.pieced, press.key, press.modifiers);
            QTest::keyClick(beside.whole.get(), press.key, press.modifiers);
        }
        ASSERT_TRUE(beside.alike()) << beside.apart();
        for (const Press& press : {pageDown, pageDown, pageUp, pageUp}) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAndScrollRangeAlike(); }, kWait));
            QTest::keyClick(&beside.pieced, press.key, press.modifiers);
            QTest::keyClick(beside.whole.get(), press.key, press.modifiers);
            EXPECT_TRUE(beside.alike()) << nameOf(press) << ": " << beside.apart();
        }
    }
}

struct SeamDeleteCase {
    const char* name;
    int along;
    std::vector<Press> edit;
};

// Pieces of 1,024 in the query editor's font, a view of 1270 by 706: the caret taken down to the long line
// and along it, an edit at or next to a seam (the pieces tidied after it), PageUp, both editors alike, then
// PageDown lands alike, caret and view.
TEST(PageKeysInPiecesTest, pageDownAfterAnEditAtASeamLandsAsOnTheLinesHeldWhole) {
    const QFont font = desktop_fonts::fontOfTheAppsEditors();
    const Press down{Qt::Key_Down, {}};
    const Press right{Qt::Key_Right, {}};
    const Press wordBack{Qt::Key_Backspace, Qt::ControlModifier};
    const std::vector<SeamDeleteCase> cases{
        {"the word before taken out at the first seam", 1024, {wordBack}},
        {"the word after taken out at the second seam", 2048, {{Qt::Key_Delete, Qt::ControlModifier}}},
        {"a character taken out at the third seam", 3072, {{Qt::Key_Backspace, {}}}},
        {"two words before taken out from past the first seam", 1025, {wordBack, wordBack}},
    };
    for (const SeamDeleteCase& each : cases) {
        SCOPED_TRACE(each.name);
        PiecesBeside beside(shortLinesAroundALongOne(6027),
                            {.piece = 1024, .size = {1286, 722}, .font = font});
        ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAndScrollRangeAlike(); }, kWait));
        beside.place(0, 0, 0);
        std::vector<Press> before{{Qt::Key_Home, Qt::ControlModifier}};
        before.insert(before.end(), 40, down);
        before.insert(before.end(), each.along, right);
        before.insert(before.end(), each.edit.begin(), each.edit.end());
        before.push_back({Qt::Key_PageUp, {}});
        for (const Press& press : before) {
            if (press.page()) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAndScrollRangeAlike(); }, kWait));
            }
            QTest::keyClick(&beside.pieced, press.key, press.modifiers);
            QTest::keyClick(beside.whole.get(), press.key, press.modifiers);
        }
        ASSERT_TRUE(beside.alike()) << beside.apart();
        ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAndScrollRangeAlike(); }, kWait));
        QTest::keyClick(&beside.pieced, Qt::Key_PageDown);
        QTest::keyClick(beside.whole.get(), Qt::Key_PageDown);
        EXPECT_TRUE(beside.alike()) << beside.apart();
    }
}

// Scrolled down to a row a piece starts part way along its line, the rows stand a pixel lower on the line
// held whole, where the view's top is the row before's bottom: a page key stops at the first row at or
// past the caret's y as read there (PageDown from 156 lands at 651, not a row further at 662).
TEST(PageKeysInPiecesTest, pageDownOnWrappedLinesStopsAtTheRowOfTheCaretsYAsOnTheLinesHeldWhole) {
    PiecesBeside beside(proseLines(24));
    ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAndScrollRangeAlike(); }, kWait));
    beside.place(156, 156, 1);
    QTest::keyClick(&beside.pieced, Qt::Key_PageDown);
    QTest::keyClick(beside.whole.get(), Qt::Key_PageDown);
    EXPECT_TRUE(beside.alike()) << beside.apart();
}

// A line's later rows scrolled to the view's top: the view's top row a piece's first (`pieceFirst`) or one
// part way down a piece, scrolled to from rows below (`fromBelow`) or above. Pieces of 200, of a few rows.
constexpr int kTopRowPiece = 200;
struct TopRowCase {
    const char* name;
    bool pieceFirst;
    bool fromBelow;
};

// The view of `beside` scrolled as `each` asks, the scroll bar moved as a drag of it moves it, both alike.
void scrollToTopRow(PiecesBeside& beside, const TopRowCase& each) {
    const QScrollBar* bar = beside.pieced.verticalScrollBar();
    int to = -1;
    for (QTextBlock block = beside.pieced.document()->begin(); block.isValid() && to < 0;
         block = block.next()) {
        const int first = block.firstLineNumber();
        const ExactPlainText* exact = beside.pieced.exact;
        const bool inPieces = exact->continuesLine(block.blockNumber() - 1) ||
                              (!each.pieceFirst && exact->continuesLine(block.blockNumber()));
        if (inPieces && first >= 3 && first + 3 <= bar->maximum() &&
            (each.pieceFirst || block.lineCount() >= 3))
            to = each.pieceFirst ? first : first + 1;
    }
    ASSERT_GE(to, 0);
    beside.place(0, 0, each.fromBelow ? to + 2 : to - 2);
    for (QPlainTextEdit* editor : {static_cast<QPlainTextEdit*>(&beside.pieced), beside.whole.get()})
        editor->verticalScrollBar()->setValue(to);
    ASSERT_EQ(beside.scrolled(beside.pieced), to);
    ASSERT_EQ(beside.scrolled(*beside.whole), to);
}

// Scrolled to a row of a line in pieces, the rows in view are drawn where the plain editor draws them: where
// the top row is part way down a piece, or a piece's first scrolled up to, the toolkit puts the view's top at
// the row before's text bottom, taken up or down to a whole pixel, on both.
TEST(PageKeysInPiecesTest, rowsInViewStandAsOnTheLinesHeldWholeScrolledToARowPartWayDownAPieceOrUpToOne) {
    const std::vector<TopRowCase> cases{
        {"down to a row part way down a piece", false, false},
        {"up to a row part way down a piece", false, true},
        {"up to a piece's first row", true, true},
    };
    for (const TopRowCase& each : cases) {
        SCOPED_TRACE(each.name);
        PiecesBeside beside(proseLines(24), {.piece = kTopRowPiece});
        ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAndScrollRangeAlike(); }, kWait));
        ASSERT_NO_FATAL_FAILURE(scrollToTopRow(beside, each));
        EXPECT_EQ(shownRows(beside.pieced), shownRows(*beside.whole));
    }
}

// Scrolled down to a row a piece starts on part way down its line (by a page key or the scroll bar), the
// view's top stands at the row before's text bottom taken down to a whole pixel, a pixel above the row, on
// the lines held whole; the toolkit puts it at the piece's top. The piece's rows stand that pixel lower in
// it, with the row before drawn above them, and the toolkit's caret rectangle says where each row is drawn,
// also once the view goes on down the piece or back up to that row.
TEST(PageKeysInPiecesTest, rowsInViewStandAsOnTheLinesHeldWholeScrolledDownToAPiecesFirstRow) {
    {
        SCOPED_TRACE("PageDown onto a row a piece starts on");
        PiecesBeside beside(proseLines(24));
        ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAndScrollRangeAlike(); }, kWait));
        beside.place(156, 156, 1);
        QTest::keyClick(&beside.pieced, Qt::Key_PageDown);
        QTest::keyClick(beside.whole.get(), Qt::Key_PageDown);
        ASSERT_TRUE(beside.alike()) << beside.apart();
        EXPECT_EQ(shownRows(beside.pieced), shownRows(*beside.whole));
        expectDrawnAlike(beside);
    }
    SCOPED_TRACE("the scroll bar down to a piece's first row, on down the piece, back up past it and down");
    PiecesBeside beside(proseLines(24), {.piece = kTopRowPiece});
    ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAndScrollRangeAlike(); }, kWait));
    ASSERT_NO_FATAL_FAILURE(scrollToTopRow(beside, {"", true, false}));
    EXPECT_EQ(shownRows(beside.pieced), shownRows(*beside.whole));
    expectDrawnAlike(beside);
    for (const int rows : {1, 1, -1, -1, -1, 1}) {
        for (QPlainTextEdit* editor : {static_cast<QPlainTextEdit*>(&beside.pieced), beside.whole.get()})
            editor->verticalScrollBar()->setValue(editor->verticalScrollBar()->value() + rows);
        ASSERT_EQ(beside.scrolled(beside.pieced), beside.scrolled(*beside.whole));
        EXPECT_EQ(shownRows(beside.pieced), shownRows(*beside.whole))
            << "at " << beside.scrolled(beside.pieced);
        expectDrawnAlike(beside);
    }
    // The row before drawn above the piece's rows, with the selection on it.
    SCOPED_TRACE("part of the row before selected, the view gone up to the caret on it and down again");
    const std::vector<ShownRow> shown = shownRows(*beside.whole);
    ASSERT_LT(shown.front().top, 0);
    beside.place(shown.front().start + 12, shown.front().start, beside.scrolled(beside.pieced));
    EXPECT_EQ(shownRows(beside.pieced), shownRows(*beside.whole));
    expectDrawnAlike(beside);
}

struct KeptYCase {
    const char* name;
    int lines;
    int caret;
    int view;
    std::vector<Press> keys;
};

// Page keys one after another aim at the y the caret had before the first, until the toolkit tells of a
// caret move. Taking out the word before the caret (Ctrl+Backspace) tells of none on the lines held whole:
// neither the word's selection the pieces set for the key nor a seam moved before the caret after it counts.
TEST(PageKeysInPiecesTest, pageKeysAfterAWordTakenOutBeforeTheCaretAimAtTheYKeptBeforeIt) {
    const Press down{Qt::Key_PageDown, {}};
    const Press up{Qt::Key_PageUp, {}};
    const Press selectDown{Qt::Key_PageDown, Qt::ShiftModifier};
    const Press selectUp{Qt::Key_PageUp, Qt::ShiftModifier};
    const Press word{Qt::Key_Backspace, Qt::ControlModifier};
    const Press right{Qt::Key_Right, {}};
    const std::vector<KeptYCase> cases{
        {"PageDown to the last row, the word before taken out, PageUp", 24, 4082, 90, {down, word, up}},
        {"PageUp to the first row, the word before taken out, Shift+PageDown",
         24,
         160,
         0,
         {up, word, selectDown}},
        {"PageDown to the text's end, the word before taken out, Right going nowhere, Shift+PageUp",
         23,
         4132,
         83,
         {down, word, right, selectUp}},
        {"PageUp to a row's start, the word before taken out moving a seam, PageUp and PageDown",
         24,
         765,
         12,
         {up, word, up, down}},
    };
    for (const KeptYCase& each : cases) {
        SCOPED_TRACE(each.name);
        PiecesBeside beside(proseLines(each.lines));
        ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAndScrollRangeAlike(); }, kWait));
        beside.place(each.caret, each.caret, each.view);
        ASSERT_TRUE(beside.alike()) << beside.apart();
        for (const Press& press : each.keys) {
            if (press.page()) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAndScrollRangeAlike(); }, kWait))
                    << nameOf(press);
            }
            QTest::keyClick(&beside.pieced, press.key, press.modifiers);
            QTest::keyClick(beside.whole.get(), press.key, press.modifiers);
            EXPECT_TRUE(beside.alike()) << nameOf(press) << ": " << beside.apart();
        }
    }
}

// A selection over many lines taken out, the pieces tidied after it: a line of its own that the pieces' edit
// placed along a joined row while under way shows at the margin again. Cut down from a run of random keys
// (PageDown landed at the start of that line, not at its end, 15 places short).
TEST(PageKeysInPiecesTest, pageDownOntoALineOnceNearAJoinedRowLandsAsOnTheLinesHeldWhole) {
    std::mt19937 random(24);
    PiecesBeside beside(randomText(random, false, false), {.wrap = QPlainTextEdit::NoWrap});
    ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAndScrollRangeAlike(); }, kWait));
    beside.place(980, 980, 0);
    const Press deleteWord{Qt::Key_Backspace, Qt::ControlModifier};
    for (const Press& press : std::vector<Press>{{Qt::Key_X, {}},
                                                 {Qt::Key_End, {}},
                                                 {Qt::Key_PageUp, {}},
                                                 {Qt::Key_X, {}},
                                                 {Qt::Key_PageDown, Qt::ShiftModifier},
                                                 deleteWord,
                                                 deleteWord,
                                                 {Qt::Key_PageDown, {}}}) {
        if (press.page()) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAndScrollRangeAlike(); }, kWait));
        }
        QTest::keyClick(&beside.pieced, press.key, press.modifiers);
        QTest::keyClick(beside.whole.get(), press.key, press.modifiers);
        // Only where the page key lands is judged: the view is put alike after the other keys.
        if (!press.page() && !beside.alike()) {
            const Place at = placeOf(*beside.whole);
            beside.place(at.anchor, at.caret, beside.scrolled(*beside.whole));
        }
        EXPECT_TRUE(beside.alike()) << nameOf(press) << ": " << beside.apart();
    }
}

struct SeamRowEndCase {
    const char* name;
    int before; // how far before the seam the caret starts
    Press key;
};

// In the fixed font as the desktop gives it, a seam of a wrapped line where a row ends after a space: Right,
// Shift+Right or Ctrl+Right onto it shows the caret at the next row's start, as on the line held whole, and
// the page keys go from there. Cut down from a run of random keys (Shift+PageDown after PageUp landed a row
// short, having kept the y of the row before's end, where Right had left the caret).
TEST(PageKeysInPiecesTest, pageKeysAfterAMoveOntoASeamWhereARowEndsLandAsOnTheLinesHeldWhole) {
    const std::vector<SeamRowEndCase> cases{
        {"Right", 1, {Qt::Key_Right, {}}},
        {"Shift+Right", 1, {Qt::Key_Right, Qt::ShiftModifier}},
        {"Ctrl+Right", 2, {Qt::Key_Right, Qt::ControlModifier}},
    };
    for (const SeamRowEndCase& each : cases) {
        SCOPED_TRACE(each.name);
        std::mt19937 random(14);
        PiecesBeside beside(randomText(random, true, false),
                            {.font = desktop_fonts::fixedFontOfTheDesktop()});
        ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAndScrollRangeAlike(); }, kWait));
        // The first seam after a space that ends a row.
        const WrappedPiecesLayout* layout = WrappedPiecesLayout::of(&beside.pieced);
        ASSERT_NE(layout, nullptr);
        int seam = -1;
        for (QTextBlock block = beside.pieced.document()->begin(); block.isValid() && seam < 0;
             block = block.next())
            if (beside.pieced.exact->continuesLine(block.blockNumber()) && !layout->rowGoesOn(block) &&
                block.text().endsWith(u' '))
                seam = beside.pieced.exact->realPosition(block.position() + block.length() - 1);
        ASSERT_GT(seam, 0);
        beside.place(seam - each.before, seam - each.before, 0);
        QTest::keyClick(&beside.pieced, each.key.key, each.key.modifiers);
        QTest::keyClick(beside.whole.get(), each.key.key, each.key.modifiers);
        ASSERT_TRUE(beside.alike()) << beside.apart();
        EXPECT_EQ(placeOf(beside.pieced).caret, seam);
        const QRect caret = beside.pieced.cursorRect();
        const QRect wanted = beside.whole->cursorRect();
        EXPECT_EQ(std::pair(caret.left(), caret.top()), std::pair(wanted.left(), wanted.top()))
            << "the caret shown";
        for (const Press& press :
             std::vector<Press>{{Qt::Key_PageUp, {}}, {Qt::Key_PageDown, Qt::ShiftModifier}}) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAndScrollRangeAlike(); }, kWait));
            QTest::keyClick(&beside.pieced, press.key, press.modifiers);
            QTest::keyClick(beside.whole.get(), press.key, press.modifiers);
            EXPECT_TRUE(beside.alike()) << nameOf(press) << ": " << beside.apart();
        }
    }
}

// Random keys beside the lines held whole, in `font`. After each page key the caret, the anchor and the view
// must be the plain editor's; where another key left them apart, both are put alike again so that only page
// keys are judged. A failure names the run's text and its keys.
void pressPagesAtRandom(QPlainTextEdit::LineWrapMode wrap, bool rich,
                        const QFont& font = QFontDatabase::systemFont(QFontDatabase::FixedFont)) {
    static const QStringList pastes{u"x\ty"_s, u"a few words "_s, u"two\nlines"_s, u"\t\tindented"_s};
    for (unsigned seed = 1; seed <= 24; ++seed) {
        std::mt19937 random(seed);
        const QString text = randomText(random, wrap != QPlainTextEdit::NoWrap, rich);
        PiecesBeside beside(text, {.wrap = wrap, .font = font});
        ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAndScrollRangeAlike(); }, kWait))
            << "seed " << seed << " scrolls as far as " << beside.pieced.verticalScrollBar()->maximum()
            << ", on the lines held whole " << beside.whole->verticalScrollBar()->maximum();
        const int start = int(random() % (text.size() + 1));
        beside.place(start, start, 0);
        std::string pressed;
        for (int i = 0; i < 30; ++i) {
            const Press press = randomPress(random, rich);
            pressed += nameOf(press) + " ";
            if (press.key == Qt::Key_V)
                QApplication::clipboard()->setText(pastes.at(random() % pastes.size()));
            if (press.page()) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAndScrollRangeAlike(); }, kWait))
                    << "seed " << seed << " after " << pressed << ": scrolls as far as "
                    << beside.pieced.verticalScrollBar()->maximum() << ", on the lines held whole "
                    << beside.whole->verticalScrollBar()->maximum();
            }
            QTest::keyClick(&beside.pieced, press.key, press.modifiers);
            QTest::keyClick(beside.whole.get(), press.key, press.modifiers);
            if (press.page() && !beside.alike()) {
                ADD_FAILURE() << "seed " << seed << ", " << beside.apart() << "\n  text \""
                              << escaped(text).toStdString() << "\"\n  from " << start << ": " << pressed
                              << "\n  text then \"" << escaped(beside.whole->toPlainText()).toStdString()
                              << "\"";
                break;
            }
            ASSERT_EQ(beside.pieced.exact->text(), beside.whole->toPlainText()) << "seed " << seed;
            if (!beside.alike()) {
                const Place at = placeOf(*beside.whole);
                beside.place(at.anchor, at.caret, beside.scrolled(*beside.whole));
                pressed += "(put alike) ";
            }
        }
    }
}

// Also in the fixed font as the desktop gives it.
TEST(PageKeysInPiecesTest, pageKeysAmongOtherKeysLandAsOnTheLinesHeldWholeWhereLinesWrap) {
    for (const QFont& font :
         {QFontDatabase::systemFont(QFontDatabase::FixedFont), desktop_fonts::fixedFontOfTheDesktop()}) {
        SCOPED_TRACE(font.toString().toStdString());
        pressPagesAtRandom(QPlainTextEdit::WidgetWidth, false, font);
    }
}

// Where lines do not wrap.
TEST(PageKeysInPiecesTest, pageKeysAmongOtherKeysLandAsOnTheLinesHeldWholeWhereLinesDoNotWrap) {
    pressPagesAtRandom(QPlainTextEdit::NoWrap, false);
}

// Lines with tabs and faces, and pastes among the keys.
TEST(PageKeysInPiecesTest, pageKeysOnLinesWithTabsAndFacesLandAsOnTheLinesHeldWholeWhereLinesWrap) {
    pressPagesAtRandom(QPlainTextEdit::WidgetWidth, true);
}

// Where lines do not wrap.
TEST(PageKeysInPiecesTest, pageKeysOnLinesWithTabsAndFacesLandAsOnTheLinesHeldWholeWhereLinesDoNotWrap) {
    pressPagesAtRandom(QPlainTextEdit::NoWrap, true);
}

} // namespace page_keys_in_pieces
