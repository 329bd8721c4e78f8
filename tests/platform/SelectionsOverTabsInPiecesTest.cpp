// A selection over tabs on a line in pieces is drawn as on the line held whole: on a later piece's part of
// a shared row and on a piece's later rows where lines wrap, and on a joined row's later pieces where they
// do not.
#include "platform/text/ExactPlainText.h"
#include "platform/text/WrappedPiecesLayout.h"
#include "support/DesktopFonts.h"
#include "support/EventuallyAsserts.h"
#include "support/PiecesEditor.h"
#include "support/WrappedRows.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace selections_over_tabs_in_pieces {

using namespace Qt::Literals::StringLiterals;
using namespace wrapped_rows;

constexpr int kWait = 5000;
// Where the line starts, after "S0\n".
constexpr int kLineStart = 3;

// Letters and digits, with a tab at each of `tabs` and each of `put` in its place: rows break only at the
// tabs.
QString lineWithTabs(int length, const std::vector<int>& tabs,
                     const std::vector<std::pair<int, char16_t>>& put = {}) {
    QString line;
    for (int i = 0; i < length; ++i)
        line += i % 3 == 2 ? QChar(u'0' + i % 10) : QChar(u'a' + i % 26);
    for (const int at : tabs)
        line[at] = u'\t';
    for (const auto& [at, character] : put)
        line[at] = character;
    return line;
}

struct Case {
    const char* what;
    std::vector<int> tabs;
    // The selection, in places of the line: none where they are one.
    int from;
    int to;
    // Characters put in places of the line.
    std::vector<std::pair<int, char16_t>> put = {};
};

// A font the lines are drawn in, and its name in a failure.
struct Font {
    const char* name;
    QFont font;
};

// The platform's fixed-pitch and proportional fonts, and the fixed-pitch one as the X11 desktop gives it.
std::vector<Font> fonts() {
    return {{"fixed pitch", QFontDatabase::systemFont(QFontDatabase::FixedFont)},
            {"proportional", QFontDatabase::systemFont(QFontDatabase::GeneralFont)},
            {"the desktop's fixed pitch", desktop_fonts::fixedFontOfTheDesktop()}};
}

// `editor`'s `area` as drawn with the editor focused and its caret shown, a bar or, in overwrite mode, the
// character after it inverted.
QImage shownWithCaret(QPlainTextEdit& editor, const QRect& area, bool overwrite) {
    editor.setOverwriteMode(overwrite);
    editor.activateWindow();
    editor.setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.hasFocus(); }, kWait));
    const QImage shown = editor.viewport()->grab().toImage().copy(area);
    editor.setOverwriteMode(false);
    return shown;
}

int imagesApart(const QImage& shown, const QImage& wanted) {
    int apart = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            apart += shown.pixel(x, y) != wanted.pixel(x, y) ? 1 : 0;
    return apart;
}

// The caret shown without blinking while it lives.
struct SteadyCaret {
    const int flashTime = QApplication::cursorFlashTime();
    SteadyCaret() { QApplication::setCursorFlashTime(0); }
    ~SteadyCaret() { QApplication::setCursorFlashTime(flashTime); }
};

// Selects `c` on `pieced` and on a plain editor beside it holding the line whole, and compares the rows the
// selection spans as drawn; with `caret`, also with the caret shown in each in turn, in insert and in
// overwrite mode.
void expectSelectionDrawnAsOnTheLineHeldWhole(pieces::PiecesEditor& pieced, const QString& received,
                                              const Case& c, bool caret = false) {
    const auto whole = wholeLinesBeside(pieced, received);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowStarts(pieced) == rowStarts(*whole); }, kWait));
    for (QPlainTextEdit* editor : {static_cast<QPlainTextEdit*>(&pieced), whole.get()}) {
        QTextCursor cursor(editor->document());
        cursor.setPosition(documentPosition(*editor, kLineStart + c.from));
        cursor.setPosition(documentPosition(*editor, kLineStart + c.to), QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
    }
    const QRect first = caretRectAt(*whole, kLineStart + c.from);
    const QRect last = caretRectAt(*whole, kLineStart + c.to);
    const QRect rows(0, first.top(), pieced.viewport()->width(), last.bottom() + 1 - first.top());
    EXPECT_EQ(pixelsApart(pieced, *whole, rows), 0);
    if (!caret)
        return;
    for (const bool overwrite : {false, true})
        EXPECT_EQ(
            imagesApart(shownWithCaret(pieced, rows, overwrite), shownWithCaret(*whole, rows, overwrite)), 0)
            << (overwrite ? "overwrite mode" : "insert mode");
}

// Pieces of 256 in rows that hold about a piece and a half, so that the pieces go on along them.
TEST(SelectionsOverTabsInPiecesTest, aSelectionOverTabsOnWrappedPiecesIsDrawnAsOnTheLineHeldWhole) {
    constexpr int kPiece = 256;
    std::vector<Case> cases = {
        {"across tabs on a later piece's part of a shared row", {300, 330, 350}, 290, 360},
        {"from the piece before across the seam and the tabs after it", {258, 300, 350}, 200, 355},
        {"across tabs on a piece's next row", {300, 410, 430, 450}, 405, 460},
        {"over a shared row and the piece's next row", {300, 350, 410, 450}, 280, 470},
        {"over a tab ending the piece before and tabs after the seam", {250, 300, 330}, 240, 340},
    };
    // The shared row ends in a tab, the text after it too long for the row, and so does the piece's next
    // row: the two tabs hang past the rows' text, shown where selected, and the next row's starts at each of
    // a stop's worth of places, so that in some it starts before the shared row's ends and ends elsewhere.
    for (int hanging = 440; hanging <= 452; ++hanging)
        cases.push_back({"a tab hanging at the end of a shared row and one at the piece's next row's end",
                         {300, 350, hanging},
                         280,
                         hanging + 5});
    for (const Font& font : fonts()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(font.name) + ", " + c.what + " (" + std::to_string(c.tabs.back()) + ")");
            const QString line = lineWithTabs(1000, c.tabs);
            const QString received = u"S0\n"_s + line + u"\nEND\n"_s;
            pieces::PiecesEditor pieced(kPiece);
            pieced.setTabStopDistance(77);
            pieced.setFont(font.font);
            const QFontMetrics metrics(pieced.font());
            pieced.resize(metrics.horizontalAdvance(line.left(kPiece * 3 / 2)) + 40, 400);
            pieced.exact->setText(received);
            pieced.show();
            ASSERT_EVENTUALLY(wrapWidth(pieced) > 0, kWait);
            ASSERT_TRUE(
                WrappedPiecesLayout::of(&pieced)->continuesRow(pieced.document()->findBlockByNumber(2)));
            expectSelectionDrawnAsOnTheLineHeldWhole(pieced, received, c);
            EXPECT_EQ(pieced.exact->text(), received);
        }
    }
}

// Each of `cases` on a line of 200 in pieces of 64 on one row wide enough to show it whole, in each of the
// fonts, drawn as on the line held whole.
void expectJoinedRowsDrawnAsOnTheLineHeldWhole(const std::vector<Case>& cases) {
    constexpr int kPiece = 64;
    const SteadyCaret steady;
    for (const Font& font : fonts()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(font.name) + ", " + c.what);
            const QString line = lineWithTabs(200, c.tabs, c.put);
            const QString received = u"S0\n"_s + line + u"\nEND\n"_s;
            pieces::PiecesEditor pieced(kPiece);
            pieced.setLineWrapMode(QPlainTextEdit::NoWrap);
            pieced.setFont(font.font);
            pieced.resize(QFontMetrics(pieced.font()).horizontalAdvance(line) + 400, 300);
            pieced.exact->setText(received);
            pieced.show();
            ASSERT_EVENTUALLY(pieced.viewport()->width() > 0, kWait);
            ASSERT_EQ(pieced.exact->seamCount(), 3);
            expectSelectionDrawnAsOnTheLineHeldWhole(pieced, received, c, true);
            EXPECT_EQ(pieced.horizontalScrollBar()->value(), 0);
            EXPECT_EQ(pieced.exact->text(), received);
        }
    }
}

// The seams are at 64, 128 and 192. The tabs go to the row's stops with the selection on them as without it,
// and about a seam the selection spans, starts or ends at, the ink of a glyph reaching over it (the left of a
// 'j' or a 'y' starting the later piece, the right of an 'x' ending the one before) is drawn as on the line
// held whole, not cut off by a piece's own fill or left outside the selection's; no mark of a line end shows
// at a seam; and so is the caret about it, a bar or a character inverted, with or without a selection.
// Which cases show it depends on the font.
TEST(SelectionsOverTabsInPiecesTest, aSelectionOverTabsOnAJoinedRowIsDrawnAsOnTheLineHeldWhole) {
    expectJoinedRowsDrawnAsOnTheLineHeldWhole({
        {"across tabs on a later piece", {70, 80, 100}, 68, 105},
        {"from a piece before across the seam and the tabs after it", {65, 66, 90, 140}, 40, 145},
        {"across tabs on the last piece", {70, 130, 140, 150}, 135, 160},
        {"over a tab ending a piece and tabs after the seam", {60, 70, 80}, 50, 90},
        {"over a whole piece with tabs", {20, 70, 80, 100, 130}, 10, 150},
        {"ending a character past a seam", {30, 50, 100}, 40, 129},
        {"backwards, from tabs after a seam to a character before it", {130, 133, 140}, 145, 127},
        {"starting at a seam, an 'x' ending the piece before", {100}, 128, 150, {{127, u'x'}}},
        {"ending at a seam, a 'j' starting the piece after", {100}, 100, 128, {{128, u'j'}}},
        {"ending past a seam on a character of no width", {100}, 100, 129, {{128, u'\u200b'}}},
        {"ending past a seam on a joiner", {100}, 100, 129, {{128, u'\u200d'}}},
        {"starting at a seam on a character of no width", {150}, 128, 160, {{128, u'\u200b'}}},
        {"none, the caret past a character of no width after a seam", {}, 129, 129, {{128, u'\u200b'}}},
        {"none, the caret before a seam, a character of no width after it", {}, 126, 126, {{128, u'\u200b'}}},
        {"from a seam to the next, an 'x' and a 'j' at each",
         {},
         64,
         128,
         {{63, u'x'}, {64, u'j'}, {127, u'x'}, {128, u'j'}}},
        {"backwards, from a seam to a seam",
         {30},
         128,
         64,
         {{63, u'x'}, {64, u'y'}, {127, u'x'}, {128, u'y'}}},
        {"none, the caret on the character before a seam, a 'j' after it", {100}, 127, 127, {{128, u'j'}}},
        {"none, the caret at a seam between an 'x' and a 'j'", {}, 128, 128, {{127, u'x'}, {128, u'j'}}},
    });
}

// A piece ending in a glyph whose ink reaches past its advance ('f' in the proportional font): the pieces
// after it go on from its advance, as the line held whole does, not from its natural width, which takes the
// ink in (they stood a pixel right).
TEST(SelectionsOverTabsInPiecesTest, aPieceEndingInInkPastItsAdvanceIsFollowedAsOnTheLineHeldWhole) {
    expectJoinedRowsDrawnAsOnTheLineHeldWhole({
        {"none, an 'f' ending a piece", {}, 10, 10, {{127, u'f'}}},
        {"starting at a seam, an 'f' ending the piece before", {100}, 128, 150, {{127, u'f'}}},
    });
}

} // namespace selections_over_tabs_in_pieces
