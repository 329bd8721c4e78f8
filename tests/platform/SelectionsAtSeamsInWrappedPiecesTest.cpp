// Where lines wrap, a selection that spans, starts or ends at a seam of a line in pieces is drawn as on the
// line held whole: the row the piece ends in, a row of its own or one the next piece goes on along, shows no
// mark of a selected line end, with the editor focused or not.
#include "platform/text/ExactPlainText.h"
#include "platform/text/WrappedPiecesLayout.h"
#include "support/DesktopFonts.h"
#include "support/PiecesBeside.h"
#include "support/WrappedRows.h"

#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace selections_at_seams_in_wrapped_pieces {

using namespace Qt::Literals::StringLiterals;
using namespace wrapped_rows;
using pieces::BesideOptions;
using pieces::PiecesBeside;

constexpr int kWait = 5000;

// The caret shown without blinking while it lives.
struct SteadyCaret {
    const int flashTime = QApplication::cursorFlashTime();
    SteadyCaret() { QApplication::setCursorFlashTime(0); }
    ~SteadyCaret() { QApplication::setCursorFlashTime(flashTime); }
};

// The user's place of the first seam whose row the next piece goes on along, or not.
int seamOnARow(const PiecesBeside& beside, bool shared) {
    const WrappedPiecesLayout* layout = WrappedPiecesLayout::of(&beside.pieced);
    for (QTextBlock block = beside.pieced.document()->begin(); block.isValid(); block = block.next())
        if (beside.pieced.exact->continuesLine(block.blockNumber()) && layout->rowGoesOn(block) == shared &&
            block.length() > 1)
            return beside.pieced.exact->realPosition(block.position() + block.length() - 1);
    return -1;
}

// `editor`'s `area` as drawn with it focused, its caret shown, or with the selection's colours of an editor
// without the keyboard.
QImage drawn(QPlainTextEdit& editor, const QRect& area, bool focused) {
    if (focused) {
        editor.activateWindow();
        editor.setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor.hasFocus(); }, kWait));
    } else {
        editor.clearFocus();
    }
    return editor.viewport()->grab().toImage().copy(area);
}

int pixelsApart(const QImage& shown, const QImage& wanted) {
    int apart = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            apart += shown.pixel(x, y) != wanted.pixel(x, y) ? 1 : 0;
    return apart;
}

struct Rows {
    const char* name;
    // Whether the seam sought is one the next piece goes on along the row at.
    bool shared;
    int width;
};

struct Selection {
    const char* name;
    // From and to, counted from the seam.
    int from;
    int to;
};

void expectNoLineEndMarkedAtASeam(const Rows& row) {
    const SteadyCaret steady;
    const std::vector<Selection> selections = {{"across the seam", -5, 5},
                                               {"backwards across the seam", 5, -5},
                                               {"ending at the seam", -5, 0},
                                               {"starting at the seam", 0, 5},
                                               {"from a row before to one after", -40, 40}};
    const QString text =
        u"a short line\n"_s + wordsOfManyLengths(700) + u"\n"_s + pieces::letters(500) + u"\nend"_s;
    for (const QFont& font :
         {desktop_fonts::fontOfTheAppsEditors(), desktop_fonts::fixedFontOfTheDesktop()}) {
        PiecesBeside beside(text, {QPlainTextEdit::WidgetWidth, 64, {row.width, 400}, font});
        ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAlike(); }, kWait));
        const int seam = seamOnARow(beside, row.shared);
        ASSERT_GE(seam, 0) << row.name;
        for (const Selection& selection : selections)
            for (const bool focused : {false, true}) {
                SCOPED_TRACE(font.family().toStdString() + ", " + row.name + ", " + selection.name +
                             (focused ? ", focused" : ", not focused"));
                beside.place(seam + selection.from, seam + selection.to);
                const QRect first = caretRectAt(*beside.whole, seam + std::min(selection.from, selection.to));
                const QRect last = caretRectAt(*beside.whole, seam + std::max(selection.from, selection.to));
                const QRect area(0, first.top(), beside.pieced.viewport()->width(),
                                 last.bottom() + 1 - first.top());
                const QImage shown = drawn(beside.pieced, area, focused);
                const QImage wanted = drawn(*beside.whole, area, focused);
                EXPECT_EQ(pixelsApart(shown, wanted), 0);
            }
    }
}

// Rows longer than a piece: the row a piece ends in goes on in the next piece.
TEST(SelectionsAtSeamsInWrappedPiecesTest, noLineEndIsMarkedAtASeamOnASharedRow) {
    expectNoLineEndMarkedAtASeam({"a shared row", true, 1100});
}

// The row a piece ends in is a row of its own, the line wrapping after the space it ends in: that space
// shows unselected, as at the end of any row the line wraps at.
TEST(SelectionsAtSeamsInWrappedPiecesTest, noLineEndIsMarkedAtASeamEndingARow) {
    expectNoLineEndMarkedAtASeam({"a row of its own", false, 420});
}

} // namespace selections_at_seams_in_wrapped_pieces
