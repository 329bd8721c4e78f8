// Scrolled down to a row a piece starts on part way down its line, the view's top pixel row shows the bottom
// of the row before on the line held whole, the piece's rows standing a pixel lower: a click, a double click,
// a drop and a reader's look at a point there find that row, as on the line held whole, not the piece's
// start.
#include "platform/text/ExactPlainText.h"
#include "platform/text/TextEditAccessible.h"
#include "platform/text/WrappedPiecesLayout.h"
#include "support/DesktopFonts.h"
#include "support/DragsOver.h"
#include "support/PiecesBeside.h"
#include "support/WrappedRows.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace top_pixel_row_in_pieces {

using namespace Qt::Literals::StringLiterals;
using namespace wrapped_rows;
using pieces::BesideOptions;
using pieces::PiecesBeside;

constexpr int kWait = 5000;
constexpr int kPiece = 200;
// The length of the text's first word.
constexpr int kWord = 6;

// Lines of prose in pieces of 200, of a few rows each, between short ones.
QString text() {
    QStringList lines;
    for (int i = 0; i < 24; ++i)
        lines.append(i % 3 == 1 ? u"short line"_s : wordsOfManyLengths(600 + 7 * i));
    return lines.join(u'\n');
}

struct View : QPlainTextEdit {
    static QTextBlock first(const QPlainTextEdit& of) { return (of.*&View::firstVisibleBlock)(); }
};

// Both views scrolled down onto the first row a piece starts on part way down its line that the piece's
// rows are put lower for; the value scrolled to, or -1 where there is none.
int scrollOntoARaisedPiece(PiecesBeside& beside) {
    const WrappedPiecesLayout* layout = WrappedPiecesLayout::of(&beside.pieced);
    const ExactPlainText* exact = beside.pieced.exact;
    const int most = beside.pieced.verticalScrollBar()->maximum();
    for (QTextBlock block = beside.pieced.document()->begin(); block.isValid(); block = block.next()) {
        const int to = block.firstLineNumber();
        if (!exact->continuesLine(block.blockNumber() - 1) || to < 3 || to + 3 > most)
            continue;
        beside.place(0, 0, to - 2);
        for (QPlainTextEdit* editor : {static_cast<QPlainTextEdit*>(&beside.pieced), beside.whole.get()})
            editor->verticalScrollBar()->setValue(to);
        if (layout->raised(View::first(beside.pieced)) > 0)
            return to;
    }
    return -1;
}

// The pixels a drag of `data` moving over `point` changes in `editor`'s view: its place marker.
// The drag let go at `point` after moving there.
void dropAt(QPlainTextEdit& editor, const QMimeData* data, QPoint point) {
    drags_over::letGoAt(editor, data, point, Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

struct FontCase {
    const char* name;
    QFont font;
};

TEST(TopPixelRowInPiecesTest, aHitInTheViewsTopPixelRowsFindsTheRowDrawnThereAsOnTheLineHeldWhole) {
    TextEditAccessible::install();
    const std::vector<FontCase> fonts{
        {"the desktop's fixed font", desktop_fonts::fixedFontOfTheDesktop()},
        {"the font of the application's editors", desktop_fonts::fontOfTheAppsEditors()},
    };
    const QString all = text();
    for (const FontCase& font : fonts) {
        SCOPED_TRACE(font.name);
        PiecesBeside beside(all, BesideOptions{.piece = kPiece, .font = font.font});
        ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAndScrollRangeAlike(); }, kWait));
        const int to = scrollOntoARaisedPiece(beside);
        ASSERT_GE(to, 0);
        ASSERT_EQ(shownRows(beside.pieced), shownRows(*beside.whole));
        // The row before shows in the view's top pixel row on the lines held whole: the case is as meant.
        const std::vector<ShownRow> rows = shownRows(*beside.whole);
        ASSERT_GE(rows.size(), 2U);
        ASSERT_LT(rows[0].top, 0);
        ASSERT_GT(rows[1].top, 0);
        QWidget* pieced = beside.pieced.viewport();
        QWidget* whole = beside.whole->viewport();
        const int width = whole->width();
        for (int y = 0; y < int(rows[1].top) + 2; ++y) {
            for (int x : {3, width / 2, width - 3}) {
                const QPoint point(x, y);
                SCOPED_TRACE("at " + std::to_string(x) + "," + std::to_string(y));
                const auto again = [&] { beside.place(0, 0, to); };

                again();
                QTest::mouseClick(pieced, Qt::LeftButton, {}, point);
                QTest::mouseClick(whole, Qt::LeftButton, {}, point);
                EXPECT_TRUE(beside.placesAlike()) << "a click: " << beside.apart();

                again();
                QTest::mouseDClick(pieced, Qt::LeftButton, {}, point);
                QTest::mouseDClick(whole, Qt::LeftButton, {}, point);
                EXPECT_TRUE(beside.placesAlike()) << "a double click: " << beside.apart();

                again();
                QAccessibleInterface* piecedReader = QAccessible::queryAccessibleInterface(&beside.pieced);
                QAccessibleInterface* wholeReader = QAccessible::queryAccessibleInterface(beside.whole.get());
                ASSERT_TRUE(piecedReader && piecedReader->textInterface());
                ASSERT_TRUE(wholeReader && wholeReader->textInterface());
                EXPECT_EQ(piecedReader->textInterface()->offsetAtPoint(pieced->mapToGlobal(point)),
                          wholeReader->textInterface()->offsetAtPoint(whole->mapToGlobal(point)))
                    << "a reader's place at the point";

                // The text's first word dragged there and let go: a move of the editor's own selection
                // in pieces, a copy from elsewhere on the lines held whole, so that this one's text is the
                // other's from its second word on. Its marker as it moves there first.
                beside.place(0, kWord, to);
                const std::unique_ptr<QMimeData> moved = beside.pieced.dragged();
                QMimeData copied;
                copied.setText(all.left(kWord));
                const QRect piecedMarker = drags_over::markerAt(beside.pieced, moved.get(), point);
                dropAt(beside.pieced, moved.get(), point);
                const QRect wholeMarker = drags_over::markerAt(*beside.whole, &copied, point);
                dropAt(*beside.whole, &copied, point);
                EXPECT_EQ(piecedMarker, wholeMarker) << "the drop's place marker";
                EXPECT_EQ(beside.pieced.exact->text(), beside.whole->toPlainText().mid(kWord)) << "a drop";
                QTest::keyClick(&beside.pieced, Qt::Key_Z, Qt::ControlModifier);
                QTest::keyClick(beside.whole.get(), Qt::Key_Z, Qt::ControlModifier);
                ASSERT_EQ(beside.pieced.exact->text(), all);
                ASSERT_EQ(beside.whole->toPlainText(), all);
            }
        }
    }
}

} // namespace top_pixel_row_in_pieces
