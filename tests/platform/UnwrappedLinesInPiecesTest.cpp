// Where lines do not wrap, a very long line shown in pieces looks and answers the mouse as the line held
// whole: one row running off to the right, each piece where the one before it ends.
#include "platform/text/ExactPlainText.h"
#include "platform/text/ExactTextEdit.h"
#include "platform/text/TextEditAccessible.h"
#include "support/EventuallyAsserts.h"

#include <QAccessible>
#include <QImage>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace unwrapped_lines_in_pieces {

using namespace Qt::Literals::StringLiterals;

constexpr int kPiece = 64;
constexpr int kWait = 5000;

QString letters(int length) {
    QString line;
    for (int i = 0; i < length; ++i)
        line += QChar(u'a' + i % 26);
    return line;
}

struct PiecesEditor : ExactTextEdit {
    ExactPlainText* exact = nullptr;
    PiecesEditor() {
        exact = new ExactPlainText(this, u"\n"_s);
        exact->setPieceLength(kPiece);
        setLineWrapMode(QPlainTextEdit::NoWrap);
        resize(600, 300);
    }
    // The caret's rectangle at the user's place `real`, and the place under a point of the viewport.
    QRect rectAt(int real) const {
        QTextCursor cursor(document());
        cursor.setPosition(exact->documentPosition(real));
        return cursorRect(cursor);
    }
    int realCaret() const { return exact->realPosition(textCursor().position()); }
    QString copied() const {
        const std::unique_ptr<QMimeData> data(createMimeDataFromSelection());
        return data->text();
    }
};

// Whether the viewport shows anything but its background within `area`.
bool inked(QPlainTextEdit& editor, const QRect& area) {
    const QImage shot = editor.viewport()->grab().toImage();
    const QRgb background = shot.pixel(shot.width() - 1, shot.height() - 1);
    for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), shot.height() - 1); ++y)
        for (int x = std::max(area.left(), 0); x <= std::min(area.right(), shot.width() - 1); ++x)
            if (shot.pixel(x, y) != background)
                return true;
    return false;
}

constexpr int kLongAt = 4;   // after "top\n"
constexpr int kLength = 200; // pieces of 64, 64, 64 and 8
constexpr int kEndAt = kLongAt + kLength + 1;

QString received() {
    return u"top\n"_s + letters(kLength) + u"\nend"_s;
}

TEST(UnwrappedLinesInPiecesTest, aLineInPiecesShowsAsOneRow) {
    PiecesEditor editor;
    editor.exact->setText(received());
    editor.show();
    ASSERT_EVENTUALLY(editor.viewport()->width() > 0, kWait);
    ASSERT_EQ(editor.exact->seamCount(), 3);
    const QRect top = editor.rectAt(0);
    const QRect row = editor.rectAt(kLongAt);
    // Each seam's two sides show at one place, on the line's row: one piece goes on where the last ended.
    for (int seam = kLongAt + kPiece; seam < kLongAt + kLength; seam += kPiece) {
        SCOPED_TRACE(seam);
        QTextCursor before(editor.document());
        before.setPosition(editor.exact->documentPosition(seam) - 1);
        const QRect end = editor.cursorRect(before);
        const QRect start = editor.rectAt(seam);
        EXPECT_EQ(start.top(), row.top());
        EXPECT_EQ(end.top(), row.top());
        EXPECT_EQ(start.left(), end.left());
        EXPECT_GT(start.left(), editor.rectAt(seam - kPiece).left());
    }
    // The next line is the next row, and the line counts one row to scroll by.
    EXPECT_EQ(editor.rectAt(kEndAt).top() - row.top(), row.top() - top.top());
    EXPECT_EQ(editor.document()->lineCount(), 3);
    // Nothing of the line shows on the next rows, and the row beyond the first piece shows its text.
    const QRect below(editor.rectAt(kEndAt + 3).right() + 4, editor.rectAt(kEndAt).top(),
                      editor.viewport()->width(), editor.viewport()->height());
    EXPECT_FALSE(inked(editor, below));
    const int secondPiece = editor.rectAt(kLongAt + kPiece).left();
    ASSERT_LT(secondPiece + 20, editor.viewport()->width());
    EXPECT_TRUE(inked(editor, QRect(secondPiece + 2, row.top(), 16, row.height())));
    // End goes along the row to the line's end, scrolled into view on the same row.
    editor.setFocus();
    editor.setTextCursor(QTextCursor(editor.document()));
    QTest::keyClick(&editor, Qt::Key_Down);
    QTest::keyClick(&editor, Qt::Key_End);
    EXPECT_EQ(editor.realCaret(), kLongAt + kLength);
    const QRect end = editor.rectAt(kLongAt + kLength);
    EXPECT_TRUE(editor.viewport()->rect().contains(end.center()));
    EXPECT_EQ(end.top(), row.top());
    EXPECT_GT(editor.horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(inked(editor, QRect(end.left() - 40, end.top(), 36, end.height())));
    QTest::keyClick(&editor, Qt::Key_Home);
    EXPECT_EQ(editor.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(editor.exact->text(), received());
}

TEST(UnwrappedLinesInPiecesTest, aPointOnTheRowLandsOnThePieceUnderIt) {
    TextEditAccessible::install();
    PiecesEditor editor;
    editor.resize(2400, 300);
    editor.exact->setText(received());
    editor.show();
    ASSERT_EVENTUALLY(editor.viewport()->width() > 0, kWait);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&editor);
    ASSERT_NE(reader, nullptr);
    QWidget* viewport = editor.viewport();
    // Columns of the line; past its end a click lands at its end.
    for (const int column : {5, kPiece - 1, kPiece + 6, 2 * kPiece + 30, 3 * kPiece + 3, kLength}) {
        SCOPED_TRACE(column);
        const QRect at = editor.rectAt(kLongAt + column);
        const QPoint point(at.left() + (column == kLength ? 50 : 0), at.center().y());
        QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
        EXPECT_EQ(editor.realCaret(), kLongAt + column);
        EXPECT_EQ(reader->textInterface()->offsetAtPoint(viewport->mapToGlobal(point)), kLongAt + column);
    }
    // A drag along the row selects across the seams it passes.
    const QPoint from = editor.rectAt(kLongAt + 10).center();
    const QPoint to = editor.rectAt(kLongAt + 150).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    EXPECT_EQ(editor.copied(), letters(kLength).mid(10, 140));
    // Shift and a click on a later piece take the selection on to there.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, editor.rectAt(kLongAt + 190).center());
    EXPECT_EQ(editor.copied(), letters(kLength).mid(10, 180));
}

TEST(UnwrappedLinesInPiecesTest, editsAndWrappingKeepTheRowWhole) {
    PiecesEditor editor;
    editor.resize(2400, 300);
    editor.exact->setText(received());
    editor.show();
    ASSERT_EVENTUALLY(editor.viewport()->width() > 0, kWait);
    // Each piece starts where the one before it ends, on the line's row.
    const auto seamsMeet = [&] {
        QTextDocument* document = editor.document();
        for (int block = 1; editor.exact->continuesLine(block); ++block) {
            QTextCursor end(document);
            end.setPosition(document->findBlockByNumber(block + 1).position() - 1);
            QTextCursor start(document);
            start.setPosition(end.position() + 1);
            if (editor.cursorRect(end) != editor.cursorRect(start))
                return false;
        }
        return true;
    };
    // Keys typed in the first piece move the pieces after it along.
    editor.setFocus();
    editor.setTextCursor(QTextCursor(editor.document()->findBlockByNumber(1)));
    const int secondPiece = editor.rectAt(kLongAt + kPiece).left();
    QTest::keyClicks(&editor, u"wxyz"_s);
    EXPECT_GT(editor.rectAt(kLongAt + kPiece).left(), secondPiece);
    EXPECT_TRUE(seamsMeet());
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor.rectAt(kLongAt + kPiece).left(), secondPiece);
    EXPECT_EQ(editor.exact->text(), received());
    // Wrapped in a window narrower than the line, its rows show under each other; unwrapped once more, one
    // row.
    editor.resize(300, editor.height());
    editor.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    ASSERT_EVENTUALLY(editor.rectAt(kLongAt + kLength).top() > editor.rectAt(kLongAt).top(), kWait);
    EXPECT_GT(editor.document()->lineCount(), 3);
    editor.setLineWrapMode(QPlainTextEdit::NoWrap);
    editor.resize(2400, editor.height());
    ASSERT_EVENTUALLY(editor.rectAt(kLongAt + kPiece).top() == editor.rectAt(kLongAt).top(), kWait);
    EXPECT_EQ(editor.document()->lineCount(), 3);
    EXPECT_TRUE(seamsMeet());
}

// A line separator in a piece shows more rows than one: that line's pieces stay rows of their own.
TEST(UnwrappedLinesInPiecesTest, aLineWithALineSeparatorInAPieceIsNotJoined) {
    PiecesEditor editor;
    const QString line = letters(30) + QChar(QChar::LineSeparator) + letters(169);
    editor.exact->setText(u"top\n"_s + line + u"\nend"_s);
    editor.show();
    ASSERT_EVENTUALLY(editor.viewport()->width() > 0, kWait);
    EXPECT_GT(editor.rectAt(kLongAt + kPiece).top(), editor.rectAt(kLongAt + kPiece - 1).top());
    EXPECT_EQ(editor.exact->text(), u"top\n"_s + line + u"\nend"_s);
}

} // namespace unwrapped_lines_in_pieces
