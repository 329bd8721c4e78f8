// Where lines do not wrap, a very long line shown in pieces looks and answers the mouse as the line held
// whole: one row running off to the right, each piece where the one before it ends.
#include "platform/text/ExactPlainText.h"
#include "platform/text/ExactTextEdit.h"
#include "platform/text/JoinedRowsLayout.h"
#include "platform/text/TextEditAccessible.h"
#include "support/EventuallyAsserts.h"
#include "support/PiecesEditor.h"
#include "support/WordDrags.h"
#include "support/WrappedRows.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace unwrapped_lines_in_pieces {

using namespace Qt::Literals::StringLiterals;
using pieces::letters;

constexpr int kPiece = 64;
constexpr int kWait = 5000;

struct PiecesEditor : pieces::PiecesEditor {
    PiecesEditor() : pieces::PiecesEditor(kPiece, {600, 300}) { setLineWrapMode(QPlainTextEdit::NoWrap); }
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

// A key typed over a selection: the toolkit lays out anew as many characters past the key as the selection
// held, into the next lines' pieces. Each line still counts one row, and the view scrolls as far as on the
// lines held whole. The lines are far wider than the view, so that most pieces are not laid out again.
TEST(UnwrappedLinesInPiecesTest, aKeyTypedOverASelectionLeavesEachLineOneRow) {
    const QString line = letters(12 * kPiece + 4);
    QStringList lines{u"top"_s};
    for (int each = 0; each < 24; ++each)
        lines.append(line);
    lines.append(u"end"_s);
    const QString text = lines.join(u'\n');
    PiecesEditor editor;
    editor.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor.exact->setText(text);
    editor.show();
    ASSERT_EVENTUALLY(editor.viewport()->width() > 0, kWait);
    const std::unique_ptr<QPlainTextEdit> whole = wrapped_rows::wholeLinesBeside(editor, text);
    // As tall a view, whatever scroll bars either has.
    whole->resize(whole->width(),
                  whole->height() + editor.viewport()->height() - whole->viewport()->height());
    ASSERT_EVENTUALLY_EQ(whole->viewport()->height(), editor.viewport()->height(), kWait);
    ASSERT_EVENTUALLY_EQ(editor.verticalScrollBar()->maximum(), whole->verticalScrollBar()->maximum(), kWait);
    // From the first line into the second line's end.
    editor.setFocus();
    editor.select(1, kLongAt + int(line.size()));
    QTest::keyClick(&editor, Qt::Key_X);
    QTextCursor cursor(whole->document());
    cursor.setPosition(1);
    cursor.setPosition(kLongAt + int(line.size()), QTextCursor::KeepAnchor);
    whole->setTextCursor(cursor);
    QTest::keyClick(whole.get(), Qt::Key_X);
    ASSERT_EQ(editor.exact->text(), whole->toPlainText());
    ASSERT_EVENTUALLY_EQ(editor.document()->lineCount(), whole->document()->blockCount(), kWait);
    ASSERT_EVENTUALLY_EQ(editor.verticalScrollBar()->maximum(), whole->verticalScrollBar()->maximum(), kWait);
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

// `text`, whose second line of words is cut twice, shown in a fixed-pitch font wide enough for the whole
// line, beside the text held whole; `first` and `second` are the user's places the seams fall at.
struct WordsBeside {
    std::unique_ptr<QPlainTextEdit> whole;
    int first = 0;
    int second = 0;
};

void showWordsBeside(PiecesEditor& editor, const QString& text, WordsBeside& shown) {
    editor.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    editor.resize(QFontMetrics(editor.font()).horizontalAdvance(u'm') * 200 + 60, 300);
    editor.exact->setText(text);
    editor.show();
    ASSERT_EVENTUALLY(editor.viewport()->width() > 0, kWait);
    ASSERT_EQ(editor.exact->seamCount(), 2);
    shown.whole = wrapped_rows::wholeLinesBeside(editor, text);
    shown.first = editor.exact->realPosition(editor.document()->findBlockByNumber(2).position());
    shown.second = editor.exact->realPosition(editor.document()->findBlockByNumber(3).position());
}

// A drag on from a double click widens the selection by words along the joined row as on the line held
// whole: across seams either way, from a word a seam cuts, to the lines above and below, and back onto the
// word.
TEST(UnwrappedLinesInPiecesTest, aDragFromADoubleClickSelectsWordsAcrossSeamsAsOnTheLineHeldWhole) {
    const QString line = wrapped_rows::wordsOfManyLengths(180);
    const QString text = u"top\n"_s + line + u"\nend"_s;
    PiecesEditor editor;
    WordsBeside beside;
    ASSERT_NO_FATAL_FAILURE(showWordsBeside(editor, text, beside));
    const auto& whole = beside.whole;
    const int first = beside.first;
    const int second = beside.second;
    // The first seam cuts a word, so that its two parts are one word to a double click.
    ASSERT_TRUE(text.at(first - 1).isLetter() && text.at(first).isLetter()) << first;
    const int row = whole->cursorRect().height();
    const int column = QFontMetrics(editor.font()).horizontalAdvance(u'm');
    using word_drags::DragTo;
    const struct {
        const char* what;
        int word;
        std::vector<DragTo> path;
    } cases[] = {
        {"a word before the seams",
         kLongAt + 20,
         {{"across one seam", first + 4, {}},
          {"across both seams", second + 9, {column / 2, 0}},
          {"back onto the word", kLongAt + 21, {}},
          {"to the left", kLongAt + 6, {column / 3, 0}},
          {"the line above", kLongAt + 1, {0, -row}},
          {"the line below", kLongAt + 2, {0, row}},
          {"back onto the row past the seams", second + 20, {}}}},
        {"the word a seam cuts",
         first + 1,
         {{"to the word's part before the seam", first - 1, {}},
          {"to the left", kLongAt + 30, {column / 2, 0}},
          {"across the other seam", second + 3, {}},
          {"past the line's end", kLongAt + 180, {3 * column, 0}},
          {"back onto the word", first, {}}}},
        {"a word after the seams",
         second + 12,
         {{"back across both seams", kLongAt + 12, {}},
          {"between the seams", first + 30, {column / 2, 0}},
          {"the line above", kLongAt + 1, {0, -row}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        word_drags::expectWordDragsAlike(editor, *whole, c.word, c.path);
        EXPECT_EQ(editor.exact->text(), text);
    }
}

// In overwrite mode the caret on a joined row is the block over the next character that the line held
// whole shows, on every piece and at every seam, however it got there, and a key typed there takes the
// place of that character.
TEST(UnwrappedLinesInPiecesTest, anOverwriteCaretShowsOnEveryPieceAsOnTheLineHeldWhole) {
    const QString text = u"top\n"_s + wrapped_rows::wordsOfManyLengths(180) + u"\nend"_s;
    PiecesEditor editor;
    WordsBeside beside;
    ASSERT_NO_FATAL_FAILURE(showWordsBeside(editor, text, beside));
    const auto& whole = beside.whole;
    const int first = beside.first;
    const int second = beside.second;
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    const auto blinkAgain =
        qScopeGuard([flashTime] { QGuiApplication::styleHints()->setCursorFlashTime(flashTime); });
    editor.setOverwriteMode(true);
    whole->setOverwriteMode(true);
    const auto shown = [](QPlainTextEdit& each, const QRect& area) {
        each.activateWindow();
        each.setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&each));
        EXPECT_TRUE(QTest::qWaitFor([&] { return each.hasFocus(); }, kWait));
        return each.viewport()->grab().toImage().copy(area);
    };

    enum Put { ByPlace, ByClick, ByRight, ByLeft };
    const struct {
        const char* what;
        int place;
        Put put;
    } cases[] = {
        {"on the first piece", kLongAt + 10, ByPlace},
        {"the first piece's last character", first - 1, ByClick},
        {"Right onto the first seam", first, ByRight},
        {"Left onto the first seam", first, ByLeft},
        {"clicked at the second seam", second, ByClick},
        {"Right onto the second seam", second, ByRight},
        {"on the last piece", second + 5, ByPlace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (QPlainTextEdit* each : {static_cast<QPlainTextEdit*>(&editor), whole.get()}) {
            wrapped_rows::putCaret(*each, c.put == ByRight  ? c.place - 1
                                          : c.put == ByLeft ? c.place + 1
                                                            : c.place);
            if (c.put == ByClick)
                QTest::mouseClick(each->viewport(), Qt::LeftButton, {}, word_drags::pointAt(*whole, c.place));
            else if (c.put == ByRight || c.put == ByLeft)
                QTest::keyClick(each, c.put == ByRight ? Qt::Key_Right : Qt::Key_Left);
        }
        ASSERT_TRUE(wrapped_rows::placeOf(editor) == wrapped_rows::placeOf(*whole));
        const QRect caret = whole->cursorRect();
        EXPECT_EQ(editor.cursorRect(), caret);
        EXPECT_GT(caret.width(), 3);
        // Inside the character's cell: a neighbour's ink at its edges is drawn by another piece.
        const QRect cell = caret.adjusted(2, 1, -2, -1);
        EXPECT_EQ(shown(editor, cell), shown(*whole, cell));
        // A key typed there takes the place of that character.
        QTest::keyClicks(&editor, u"Q"_s);
        QTest::keyClicks(whole.get(), u"Q"_s);
        EXPECT_EQ(editor.exact->text(), whole->toPlainText());
        editor.exact->setText(text);
        whole->setPlainText(text);
    }
}

QString repeated(const QString& unit, int length) {
    QString line;
    line.reserve(length + unit.size());
    while (line.size() < length)
        line += unit;
    line.truncate(length);
    return line;
}

// A line far longer than the view: only the pieces shown are laid out, the others placed by their
// estimated widths, and still the bar's end shows the line's end and a click lands under the mouse.
TEST(UnwrappedLinesInPiecesTest, onAVeryLongLineTheEndShowsAndAClickNearTheRightEdgeLandsUnderIt) {
    TextEditAccessible::install();
    PiecesEditor editor;
    editor.exact->setPieceLength(ExactPlainText::DefaultPieceLength);
    constexpr int kVeryLong = 3'000'000;
    editor.exact->setText(u"top\n"_s + letters(kVeryLong) + u"\nend"_s);
    editor.show();
    ASSERT_EVENTUALLY(editor.viewport()->width() > 0, kWait);
    const int lineEnd = kLongAt + kVeryLong;
    const QRect row = editor.rectAt(kLongAt);
    // A reader's rectangle of a character far beyond the view lies on the row, as tall as it.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&editor);
    ASSERT_NE(reader, nullptr);
    const QRect far = reader->textInterface()->characterRect(kLongAt + kVeryLong / 2);
    EXPECT_EQ(far.height(), row.height());
    EXPECT_EQ(far.top(), editor.viewport()->mapToGlobal(row.topLeft()).y());
    EXPECT_GT(far.left(), editor.viewport()->mapToGlobal(QPoint(editor.viewport()->width(), 0)).x());
    // The bar at its end shows the line's last characters at the view's right.
    QScrollBar* bar = editor.horizontalScrollBar();
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    const QRect end = editor.rectAt(lineEnd);
    EXPECT_TRUE(editor.viewport()->rect().contains(end.center()));
    EXPECT_GT(end.left(), editor.viewport()->width() / 2);
    EXPECT_EQ(end.top(), row.top());
    EXPECT_TRUE(inked(editor, QRect(end.left() - 40, end.top(), 36, end.height())));
    // End from the line's start; a click on a character near the view's right edge puts the caret before it.
    editor.setFocus();
    QTest::keyClick(&editor, Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);
    editor.setTextCursor(QTextCursor(editor.document()->findBlockByNumber(1)));
    QTest::keyClick(&editor, Qt::Key_End);
    ASSERT_EQ(editor.realCaret(), lineEnd);
    QCoreApplication::processEvents();
    const int right = editor.viewport()->width();
    int column = kVeryLong;
    while (editor.rectAt(kLongAt + column).left() > right - 40)
        --column;
    ASSERT_GT(column, kVeryLong - 200);
    const QRect under = editor.rectAt(kLongAt + column);
    EXPECT_EQ(under.top(), row.top());
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, QPoint(under.left() + 1, under.center().y()));
    EXPECT_EQ(editor.realCaret(), kLongAt + column);
    EXPECT_EQ(editor.rectAt(kLongAt + column), under);
}

// Where the font's advances do not add up to what its layout shows (kerning, tab stops, characters of
// another width), the pieces laid out are placed by their real widths: seams meet in view, clicks land on
// the character under them, and a piece left of the view laid out later leaves what is shown in place.
TEST(UnwrappedLinesInPiecesTest, piecesWhoseEstimateIsWrongAreShownAndHitWhereTheyAreLaidOut) {
    struct Case {
        const char* name;
        bool fixedPitch;
        QString unit;
    };
    const QString wide = u"\u6F22\u5B57"_s;
    const QString emoji = u"\U0001F600"_s;
    const std::vector<Case> cases = {
        {"letters, fixed pitch", true, u"abcdefghij"_s},
        {"tabs and wide characters, fixed pitch", true, u"ab\tc"_s + wide + u"de\u0301f "_s},
        {"kerned pairs, proportional", false, u"AVATAR To Wa ffi "_s},
        {"tabs, wide characters and marks, proportional", false,
         u"Wa\tT"_s + wide + u"e\u0301"_s + emoji + u" "_s},
    };
    constexpr int kLine = 40'000;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        PiecesEditor editor;
        if (each.fixedPitch)
            editor.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        editor.exact->setPieceLength(ExactPlainText::DefaultPieceLength);
        const QString line = repeated(each.unit, kLine);
        editor.exact->setText(u"top\n"_s + line + u"\nend"_s);
        editor.show();
        ASSERT_EVENTUALLY(editor.viewport()->width() > 0, kWait);
        editor.setFocus();
        const auto cursorAt = [&](int real) {
            QTextCursor cursor(editor.document());
            cursor.setPosition(editor.exact->documentPosition(real));
            return cursor;
        };
        // The view on a seam in the middle of the line: the seam shows its two sides at one place, and a
        // click on a character puts the caret before it.
        editor.setTextCursor(
            QTextCursor(editor.document()->findBlock(editor.exact->documentPosition(kLongAt + kLine / 2))));
        ASSERT_TRUE(editor.exact->continuesLine(editor.textCursor().blockNumber() - 1));
        editor.ensureCursorVisible();
        QCoreApplication::processEvents();
        const int rowY = editor.rectAt(kLongAt).center().y();
        const int first =
            editor.exact->realPosition(JoinedRowsLayout::cursorAt(&editor, QPoint(2, rowY)).position());
        int seams = 0;
        int clicks = 0;
        for (int real = first; real < kLongAt + kLine; ++real) {
            const QRect at = editor.rectAt(real);
            if (at.left() >= editor.viewport()->width() - 4)
                break;
            QTextCursor before(editor.document());
            before.setPosition(editor.exact->documentPosition(real));
            if (before.atBlockStart() && editor.exact->continuesLine(before.blockNumber() - 1)) {
                ++seams;
                QTextCursor end(editor.document());
                end.setPosition(before.position() - 1);
                EXPECT_EQ(editor.cursorRect(end), at) << real;
            }
            const QRect next = editor.rectAt(real + 1);
            if ((real - first) % 7 != 0 || at.left() < 0 || next.left() - at.left() < 4)
                continue;
            ++clicks;
            QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, QPoint(at.left() + 1, rowY));
            EXPECT_EQ(editor.realCaret(), real);
        }
        EXPECT_GT(clicks, 5);
        EXPECT_EQ(seams, 1);
        // The caret two pieces before the line's end stays where it shows while a piece left of the view is
        // laid out.
        editor.setTextCursor(cursorAt(kLongAt + kLine - 2 * ExactPlainText::DefaultPieceLength));
        editor.ensureCursorVisible();
        QCoreApplication::processEvents();
        const QRect caret = editor.cursorRect();
        const QRect away = JoinedRowsLayout::cursorRect(
            &editor, cursorAt(kLongAt + kLine - 6 * ExactPlainText::DefaultPieceLength));
        EXPECT_LT(away.right(), 0);
        QCoreApplication::processEvents();
        // The view moves by whole pixels.
        EXPECT_NEAR(editor.cursorRect().left(), caret.left(), 1);
        EXPECT_EQ(editor.cursorRect().top(), caret.top());
        EXPECT_EQ(editor.exact->text(), u"top\n"_s + line + u"\nend"_s);
    }
}

// Tabs about the seams of a joined row go to the stops of the row, as on the line held whole: each
// character shows where it shows there, and a click in its middle lands where it lands there, in a
// fixed-pitch font and a proportional one; the row is drawn alike.
TEST(UnwrappedLinesInPiecesTest, tabsAlongAJoinedRowGoToTheStopsOfTheLineHeldWhole) {
    struct Case {
        const char* what;
        // Places of the line of 200 letters (pieces of 64, 64, 64 and 8) that hold a tab.
        std::vector<int> tabs;
        // And a noncharacter, which the text may hold as any other.
        std::vector<int> nonCharacters = {};
    };
    const std::vector<Case> cases = {
        {"a later piece's first character", {64, 128, 192}},
        {"right after the seams", {65, 66, 130, 131, 132}},
        {"far along the later pieces", {100, 120, 170, 190}},
        {"right before the seams and after them", {62, 63, 64, 126, 127, 129}},
        {"one in every few characters", {3, 9, 20, 33, 47, 58, 70, 71, 85, 99, 111, 140, 150, 163, 177, 196}},
        {"right after the seams, with U+FFFF after them", {65, 66, 130, 131, 132}, {70, 100, 135, 150}},
    };
    for (const bool fixedPitch : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(fixedPitch ? "fixed pitch, " : "proportional, ") + c.what);
            QString line = letters(kLength);
            for (const int at : c.tabs)
                line[at] = u'\t';
            for (const int at : c.nonCharacters)
                line[at] = QChar(0xFFFF);
            const QString text = u"top\n"_s + line + u"\nend"_s;
            PiecesEditor editor;
            editor.setFont(QFontDatabase::systemFont(fixedPitch ? QFontDatabase::FixedFont
                                                                : QFontDatabase::GeneralFont));
            const QFontMetrics metrics(editor.font());
            ASSERT_EQ(metrics.horizontalAdvance(u'i') == metrics.horizontalAdvance(u'm'), fixedPitch);
            // Wide enough to show the whole row unscrolled.
            editor.resize(metrics.horizontalAdvance(line) + 400, 300);
            editor.exact->setText(text);
            editor.show();
            ASSERT_EVENTUALLY(editor.viewport()->width() > 0, kWait);
            ASSERT_EQ(editor.exact->seamCount(), 3);
            // Pieces are cut after a tab where they can be: these are cut at whole pieces.
            if (c.tabs.front() >= 62) {
                ASSERT_EQ(editor.document()->findBlockByNumber(2).position(),
                          editor.exact->documentPosition(kLongAt + 64));
            }
            const auto whole = wrapped_rows::wholeLinesBeside(editor, text);
            wrapped_rows::expectCharactersWhereWhole(editor, *whole, kLongAt, kLongAt + kLength);
            // Drawn alike, the caret away from the row.
            wrapped_rows::putCaret(editor, 0);
            wrapped_rows::putCaret(*whole, 0);
            const QRect row = editor.rectAt(kLongAt);
            EXPECT_EQ(
                wrapped_rows::pixelsApart(
                    editor, *whole, QRect(0, row.top(), editor.rectAt(kEndAt - 1).right() + 1, row.height())),
                0);
            EXPECT_EQ(editor.horizontalScrollBar()->value(), 0);
            EXPECT_EQ(editor.exact->text(), text);
        }
    }
}

// The toolkit takes a tab that falls less than a 128th of the stops' distance short of a stop on to the next
// stop. Stops set an eighth of a pixel beyond eleven characters of a fixed-pitch font make every run of
// eleven characters after a stop such a tab (as the fonts of some machines do with the default stops): on a
// later piece that starts on a stop, in one that starts between two, and in the width estimated for a piece
// away from the view, tabs go where they go on the line held whole.
TEST(UnwrappedLinesInPiecesTest, aTabJustShortOfAStopGoesOnToTheNextOnEveryPieceAsOnTheLineHeldWhole) {
    // Pieces of 64, 64, 64 and 12: the second starts on a stop after eleven characters and a tab five times
    // over, the third between stops, 22 characters after a stop before its first tab, the fourth between
    // stops too.
    QString line = letters(kLength);
    for (const int at : {11, 23, 35, 47, 59, 71, 83, 95, 107, 130, 142, 154, 166, 178, 190})
        line[at] = u'\t';
    const QString text = u"top\n"_s + line + u"\nend"_s;
    PiecesEditor editor;
    editor.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const qreal advance = QFontMetricsF(editor.font()).horizontalAdvance(u'a');
    ASSERT_EQ(advance * 64, std::round(advance * 64));
    editor.setTabStopDistance(11 * advance + 0.125);
    ASSERT_GT(editor.tabStopDistance(), 32); // an eighth, and a quarter, short of a stop is close enough
    editor.exact->setText(text);
    ASSERT_EQ(editor.exact->seamCount(), 3);
    ASSERT_EQ(editor.document()->findBlockByNumber(2).position(),
              editor.exact->documentPosition(kLongAt + 60));
    ASSERT_EQ(editor.document()->findBlockByNumber(4).position(),
              editor.exact->documentPosition(kLongAt + 188));

    // Narrow: the second and third pieces are placed by their estimates (the last holds the row's height, so
    // it is laid out), and the row scrolls as far as the line held whole.
    editor.resize(300, 300);
    editor.show();
    ASSERT_EVENTUALLY(editor.viewport()->width() > 0, kWait);
    const auto narrow = wrapped_rows::wholeLinesBeside(editor, text);
    ASSERT_EVENTUALLY_EQ(editor.horizontalScrollBar()->maximum(), narrow->horizontalScrollBar()->maximum(),
                         kWait);
    for (const int estimated : {2, 3})
        EXPECT_EQ(editor.document()->findBlockByNumber(estimated).layout()->lineCount(), 0) << estimated;

    // Wide enough to show the whole row, each piece laid out: each character shows and is hit where it is on
    // the line held whole, and the row is drawn alike.
    editor.resize(QFontMetrics(editor.font()).horizontalAdvance(u'm') * 400, 300);
    const auto whole = wrapped_rows::wholeLinesBeside(editor, text);
    wrapped_rows::expectCharactersWhereWhole(editor, *whole, kLongAt, kLongAt + kLength);
    wrapped_rows::putCaret(editor, 0);
    wrapped_rows::putCaret(*whole, 0);
    const QRect row = editor.rectAt(kLongAt);
    EXPECT_EQ(wrapped_rows::pixelsApart(
                  editor, *whole, QRect(0, row.top(), editor.rectAt(kEndAt - 1).right() + 1, row.height())),
              0);
    EXPECT_EQ(editor.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(editor.exact->text(), text);
}

// Up from a line not in pieces into one in pieces lands at the place nearest the caret's x on the line held
// whole, as a plain editor does, not at the caret's column: in a proportional font they differ.
TEST(UnwrappedLinesInPiecesTest, upIntoALineInPiecesLandsNearestTheCaretsXAsOnTheLineHeldWhole) {
    using namespace Qt::Literals::StringLiterals;
    const auto prose = [](int length) {
        const QStringList words{u"alpha"_s, u"be"_s, u"gamma"_s, u"delta"_s, u"x"_s, u"epsilonic"_s};
        QString text;
        for (int i = 0; text.size() < length; ++i)
            text += words[(i * 7) % words.size()] + u' ';
        return text.left(length);
    };
    const QString received = u"top line\n"_s + prose(238) + u"\n"_s + prose(80) + u"\nend"_s;
    for (const auto& [what, anchor] : {std::pair("the caret alone", 332), std::pair("all selected", 0)}) {
        SCOPED_TRACE(what);
        pieces::PiecesEditor editor(64, {500, 300});
        editor.setLineWrapMode(QPlainTextEdit::NoWrap);
        editor.exact->setText(received);
        editor.show();
        QPlainTextEdit whole;
        whole.setLineWrapMode(QPlainTextEdit::NoWrap);
        whole.resize(500, 300);
        whole.setPlainText(received);
        whole.show();
        QCoreApplication::processEvents();
        editor.select(anchor, 332);
        QTextCursor cursor(whole.document());
        cursor.setPosition(anchor);
        cursor.setPosition(332, QTextCursor::KeepAnchor);
        whole.setTextCursor(cursor);
        QTest::keyClick(&editor, Qt::Key_Up);
        QTest::keyClick(&whole, Qt::Key_Up);
        EXPECT_EQ(editor.realCaret(), whole.textCursor().position());
    }
}

} // namespace unwrapped_lines_in_pieces
