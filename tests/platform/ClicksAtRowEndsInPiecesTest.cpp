// A click right of where a row ends, on a line in pieces, lands where it lands on the line held whole: where
// lines wrap, a row that ends at a seam takes the caret before its last character as the toolkit does on any
// row but a line's last, not at the next row's start; where they do not, past the line's end.
#include "platform/text/ExactPlainText.h"
#include "platform/text/TextEditAccessible.h"
#include "platform/text/WrappedPiecesLayout.h"
#include "support/DesktopFonts.h"
#include "support/PiecesBeside.h"
#include "support/WrappedRows.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace clicks_at_row_ends_in_pieces {

using namespace Qt::Literals::StringLiterals;
using namespace wrapped_rows;
using pieces::BesideOptions;
using pieces::PiecesBeside;

constexpr int kWait = 5000;

// Prose, whose rows end after a space, and a line of letters only, whose rows break inside its one word.
QString text() {
    return u"a short line\n"_s + wordsOfManyLengths(400) + u"\n"_s + pieces::letters(300) + u"\nend"_s;
}

// The user's place of the first seam of a wrapped line where a row ends, after a space or not.
int seamWhereARowEnds(const PiecesBeside& beside, bool afterSpace) {
    const WrappedPiecesLayout* layout = WrappedPiecesLayout::of(&beside.pieced);
    if (!layout)
        return -1;
    for (QTextBlock block = beside.pieced.document()->begin(); block.isValid(); block = block.next())
        if (beside.pieced.exact->continuesLine(block.blockNumber()) && !layout->rowGoesOn(block) &&
            block.length() > 1 && block.text().endsWith(u' ') == afterSpace)
            return beside.pieced.exact->realPosition(block.position() + block.length() - 1);
    return -1;
}

// The end of the first line in pieces, where lines do not wrap.
int endOfALineInPieces(const PiecesBeside& beside) {
    const ExactPlainText* exact = beside.pieced.exact;
    for (QTextBlock block = beside.pieced.document()->begin(); block.isValid(); block = block.next())
        if (exact->continuesLine(block.blockNumber())) {
            QTextBlock last = exact->piecesOfLine(block).second;
            return exact->realPosition(last.position() + last.length() - 1);
        }
    return -1;
}

struct RowEndCase {
    const char* name;
    QPlainTextEdit::LineWrapMode wrap;
    // The user's place the row clicked ends at.
    std::function<int(const PiecesBeside&)> rowEnd;
};

struct FontCase {
    const char* name;
    QFont font;
};

std::string apartOn(const PiecesBeside& beside) {
    const QRect got = beside.pieced.cursorRect();
    const QRect wanted = beside.whole->cursorRect();
    std::ostringstream told;
    told << beside.apart() << "; caret drawn at " << got.x() << "," << got.y() << " " << got.width() << "x"
         << got.height() << ", on the lines held whole at " << wanted.x() << "," << wanted.y() << " "
         << wanted.width() << "x" << wanted.height();
    return told.str();
}

bool sameCaretDrawn(const PiecesBeside& beside) {
    return beside.pieced.cursorRect() == beside.whole->cursorRect();
}

TEST(ClicksAtRowEndsInPiecesTest, aClickRightOfARowsEndLandsAsOnTheLineHeldWhole) {
    TextEditAccessible::install();
    const std::vector<FontCase> fonts{
        {"the desktop's fixed font", desktop_fonts::fixedFontOfTheDesktop()},
        {"the system's fixed font", QFontDatabase::systemFont(QFontDatabase::FixedFont)},
    };
    const std::vector<RowEndCase> rows{
        {"a row ending after a space at a seam", QPlainTextEdit::WidgetWidth,
         [](const PiecesBeside& beside) { return seamWhereARowEnds(beside, true); }},
        {"a row broken inside a word at a seam", QPlainTextEdit::WidgetWidth,
         [](const PiecesBeside& beside) { return seamWhereARowEnds(beside, false); }},
        {"a line in pieces that does not wrap", QPlainTextEdit::NoWrap, endOfALineInPieces},
    };
    for (const FontCase& font : fonts) {
        for (const RowEndCase& row : rows) {
            SCOPED_TRACE(std::string(font.name) + ", " + row.name);
            // Wide enough that the line that does not wrap ends in view, high enough to show all rows.
            const QSize size = row.wrap == QPlainTextEdit::NoWrap ? QSize(3400, 300) : QSize(420, 900);
            PiecesBeside beside(text(), BesideOptions{.wrap = row.wrap, .size = size, .font = font.font});
            ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAndScrollRangeAlike(); }, kWait));
            const int end = row.rowEnd(beside);
            ASSERT_GT(end, 0);
            // Right of the row's end, at the height of a place on it.
            beside.place(end - 1, end - 1, 0);
            ASSERT_EQ(beside.pieced.cursorRect(), beside.whole->cursorRect()) << apartOn(beside);
            QWidget* pieced = beside.pieced.viewport();
            QWidget* whole = beside.whole->viewport();
            const QPoint point(whole->width() - 3, beside.whole->cursorRect().center().y());
            ASSERT_GT(point.x(), beside.whole->cursorRect().right() +
                                     QFontMetrics(font.font).horizontalAdvance(text().at(end - 1)));
            const int lineStart = end - 1 - beside.whole->textCursor().positionInBlock();

            beside.place(lineStart, lineStart, 0);
            QTest::mouseClick(pieced, Qt::LeftButton, {}, point);
            QTest::mouseClick(whole, Qt::LeftButton, {}, point);
            EXPECT_TRUE(beside.placesAlike()) << "a click: " << apartOn(beside);
            EXPECT_TRUE(sameCaretDrawn(beside)) << "a click: " << apartOn(beside);
            // What the toolkit does, so that the case shows what it is meant to.
            EXPECT_EQ(placeOf(*beside.whole).caret, row.wrap == QPlainTextEdit::NoWrap ? end : end - 1);

            beside.place(lineStart + 2, lineStart + 5, 0);
            QTest::mouseClick(pieced, Qt::LeftButton, Qt::ShiftModifier, point);
            QTest::mouseClick(whole, Qt::LeftButton, Qt::ShiftModifier, point);
            EXPECT_TRUE(beside.placesAlike()) << "Shift and a click: " << apartOn(beside);
            EXPECT_TRUE(sameCaretDrawn(beside)) << "Shift and a click: " << apartOn(beside);

            beside.place(lineStart, lineStart, 0);
            QTest::mouseDClick(pieced, Qt::LeftButton, {}, point);
            QTest::mouseDClick(whole, Qt::LeftButton, {}, point);
            EXPECT_TRUE(beside.placesAlike()) << "a double click: " << apartOn(beside);
            EXPECT_TRUE(sameCaretDrawn(beside)) << "a double click: " << apartOn(beside);

            QAccessibleInterface* piecedReader = QAccessible::queryAccessibleInterface(&beside.pieced);
            QAccessibleInterface* wholeReader = QAccessible::queryAccessibleInterface(beside.whole.get());
            ASSERT_TRUE(piecedReader && piecedReader->textInterface());
            ASSERT_TRUE(wholeReader && wholeReader->textInterface());
            EXPECT_EQ(piecedReader->textInterface()->offsetAtPoint(pieced->mapToGlobal(point)),
                      wholeReader->textInterface()->offsetAtPoint(whole->mapToGlobal(point)))
                << "a reader's place at the point";
        }
    }
}

} // namespace clicks_at_row_ends_in_pieces
