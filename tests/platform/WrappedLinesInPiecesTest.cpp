// A wrapped line in pieces looks and moves as the line held whole: its rows break where the whole line's
// would, at any width and after edits, and the keys of rows land where they land on the whole line.
#include "platform/text/ExactPlainText.h"
#include "platform/text/ExactTextEdit.h"
#include "platform/text/TextEditAccessible.h"
#include "platform/text/WrappedPiecesLayout.h"
#include "support/EventuallyAsserts.h"
#include "support/PiecesEditor.h"
#include "support/RandomTextEdits.h"
#include "support/RedoKeys.h"
#include "support/WordDrags.h"
#include "support/WrappedRows.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QMimeData>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace wrapped_lines_in_pieces {

using namespace Qt::Literals::StringLiterals;
using namespace wrapped_rows;

constexpr int kPiece = 256;
constexpr int kWait = 5000;

QString prose(int length) {
    return wordsOfManyLengths(length);
}

// Letters and digits only: no place to end a row at a word's end.
QString lettersAndDigits(int length) {
    QString line;
    for (int i = 0; i < length; ++i)
        line += i % 3 == 2 ? QChar(u'0' + i % 10) : QChar(u'a' + i % 26);
    return line;
}

struct PiecesEditor : pieces::PiecesEditor {
    PiecesEditor() : pieces::PiecesEditor(kPiece, {420, 300}) {
        // Whole pixels to each character: a column kept by Up and Down meets no tie between two places
        // that a row laid out from a piece's start and from the line's would settle apart.
        setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    }
};
struct Line {
    const char* what;
    QString text;
};

// Words some of which a tab parts, so that tabs stand at many places along the rows: the room a tab takes
// is measured from its row's start.
QString proseWithTabs(int length) {
    QString line = prose(length);
    for (qsizetype at = line.indexOf(u' '), count = 0; at >= 0; at = line.indexOf(u' ', at + 1), ++count)
        if (count % 8 == 7)
            line[at] = u'\t';
    return line;
}

const std::vector<Line>& lines() {
    static const std::vector<Line> made{
        {"prose", prose(2000)},
        {"letters and digits", lettersAndDigits(2000)},
        {"prose with runs of spaces and tabs", prose(900) + u"      \t  "_s + prose(900)},
        {"prose with tabs among its words", proseWithTabs(2000)},
    };
    return made;
}

QString around(const QString& line) {
    return u"S0\n"_s + line + u"\nEND\n"_s;
}

TEST(WrappedLinesInPiecesTest, aLineInPiecesShowsTheRowsOfTheLineHeldWhole) {
    for (const Line& line : lines()) {
        SCOPED_TRACE(line.what);
        PiecesEditor pieced;
        pieced.exact->setText(around(line.text));
        pieced.show();
        ASSERT_EVENTUALLY(wrapWidth(pieced) > 0, kWait);
        ASSERT_GE(pieced.exact->seamCount(), 4);
        auto whole = wholeLinesBeside(pieced, around(line.text));
        EXPECT_EQ(rowStarts(pieced), rowStarts(*whole)) << "as put in";

        // Narrower and wider, the rows break anew, and again where the whole line's do.
        for (const int width : {300, 530}) {
            pieced.resize(width, pieced.height());
            whole = wholeLinesBeside(pieced, around(line.text));
            ASSERT_EVENTUALLY(rowStarts(pieced) == rowStarts(*whole), kWait);
            EXPECT_EQ(pieced.exact->text(), around(line.text));
        }

        // Words typed and taken out at a piece's end, at the start of the next, and a paste across a seam.
        const int seam = userPosition(pieced, pieced.document()->findBlockByNumber(2).position() - 1);
        putCaret(pieced, seam - 2);
        QTest::keyClicks(&pieced, u"wide words"_s);
        putCaret(pieced, seam + 12);
        QTest::keyClick(&pieced, Qt::Key_Backspace);
        QTest::keyClick(&pieced, Qt::Key_Backspace);
        QTest::keyClick(&pieced, Qt::Key_Backspace);
        QApplication::clipboard()->setText(prose(700));
        putCaret(pieced, seam + 300);
        QTest::keyClick(&pieced, Qt::Key_V, Qt::ControlModifier);
        whole = wholeLinesBeside(pieced, pieced.exact->text());
        EXPECT_EQ(rowStarts(pieced), rowStarts(*whole)) << "edited";
        // Undo all gives the text back, and its rows cut as they were.
        for (int steps = 0; steps < 20 && pieced.document()->isUndoAvailable(); ++steps)
            pieced.undo();
        EXPECT_EQ(pieced.exact->text(), around(line.text));
    }
}

TEST(WrappedLinesInPiecesTest, rowKeysOnALineInPiecesLandWhereTheyLandOnTheLineHeldWhole) {
    for (const Line& line : lines()) {
        SCOPED_TRACE(line.what);
        PiecesEditor pieced;
        pieced.exact->setText(around(line.text));
        pieced.show();
        ASSERT_EVENTUALLY(wrapWidth(pieced) > 0, kWait);
        auto whole = wholeLinesBeside(pieced, around(line.text));
        ASSERT_EQ(rowStarts(pieced), rowStarts(*whole));
        expectKeysLandAlike(pieced, *whole, placesAboutSeams(pieced));
        EXPECT_EQ(pieced.exact->text(), around(line.text));
    }
}

// A line of many pieces is cut at its rows where it is shown: wherever it is scrolled to, the rows in view
// break where the line held whole breaks.
TEST(WrappedLinesInPiecesTest, aLineOfManyPiecesShowsWholeRowsWhereverItIsScrolledTo) {
    PiecesEditor pieced;
    const QString text = around(prose(40 * 1000));
    pieced.exact->setText(text);
    pieced.show();
    ASSERT_GE(pieced.exact->seamCount(), 100);
    ASSERT_EVENTUALLY(wrapWidth(pieced) > 0, kWait);
    const auto whole = wholeLinesBeside(pieced, text);
    QScrollBar* bar = pieced.verticalScrollBar();
    for (const double at : {0.0, 0.5, 0.93}) {
        SCOPED_TRACE(at);
        bar->setValue(int(bar->maximum() * at));
        QCoreApplication::processEvents();
        const QRect view = pieced.viewport()->rect();
        const int top = userPosition(pieced, pieced.cursorForPosition(view.topLeft()).position());
        const int bottom = userPosition(pieced, pieced.cursorForPosition(view.bottomRight()).position());
        const auto inView = [&](const QList<int>& starts) {
            QList<int> shown;
            for (const int row : starts)
                if (row >= top && row <= bottom)
                    shown.append(row);
            return shown;
        };
        ASSERT_EVENTUALLY(inView(rowStarts(pieced)) == inView(rowStarts(*whole)), kWait);
        EXPECT_GT(inView(rowStarts(pieced)).size(), 10);
    }
    EXPECT_EQ(pieced.exact->text(), text);
}

// An edit of one step undone before the rows of a line pasted just before it are cut: the rows wait for
// the next edit rather than take the step to redo away, and Redo and Undo still give the edit and take it
// back, the line ends of the lines about it kept.
TEST(WrappedLinesInPiecesTest, aStepUndoneBeforeTheRowsAreCutCanStillBeRedone) {
    PiecesEditor pieced;
    const QString received = u"S0\nEND\r\ntail"_s;
    pieced.exact->setText(received);
    pieced.show();
    ASSERT_EVENTUALLY(wrapWidth(pieced) > 0, kWait);
    const QString line = prose(1500);
    QTextCursor caret = pieced.textCursor();
    caret.setPosition(2);
    pieced.setTextCursor(caret);
    QApplication::clipboard()->setText(line);
    QTest::keyClick(&pieced, Qt::Key_V, Qt::ControlModifier);
    ASSERT_GE(pieced.exact->seamCount(), 4);
    // Return at the end of END, a step of one change, and Undo, with the cut of the pasted rows still to
    // come.
    caret = pieced.textCursor();
    caret.movePosition(QTextCursor::End);
    caret.movePosition(QTextCursor::StartOfBlock);
    caret.movePosition(QTextCursor::PreviousCharacter);
    pieced.setTextCursor(caret);
    QTest::keyClick(&pieced, Qt::Key_Return);
    QTest::keyClick(&pieced, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents();
    const QString pasted = u"S0"_s + line + u"\nEND\r\ntail"_s;
    EXPECT_EQ(pieced.exact->text(), pasted);
    ASSERT_TRUE(pieced.document()->isRedoAvailable());
    redo_keys::press(&pieced);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(pieced.exact->text(),
              u"S0"_s + line + u"\nEND"_s + pieced.exact->mostUsedEnd() + u"\r\ntail"_s);
    QTest::keyClick(&pieced, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(pieced.exact->text(), pasted);
    // Typed on after it, the rows are cut at last, with the text as shown.
    QTest::keyClicks(&pieced, u"x"_s);
    ASSERT_EVENTUALLY(rowStarts(pieced) == rowStarts(*wholeLinesBeside(pieced, pieced.exact->text())), kWait);
    EXPECT_EQ(pieced.exact->text(), u"S0"_s + line + u"\nENDx\r\ntail"_s);
}

// In a window so wide that a row holds more than half a piece, the rows still break where the line held
// whole breaks, the pieces whole rows, and typing at a seam keeps them so.
TEST(WrappedLinesInPiecesTest, rowsLongerThanHalfAPieceBreakWhereTheLineHeldWholeBreaks) {
    for (const Line& line : lines()) {
        SCOPED_TRACE(line.what);
        PiecesEditor pieced;
        const QString received = around(line.text);
        pieced.exact->setText(received);
        pieced.show();
        ASSERT_EVENTUALLY(wrapWidth(pieced) > 0, kWait);
        const int column = QFontMetrics(pieced.font()).horizontalAdvance(u'm');
        for (const int characters : {kPiece * 5 / 8, kPiece * 7 / 8}) {
            SCOPED_TRACE(characters);
            pieced.resize(column * characters + 40, pieced.height());
            const auto whole = wholeLinesBeside(pieced, received);
            ASSERT_GT(2 * whole->document()->findBlockByNumber(1).layout()->lineAt(0).textLength(), kPiece);
            EXPECT_TRUE(QTest::qWaitFor([&] { return rowStarts(pieced) == rowStarts(*whole); }, kWait));
            EXPECT_EQ(pieced.exact->text(), received);
        }
        const int seam = userPosition(pieced, pieced.document()->findBlockByNumber(2).position() - 1);
        putCaret(pieced, seam - 1);
        QTest::keyClicks(&pieced, u"wide words "_s);
        const QString edited = QString(received).insert(seam - 1, u"wide words "_s);
        EXPECT_EQ(pieced.exact->text(), edited);
        const auto whole = wholeLinesBeside(pieced, edited);
        EXPECT_TRUE(QTest::qWaitFor([&] { return rowStarts(pieced) == rowStarts(*whole); }, kWait));
    }
}

// Most of a piece taken out with a selection: the few characters left of it, joined to the row the line
// held whole goes on in, show no short row.
TEST(WrappedLinesInPiecesTest, aPieceLeftShortByADeleteShowsNoShortRow) {
    for (const Line& line : lines()) {
        SCOPED_TRACE(line.what);
        PiecesEditor pieced;
        const QString received = around(line.text);
        pieced.exact->setText(received);
        pieced.show();
        ASSERT_EVENTUALLY(wrapWidth(pieced) > 0, kWait);
        ASSERT_EVENTUALLY(rowStarts(pieced) == rowStarts(*wholeLinesBeside(pieced, received)), kWait);
        // All but 6 characters of the third piece.
        const QTextBlock third = pieced.document()->findBlockByNumber(3);
        ASSERT_TRUE(pieced.exact->continuesLine(third.blockNumber()));
        const int from = userPosition(pieced, third.position() + 3);
        const int to = userPosition(pieced, third.position() + third.length() - 4);
        QTextCursor selection(pieced.document());
        selection.setPosition(documentPosition(pieced, from));
        selection.setPosition(documentPosition(pieced, to), QTextCursor::KeepAnchor);
        pieced.setTextCursor(selection);
        QTest::keyClick(&pieced, Qt::Key_Delete);
        const QString edited = QString(received).remove(from, to - from);
        ASSERT_EQ(pieced.exact->text(), edited);
        const auto whole = wholeLinesBeside(pieced, edited);
        EXPECT_TRUE(QTest::qWaitFor([&] { return rowStarts(pieced) == rowStarts(*whole); }, kWait));
    }
}

// An edit undone and the window made narrower or wider while it waits to be redone, or the width changed
// before the Undo: Redo gives the edit back exactly and, with no step left to redo, its rows break where
// the line held whole breaks at the width shown, without waiting for another edit; Undo and Redo again
// take it back and give it exactly.
TEST(WrappedLinesInPiecesTest, theRowsOfAnEditRedoneAfterAResizeAreWholeAtTheWidthShown) {
    enum Edit { Words, OneCharacter };
    const struct {
        const char* what;
        Edit edit;
        bool resizeBeforeUndo;
        int width;
    } cases[] = {{"words, narrower after the Undo", Words, false, 300},
                 {"words, wider after the Undo", Words, false, 530},
                 {"words, narrower before the Undo", Words, true, 300},
                 {"a character deleted, narrower after the Undo", OneCharacter, false, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PiecesEditor pieced;
        const QString received = around(prose(2000));
        pieced.exact->setText(received);
        pieced.show();
        ASSERT_EVENTUALLY(wrapWidth(pieced) > 0, kWait);
        ASSERT_GE(pieced.exact->seamCount(), 4);
        ASSERT_EVENTUALLY(rowStarts(pieced) == rowStarts(*wholeLinesBeside(pieced, received)), kWait);
        // At the second seam: words typed (keys of one step) or one character deleted (a step of one change).
        const int seam = userPosition(pieced, pieced.document()->findBlockByNumber(2).position() - 1);
        putCaret(pieced, seam - 2);
        if (c.edit == Words)
            QTest::keyClicks(&pieced, u"wide words "_s);
        else
            QTest::keyClick(&pieced, Qt::Key_Delete);
        const QString edited = pieced.exact->text();
        ASSERT_NE(edited, received);
        QCoreApplication::sendPostedEvents();
        if (c.resizeBeforeUndo) {
            pieced.resize(c.width, pieced.height());
            ASSERT_EVENTUALLY(rowStarts(pieced) == rowStarts(*wholeLinesBeside(pieced, edited)), kWait);
        }
        QTest::keyClick(&pieced, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(pieced.exact->text(), received);
        if (!c.resizeBeforeUndo)
            pieced.resize(c.width, pieced.height());
        QCoreApplication::sendPostedEvents();
        ASSERT_TRUE(pieced.document()->isRedoAvailable());

        redo_keys::press(&pieced);
        EXPECT_EQ(pieced.exact->text(), edited);
        const auto whole = wholeLinesBeside(pieced, edited);
        EXPECT_TRUE(QTest::qWaitFor([&] { return rowStarts(pieced) == rowStarts(*whole); }, kWait));
        QTest::keyClick(&pieced, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(pieced.exact->text(), received);
        redo_keys::press(&pieced);
        EXPECT_EQ(pieced.exact->text(), edited);
        EXPECT_FALSE(pieced.document()->isRedoAvailable());
    }
}

// Backspace or Delete on a wrapped line in pieces moves seams to the rows anew, within the key's step: one
// Undo gives the character back, Backspaces or Deletes one after another are one step as on any line,
// Redo takes them out again, and keys typed after them are a step of their own.
TEST(WrappedLinesInPiecesTest, charactersTakenOutOfAWrappedLineInPiecesComeBackWithOneUndo) {
    const struct {
        const char* what;
        bool letters;
        Qt::Key key;
        int presses;
        int fromSeam;
    } cases[] = {
        {"Backspace in a line of letters", true, Qt::Key_Backspace, 1, -120},
        {"Delete in a line of letters", true, Qt::Key_Delete, 1, -120},
        {"three Backspaces at a seam", true, Qt::Key_Backspace, 3, 1},
        {"three Deletes before a seam", true, Qt::Key_Delete, 3, -2},
        {"Delete of the last character before a seam in prose", false, Qt::Key_Delete, 1, 0},
        {"two Backspaces in prose", false, Qt::Key_Backspace, 2, -40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PiecesEditor pieced;
        const QString received = around(c.letters ? lettersAndDigits(2000) : prose(2000));
        pieced.exact->setText(received);
        pieced.show();
        ASSERT_EVENTUALLY(wrapWidth(pieced) > 0, kWait);
        ASSERT_EVENTUALLY(rowStarts(pieced) == rowStarts(*wholeLinesBeside(pieced, received)), kWait);
        const int seam = userPosition(pieced, pieced.document()->findBlockByNumber(2).position() - 1);
        const int from = seam + c.fromSeam;
        putCaret(pieced, from);
        for (int press = 0; press < c.presses; ++press) {
            QTest::keyClick(&pieced, c.key);
            QCoreApplication::sendPostedEvents();
        }
        const int gone = c.key == Qt::Key_Backspace ? from - c.presses : from;
        const QString edited = QString(received).remove(gone, c.presses);
        ASSERT_EQ(pieced.exact->text(), edited);
        ASSERT_EVENTUALLY(rowStarts(pieced) == rowStarts(*wholeLinesBeside(pieced, edited)), kWait);

        QTest::keyClick(&pieced, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(pieced.exact->text(), received) << "one Undo";
        EXPECT_FALSE(pieced.document()->isUndoAvailable());
        redo_keys::press(&pieced);
        EXPECT_EQ(pieced.exact->text(), edited);
        EXPECT_FALSE(pieced.document()->isRedoAvailable());

        // Typed at once after them: a step of its own.
        QTest::keyClicks(&pieced, u"xy"_s);
        QCoreApplication::sendPostedEvents();
        QTest::keyClick(&pieced, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(pieced.exact->text(), edited);
        QTest::keyClick(&pieced, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(pieced.exact->text(), received);
    }
}

} // namespace wrapped_lines_in_pieces

namespace wrapped_lines_in_pieces {

// A reader asked for the line at places about the seams is told the row shown there, as the rows start in
// `rows` (the user's count).
void expectReaderLinesAreRows(PiecesEditor& pieced, const QList<int>& rows) {
    TextEditAccessible::install();
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&pieced);
    ASSERT_NE(reader, nullptr);
    QAccessibleTextInterface* text = reader->textInterface();
    ASSERT_NE(text, nullptr);
    for (const int place : placesAboutSeams(pieced)) {
        const auto after = std::upper_bound(rows.begin(), rows.end(), place);
        ASSERT_NE(after, rows.begin());
        int start = -1;
        int end = -1;
        text->textAtOffset(place, QAccessible::LineBoundary, &start, &end);
        EXPECT_EQ(start, *(after - 1)) << "the line at " << place;
        if (after != rows.end()) {
            EXPECT_EQ(end, *after) << "the line at " << place;
        }
    }
}

// A click at each place about the seams, where the editor shows it, puts the caret there, and a point there
// is found there (as a drop finds it).
void expectClicksLandWhereShown(PiecesEditor& pieced) {
    for (const int place : placesAboutSeams(pieced)) {
        putCaret(pieced, place);
        pieced.ensureCursorVisible();
        const QPoint point = pieced.cursorRect().center();
        // Beside it, still in view: the click moves the caret.
        putCaret(pieced, place - 1);
        EXPECT_EQ(userPosition(pieced, WrappedPiecesLayout::cursorAt(&pieced, point).position()), place)
            << "the point at " << place;
        QTest::mouseClick(pieced.viewport(), Qt::LeftButton, {}, point);
        EXPECT_EQ(placeOf(pieced), (Place{place, place})) << "a click at " << place;
    }
}

// Scrolled so that a piece going on along a row is the first block in view, that row shows the part the
// piece before it holds too.
void expectTopRowDrawnWhole(PiecesEditor& pieced) {
    const auto* layout = WrappedPiecesLayout::of(&pieced);
    QTextBlock block = pieced.document()->begin();
    while (block.isValid() && !layout->continuesRow(block))
        block = block.next();
    ASSERT_TRUE(block.isValid());
    const qreal startsAt = block.layout()->lineAt(0).x();
    ASSERT_GT(startsAt, 20);
    pieced.verticalScrollBar()->setValue(block.firstLineNumber());
    ASSERT_EQ(pieced.cursorForPosition(QPoint(int(startsAt) + 2, 2)).block(), block);
    const QImage shot = pieced.viewport()->grab().toImage();
    const QRgb background = shot.pixel(shot.width() - 1, shot.height() - 1);
    const int rowHeight = int(block.layout()->lineAt(0).height());
    bool inked = false;
    for (int y = 0; y < rowHeight && !inked; ++y)
        for (int x = 0; x < int(startsAt) - 2 && !inked; ++x)
            inked = shot.pixel(x, y) != background;
    EXPECT_TRUE(inked) << "the top row's start, before block " << block.blockNumber();
}

// A word of plain letters on the part of a shared row that the piece before `later` holds, away from that
// part's ends: a place inside it and where it starts and ends, in the user's count.
struct WordOnRow {
    int place = 0;
    int start = 0;
    int end = 0;
};

std::optional<WordOnRow> wordBeforeSharedRowPiece(const PiecesEditor& pieced, const QTextBlock& later) {
    const QTextBlock earlier = later.previous();
    const QTextLine row = earlier.layout()->lineAt(earlier.layout()->lineCount() - 1);
    const QString text = pieced.exact->text();
    const auto letter = [&](qsizetype at) { return text.at(at) >= u'a' && text.at(at) <= u'z'; };
    for (int at = row.textStart() + 2; at < row.textStart() + row.textLength() - 4; ++at) {
        const int place = userPosition(pieced, earlier.position() + at);
        if (!letter(place) || !letter(place - 1))
            continue;
        int start = place;
        while (letter(start - 1))
            --start;
        int end = place;
        while (end < text.size() && letter(end))
            ++end;
        if (text.at(start - 1) == u' ' && end < text.size() && text.at(end) == u' ')
            return WordOnRow{place, start, end};
    }
    return std::nullopt;
}

// `received` shown in a window whose rows hold about a piece and a half, its rows those of the text held
// whole beside it: `later` is the first piece that goes on well along a shared row, `word` a word on the
// part of that row the piece before holds.
struct SharedRow {
    std::unique_ptr<QPlainTextEdit> whole;
    QTextBlock later;
    WordOnRow word;
    int column = 0;
};

void showSharedRow(PiecesEditor& pieced, const QString& received, SharedRow& shown) {
    pieced.exact->setText(received);
    shown.column = QFontMetrics(pieced.font()).horizontalAdvance(u'm');
    pieced.resize(shown.column * kPiece * 3 / 2 + 40, pieced.height());
    pieced.show();
    ASSERT_EVENTUALLY(wrapWidth(pieced) > 0, kWait);
    shown.whole = wholeLinesBeside(pieced, received);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowStarts(pieced) == rowStarts(*shown.whole); }, kWait));
    const auto* layout = WrappedPiecesLayout::of(&pieced);
    for (QTextBlock block = pieced.document()->begin(); block.isValid(); block = block.next()) {
        if (!layout->continuesRow(block) || block.layout()->lineAt(0).x() <= 12 * shown.column)
            continue;
        if (const std::optional<WordOnRow> word = wordBeforeSharedRowPiece(pieced, block)) {
            shown.later = block;
            shown.word = *word;
            return;
        }
    }
    FAIL() << "no piece goes on well along a shared row";
}

// On the part of a shared row that the piece before holds, the mouse acts as on the rest of the row: a
// double click selects the word under it and a triple click the whole line, and text dropped from
// elsewhere goes in where it is let go, as one step; a screen reader finds the place under a point there.
// Where the later piece is the first block in view, the caret and a selection on that part show.
TEST(WrappedLinesInPiecesTest, thePartOfASharedRowThePieceBeforeHoldsShowsAndTakesTheMouseAsTheRow) {
    const QString line = prose(2000);
    const QString received = around(line);
    const int lineStart = 3;
    PiecesEditor pieced;
    SharedRow shared;
    ASSERT_NO_FATAL_FAILURE(showSharedRow(pieced, received, shared));
    const auto& whole = shared.whole;
    const WordOnRow& word = shared.word;
    QTextBlock later = shared.later;
    const int laterNumber = later.blockNumber();
    TextEditAccessible::install();
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&pieced);
    ASSERT_TRUE(reader && reader->textInterface());
    const auto pointAt = [&](int place) {
        putCaret(pieced, place);
        pieced.ensureCursorVisible();
        const QPoint point = pieced.cursorRect().center();
        EXPECT_EQ(userPosition(pieced, WrappedPiecesLayout::cursorAt(&pieced, point).position()), place);
        EXPECT_EQ(reader->textInterface()->offsetAtPoint(pieced.viewport()->mapToGlobal(point)), place)
            << "a reader's place at the point";
        EXPECT_EQ(JoinedRowsLayout::cursorAt(&pieced, point).block().blockNumber(), laterNumber)
            << "the toolkit finds the point in the piece after";
        return point;
    };

    {
        SCOPED_TRACE("a double click, then a triple click");
        const QPoint point = pointAt(word.place);
        putCaret(pieced, lineStart);
        QTest::mouseDClick(pieced.viewport(), Qt::LeftButton, {}, point);
        EXPECT_EQ(placeOf(pieced), (Place{word.start, word.end}));
        QTest::mouseRelease(pieced.viewport(), Qt::LeftButton, {}, point);
        QTest::mouseClick(pieced.viewport(), Qt::LeftButton, {}, point);
        const QTextCursor selected = pieced.textCursor();
        EXPECT_EQ(pieced.exact->textBetween(selected.selectionStart(), selected.selectionEnd()),
                  line + u"\n"_s);
        EXPECT_EQ(userPosition(pieced, selected.selectionStart()), lineStart);
        EXPECT_EQ(pieced.exact->text(), received);
    }

    {
        SCOPED_TRACE("a drop from elsewhere");
        QMimeData dragged;
        dragged.setText(u"dropped"_s);
        ASSERT_TRUE(dropDataAt(&pieced, &dragged, documentPosition(pieced, word.place), Qt::CopyAction));
        EXPECT_EQ(pieced.exact->text(), QString(received).insert(word.place, u"dropped"_s));
        EXPECT_EQ(placeOf(pieced), (Place{word.place + 7, word.place + 7}));
        QTest::keyClick(&pieced, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(pieced.exact->text(), received);
        ASSERT_TRUE(QTest::qWaitFor([&] { return rowStarts(pieced) == rowStarts(*whole); }, kWait));
    }

    // The caret on, not blinking, while the editor has the keyboard.
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    const auto blinkAgain =
        qScopeGuard([flashTime] { QGuiApplication::styleHints()->setCursorFlashTime(flashTime); });
    pieced.activateWindow();
    pieced.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pieced));
    ASSERT_EVENTUALLY(pieced.hasFocus(), kWait);
    later = pieced.document()->findBlockByNumber(laterNumber);
    const qreal startsAt = later.layout()->lineAt(0).x();
    // Low enough to scroll the later piece to the top.
    pieced.resize(pieced.width(), 3 * int(later.layout()->lineAt(0).height()));
    // The top row's part before the later piece, scrolled so that the later piece is the first in view.
    const auto shotWith = [&](int anchor, int caret) {
        QTextCursor cursor(pieced.document());
        cursor.setPosition(documentPosition(pieced, anchor));
        cursor.setPosition(documentPosition(pieced, caret), QTextCursor::KeepAnchor);
        pieced.setTextCursor(cursor);
        pieced.verticalScrollBar()->setValue(later.firstLineNumber());
        EXPECT_EQ(pieced.cursorForPosition(QPoint(int(startsAt) + 2, 2)).block().blockNumber(), laterNumber);
        const QImage shot = pieced.viewport()->grab().toImage();
        return shot.copy(0, 0, int(startsAt) - 1, int(later.layout()->lineAt(0).height()));
    };
    const struct {
        const char* what;
        Place shown;
        Place beside;
    } shown[] = {
        {"the caret", {word.place, word.place}, {word.place + 2, word.place + 2}},
        {"a selection", {word.start, word.end}, {word.end, word.end}},
    };
    for (const auto& c : shown) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(shotWith(c.shown.anchor, c.shown.caret), shotWith(c.beside.anchor, c.beside.caret));
    }
}

// A drag on from a double click on a shared row widens the selection by words as on the line held whole,
// from a word on the part the piece before holds and from one on the later piece's part: along the row,
// across the seam either way, to the rows above and below, and back onto the word.
TEST(WrappedLinesInPiecesTest, aDragFromADoubleClickOnASharedRowSelectsWordsAsOnTheLineHeldWhole) {
    const QString received = around(prose(2000));
    PiecesEditor pieced;
    SharedRow shared;
    ASSERT_NO_FATAL_FAILURE(showSharedRow(pieced, received, shared));
    const int column = shared.column;
    const auto& whole = shared.whole;
    const WordOnRow& word = shared.word;
    const auto* layout = WrappedPiecesLayout::of(&pieced);
    const int seam = userPosition(pieced, shared.later.position());
    const int row = whole->cursorRect().height();
    ASSERT_GT(row, 0);
    using word_drags::DragTo;
    const struct {
        const char* what;
        int word;
        std::vector<DragTo> path;
    } cases[] = {
        {"a word on the part the piece before holds",
         word.place,
         {{"along the row to the right", word.end + 8, {}},
          {"across the seam", seam + 6, {column / 2, 0}},
          {"back onto the word", word.place + 1, {}},
          {"along the row to the left", word.start - 5, {column / 3, 0}},
          {"the row above", word.place, {0, -row}},
          {"the row below", word.place, {0, row}},
          {"two rows below, right of the seam", seam + 4, {0, 2 * row}},
          {"back onto the word's row", word.end, {}}}},
        {"a word on the later piece's part",
         seam + 7,
         {{"across the seam to the left", word.place, {}},
          {"the row's start", word.start - 3, {}},
          {"along the row to the right", seam + 20, {column / 2, 0}},
          {"the row above, left of the seam", word.end, {0, -row}},
          {"the row below", seam + 7, {0, row}},
          {"back across the seam", word.end + 2, {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        word_drags::expectWordDragsAlike(pieced, *whole, c.word, c.path);
        EXPECT_EQ(pieced.exact->text(), received);
    }

    // Narrower, each seam at a row's end: from a word before one to the row the next piece starts, and back.
    pieced.resize(420, pieced.height());
    const auto narrower = wholeLinesBeside(pieced, received);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowStarts(pieced) == rowStarts(*narrower); }, kWait));
    const int rowEnd = userPosition(pieced, pieced.document()->findBlockByNumber(2).position());
    ASSERT_FALSE(layout->continuesRow(pieced.document()->findBlockByNumber(2)));
    SCOPED_TRACE("a word before a seam at a row's end");
    word_drags::expectWordDragsAlike(pieced, *narrower, rowEnd - 4,
                                     {{"the row after the seam", rowEnd - 4, {0, row}},
                                      {"that row's start", rowEnd, {column / 2, 0}},
                                      {"back onto the word", rowEnd - 3, {}},
                                      {"the row before", rowEnd - 4, {0, -row}},
                                      {"two rows on", rowEnd + 2, {0, row}}});
}

// The editor's view as painted, with the keyboard's caret shown, not blinking.
QImage shownWithCaret(QPlainTextEdit& editor) {
    editor.activateWindow();
    editor.setFocus();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&editor));
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.hasFocus(); }, kWait));
    return editor.viewport()->grab().toImage();
}

// In overwrite mode the caret on a row pieces share is the block over the next character that the line held
// whole shows, wherever on the row it is put and however: on the part the piece before holds, at its last
// character, at the seam from either side, and on the later piece's part; also where the later piece is the
// first block in view.
TEST(WrappedLinesInPiecesTest, anOverwriteCaretOnASharedRowShowsAsOnTheLineHeldWhole) {
    const QString received = around(prose(2000));
    PiecesEditor pieced;
    SharedRow shared;
    ASSERT_NO_FATAL_FAILURE(showSharedRow(pieced, received, shared));
    const int column = shared.column;
    const auto& whole = shared.whole;
    const WordOnRow& word = shared.word;
    QTextBlock later = shared.later;
    const int seam = userPosition(pieced, later.position());
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    const auto blinkAgain =
        qScopeGuard([flashTime] { QGuiApplication::styleHints()->setCursorFlashTime(flashTime); });
    pieced.setOverwriteMode(true);
    whole->setOverwriteMode(true);

    enum Put { ByPlace, ByClick, ByRight };
    const struct {
        const char* what;
        int place;
        Put put;
    } cases[] = {
        {"on the part the piece before holds", word.place, ByPlace},
        {"clicked on that part", word.place, ByClick},
        {"clicked on that part's last character", seam - 1, ByClick},
        {"clicked at the seam", seam, ByClick},
        {"Right onto the seam", seam - 1, ByRight},
        {"Right past the seam", seam, ByRight},
        {"on the later piece's part", seam + 3, ByPlace},
    };
    // Both views scrolled alike first, the caret put the same way in each.
    const auto put = [&](int place, Put how) {
        for (QPlainTextEdit* editor : {static_cast<QPlainTextEdit*>(&pieced), whole.get()})
            putCaret(*editor, how == ByRight ? place - 1 : 0);
        for (QPlainTextEdit* editor : {static_cast<QPlainTextEdit*>(&pieced), whole.get()}) {
            if (how == ByClick)
                QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, word_drags::pointAt(*whole, place));
            else if (how == ByRight)
                QTest::keyClick(editor, Qt::Key_Right);
            else
                putCaret(*editor, place);
        }
        EXPECT_EQ(placeOf(pieced), placeOf(*whole));
    };
    const auto expectAlike = [&](const char* what) {
        const QRect caret = whole->cursorRect();
        EXPECT_EQ(pieced.cursorRect(), caret) << what;
        EXPECT_GT(caret.width(), column / 2) << what;
        // Inside the character's cell: a neighbour's ink at its edges is drawn by another piece.
        const QRect cell = caret.adjusted(2, 1, -2, -1);
        EXPECT_EQ(shownWithCaret(pieced).copy(cell), shownWithCaret(*whole).copy(cell)) << what;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put(c.place, c.put);
        expectAlike("in view");
    }

    // The later piece the first block in view, the shared row at the top of both: views low enough to
    // scroll it there.
    const int low = 3 * whole->cursorRect().height();
    pieced.resize(pieced.width(), low);
    whole->resize(whole->width(), low);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowStarts(pieced) == rowStarts(*whole); }, kWait));
    later = pieced.document()->findBlock(documentPosition(pieced, seam));
    const QList<int> starts = rowStarts(*whole);
    const int sharedRow = int(std::upper_bound(starts.begin(), starts.end(), seam) - starts.begin()) - 1;
    const qreal startsAt = later.layout()->lineAt(0).x();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", at the top");
        put(c.place, c.put);
        pieced.verticalScrollBar()->setValue(later.firstLineNumber());
        whole->verticalScrollBar()->setValue(sharedRow);
        ASSERT_EQ(pieced.cursorForPosition(QPoint(int(startsAt) + 2, 2)).block(), later);
        expectAlike("at the top");
    }
}

// While a step waits to be redone no seam can move without throwing it away: a new width or font then, or
// one set before an Undo back to rows cut at the old width, still shows the rows of the line held whole and
// moves along them, and Redo and Undo give every step back exactly.
TEST(WrappedLinesInPiecesTest, rowsWaitingForARedoShowAndMoveAsTheLineHeldWhole) {
    enum Change { Narrower, Wider, LargerFont, NarrowerBeforeTheUndo };
    const struct {
        const char* what;
        Change change;
    } cases[] = {{"narrower after the Undo", Narrower},
                 {"wider after the Undo", Wider},
                 {"a larger font after the Undo", LargerFont},
                 {"narrower before the Undo", NarrowerBeforeTheUndo}};
    for (const Line& line : lines()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(line.what) + ", " + c.what);
            PiecesEditor pieced;
            const QString received = around(line.text);
            pieced.exact->setText(received);
            pieced.show();
            ASSERT_EVENTUALLY(wrapWidth(pieced) > 0, kWait);
            ASSERT_EVENTUALLY(rowStarts(pieced) == rowStarts(*wholeLinesBeside(pieced, received)), kWait);
            // Words typed before the second seam, and a paste across the third: two steps.
            const int seam = userPosition(pieced, pieced.document()->findBlockByNumber(2).position() - 1);
            putCaret(pieced, seam - 2);
            QTest::keyClicks(&pieced, u"wide words "_s);
            QCoreApplication::sendPostedEvents();
            const QString typed = pieced.exact->text();
            QApplication::clipboard()->setText(prose(300));
            putCaret(pieced,
                     userPosition(pieced, pieced.document()->findBlockByNumber(3).position() - 1) - 5);
            QTest::keyClick(&pieced, Qt::Key_V, Qt::ControlModifier);
            QCoreApplication::sendPostedEvents();
            const QString pasted = pieced.exact->text();
            ASSERT_NE(pasted, typed);
            const auto change = [&] {
                if (c.change == LargerFont) {
                    QFont larger = pieced.font();
                    larger.setPointSize(larger.pointSize() + 3);
                    pieced.setFont(larger);
                } else {
                    pieced.resize(c.change == Wider ? 530 : 300, pieced.height());
                }
            };
            if (c.change == NarrowerBeforeTheUndo) {
                change();
                ASSERT_EVENTUALLY(rowStarts(pieced) == rowStarts(*wholeLinesBeside(pieced, pasted)), kWait);
            }
            QTest::keyClick(&pieced, Qt::Key_Z, Qt::ControlModifier);
            ASSERT_EQ(pieced.exact->text(), typed);
            if (c.change != NarrowerBeforeTheUndo)
                change();
            QCoreApplication::sendPostedEvents();
            ASSERT_TRUE(pieced.document()->isRedoAvailable());

            auto whole = wholeLinesBeside(pieced, typed);
            EXPECT_TRUE(QTest::qWaitFor([&] { return rowStarts(pieced) == rowStarts(*whole); }, kWait));
            // The toolkit's own Up and Down onto a row that ends in a tab land either side of it by where
            // the line's block starts, held whole or not: such lines are left out here.
            if (!line.text.contains(u'\t') || line.text.count(u'\t') == 1)
                expectKeysLandAlike(pieced, *whole, placesAboutSeams(pieced));
            expectReaderLinesAreRows(pieced, rowStarts(*whole));
            if (!line.text.contains(u'\t'))
                expectClicksLandWhereShown(pieced);
            EXPECT_EQ(pieced.exact->text(), typed);
            ASSERT_TRUE(pieced.document()->isRedoAvailable()) << "the rows were shown without an edit";

            expectTopRowDrawnWhole(pieced);

            // One more Undo: rows cut before the words were typed, shown at the width now.
            QTest::keyClick(&pieced, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(pieced.exact->text(), received);
            whole = wholeLinesBeside(pieced, received);
            EXPECT_TRUE(QTest::qWaitFor([&] { return rowStarts(pieced) == rowStarts(*whole); }, kWait));

            redo_keys::press(&pieced);
            EXPECT_EQ(pieced.exact->text(), typed);
            redo_keys::press(&pieced);
            EXPECT_EQ(pieced.exact->text(), pasted);
            EXPECT_FALSE(pieced.document()->isRedoAvailable());
            whole = wholeLinesBeside(pieced, pasted);
            EXPECT_TRUE(QTest::qWaitFor([&] { return rowStarts(pieced) == rowStarts(*whole); }, kWait));
            for (int steps = 0; steps < 2; ++steps)
                QTest::keyClick(&pieced, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(pieced.exact->text(), received);
            for (int steps = 0; steps < 2; ++steps)
                redo_keys::press(&pieced);
            EXPECT_EQ(pieced.exact->text(), pasted);
        }
    }
}

// In a window so wide that a row holds more than a whole piece, the pieces go on along the rows: the rows
// break where the line held whole breaks, and the keys of rows land where they land on it.
TEST(WrappedLinesInPiecesTest, rowsLongerThanAPieceShowAndMoveAsTheLineHeldWhole) {
    for (const Line& line : lines()) {
        SCOPED_TRACE(line.what);
        PiecesEditor pieced;
        const QString received = around(line.text);
        pieced.exact->setText(received);
        const int column = QFontMetrics(pieced.font()).horizontalAdvance(u'm');
        pieced.resize(column * kPiece * 3 / 2 + 40, pieced.height());
        pieced.show();
        ASSERT_EVENTUALLY(wrapWidth(pieced) > 0, kWait);
        auto whole = wholeLinesBeside(pieced, received);
        ASSERT_GT(whole->document()->findBlockByNumber(1).layout()->lineAt(0).textLength(), kPiece);
        EXPECT_TRUE(QTest::qWaitFor([&] { return rowStarts(pieced) == rowStarts(*whole); }, kWait));
        expectKeysLandAlike(pieced, *whole, placesAboutSeams(pieced));
        expectReaderLinesAreRows(pieced, rowStarts(*whole));
        // A tab on a piece's part of a shared row is drawn measured from where that part starts.
        if (!line.text.contains(u'\t'))
            expectClicksLandWhereShown(pieced);

        const int seam = userPosition(pieced, pieced.document()->findBlockByNumber(2).position() - 1);
        putCaret(pieced, seam - 1);
        QTest::keyClicks(&pieced, u"wide words "_s);
        const QString edited = QString(received).insert(seam - 1, u"wide words "_s);
        EXPECT_EQ(pieced.exact->text(), edited);
        whole = wholeLinesBeside(pieced, edited);
        EXPECT_TRUE(QTest::qWaitFor([&] { return rowStarts(pieced) == rowStarts(*whole); }, kWait));
    }
}

// A line whose first seam falls inside the white space a row ends in: `spaces` stand across the piece's
// end, `before` of them before it, and a word longer than any row follows them, so that the row holding
// them ends after them, in the piece after the seam.
QString spacesAcrossTheFirstSeam(const QString& spaces, int before) {
    QString line = prose(kPiece - before);
    line.back() = u'x';
    return line + spaces + lettersAndDigits(3 * kPiece) + u' ' + prose(kPiece * 3 / 2);
}

// Where a seam cannot move (a row longer than a piece, a step waiting to be redone) and the piece after it
// starts with white space the row ends in, the next row starts after it, where the line held whole starts
// it; Redo and Undo give the step back and take it away exactly.
TEST(WrappedLinesInPiecesTest, aRowEndingInSpacesAtASeamThatCannotMoveEndsWhereTheLineHeldWholeEndsIt) {
    enum Kept { RowsLongerThanAPiece, NarrowerWhileARedoWaits };
    const struct {
        const char* what;
        QString line;
        Kept kept;
    } cases[] = {
        {"spaces, rows longer than a piece", spacesAcrossTheFirstSeam(u"   "_s, 2), RowsLongerThanAPiece},
        {"spaces, narrower while a step waits to be redone", spacesAcrossTheFirstSeam(u"   "_s, 2),
         NarrowerWhileARedoWaits},
        {"spaces and a tab, narrower while a step waits to be redone",
         spacesAcrossTheFirstSeam(u"   \t"_s, 1), NarrowerWhileARedoWaits},
        {"a run of spaces longer than a piece",
         prose(200) + QString(2 * kPiece, u' ') + lettersAndDigits(800), RowsLongerThanAPiece},
        {"a line of spaces alone", QString(3 * kPiece, u' '), RowsLongerThanAPiece},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PiecesEditor pieced;
        const QString received = around(c.line);
        pieced.exact->setText(received);
        const int column = QFontMetrics(pieced.font()).horizontalAdvance(u'm');
        pieced.resize(column * kPiece * 3 / 2 + 40, pieced.height());
        pieced.show();
        ASSERT_EVENTUALLY(wrapWidth(pieced) > 0, kWait);
        ASSERT_TRUE(pieced.document()->findBlockByNumber(2).text().front().isSpace());
        const QString typed = u"S0\n"_s + c.line + u"\nENDx\n"_s;
        if (c.kept == NarrowerWhileARedoWaits) {
            putCaret(pieced, int(received.size()) - 1);
            QTest::keyClick(&pieced, Qt::Key_X);
            ASSERT_EQ(pieced.exact->text(), typed);
            QTest::keyClick(&pieced, Qt::Key_Z, Qt::ControlModifier);
            pieced.resize(300, pieced.height());
            QCoreApplication::sendPostedEvents();
            ASSERT_TRUE(pieced.document()->isRedoAvailable());
        }
        const auto whole = wholeLinesBeside(pieced, received);
        (void)QTest::qWaitFor([&] { return rowStarts(pieced) == rowStarts(*whole); }, kWait);
        EXPECT_EQ(rowStarts(pieced), rowStarts(*whole));
        expectKeysLandAlike(pieced, *whole, placesAboutSeams(pieced));
        EXPECT_EQ(pieced.exact->text(), received);
        if (c.kept == NarrowerWhileARedoWaits) {
            ASSERT_TRUE(pieced.document()->isRedoAvailable());
            redo_keys::press(&pieced);
            EXPECT_EQ(pieced.exact->text(), typed);
            QTest::keyClick(&pieced, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(pieced.exact->text(), received);
        }
    }
}

// `line` (pieces of 256) in a window whose rows hold about as much as its first `rowCharacters` characters
// (a piece and a half), so that the pieces go on along them: each character shows where it shows on the line
// held whole, a click in its middle lands where it lands there, and the rows are drawn alike. Stops
// `distance` apart, by default where a piece's place on its row seldom falls on one.
void expectLineAsHeldWhole(const QString& line, bool fixedPitch, qreal distance = 77,
                           int rowCharacters = kPiece * 3 / 2) {
    const QString received = around(line);
    const int lineStart = 3;
    PiecesEditor pieced;
    pieced.setTabStopDistance(distance);
    pieced.setFont(
        QFontDatabase::systemFont(fixedPitch ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont));
    const QFontMetrics metrics(pieced.font());
    ASSERT_EQ(metrics.horizontalAdvance(u'i') == metrics.horizontalAdvance(u'm'), fixedPitch);
    pieced.resize(metrics.horizontalAdvance(line.left(rowCharacters)) + 40, 400);
    pieced.exact->setText(received);
    pieced.show();
    ASSERT_EVENTUALLY(wrapWidth(pieced) > 0, kWait);
    const auto whole = wholeLinesBeside(pieced, received);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowStarts(pieced) == rowStarts(*whole); }, kWait));
    const auto* layout = WrappedPiecesLayout::of(&pieced);
    int shared = 0;
    for (QTextBlock block = pieced.document()->begin(); block.isValid(); block = block.next())
        shared += layout->continuesRow(block) ? 1 : 0;
    ASSERT_GE(shared, 1);
    expectCharactersWhereWhole(pieced, *whole, lineStart, lineStart + int(line.size()));
    // Drawn alike, the caret away from the line.
    putCaret(pieced, 0);
    putCaret(*whole, 0);
    const int top = caretRectAt(pieced, lineStart).top();
    EXPECT_EQ(pixelsApart(pieced, *whole,
                          QRect(0, top, pieced.viewport()->width(),
                                caretRectAt(pieced, lineStart + int(line.size())).bottom() + 1 - top)),
              0);
    EXPECT_EQ(pieced.exact->text(), received);
}

// A line of 1,000 letters and digits with a tab at each of `tabs`, shown as above.
void expectTabsAsOnTheLineHeldWhole(const std::vector<int>& tabs, bool fixedPitch, qreal distance = 77) {
    QString line = lettersAndDigits(1000);
    for (const int at : tabs)
        line[at] = u'\t';
    expectLineAsHeldWhole(line, fixedPitch, distance);
}

// On a row that pieces share, the tabs of the later piece's part go to the stops of the row, as on the line
// held whole, and so do those on the rows after, in a fixed-pitch font and a proportional one.
TEST(WrappedLinesInPiecesTest, tabsOnASharedRowGoToTheStopsOfTheLineHeldWhole) {
    const struct {
        const char* what;
        std::vector<int> tabs;
    } cases[] = {
        {"a later piece's first character", {256, 512, 768}},
        {"right after the seams", {257, 259, 513, 514, 515}},
        {"far along the later pieces", {300, 450, 460, 700, 900}},
        {"a later piece's first character and far along it", {256, 470}},
        {"right after a seam and far along the piece", {258, 261, 470}},
        {"along a shared row, one ending it, and on the row after", {300, 350, 411}},
    };
    for (const bool fixedPitch : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(fixedPitch ? "fixed pitch, " : "proportional, ") + c.what);
            expectTabsAsOnTheLineHeldWhole(c.tabs, fixedPitch);
        }
    }
}

// Lines pasted into the first piece of a line whose rows are longer than a piece (its seams cannot move to
// the rows' ends), the first of them long enough to be put in as pieces: the rows the pasted text and the
// rest of the line show are those of the lines held whole, not ones laid out by the seams as they were
// before the paste.
TEST(WrappedLinesInPiecesTest,
     linesPastedIntoALineWhoseRowsAreLongerThanAPieceShowTheRowsOfTheLinesHeldWhole) {
    const struct {
        const char* what;
        int at;
        int length;
    } cases[] = {
        {"at the line's start, a piece and a bit", 0, 300},
        {"a few characters in, nearly three pieces", 5, 700},
        {"mid-piece, over four pieces", 100, 1200},
        {"near the piece's end", 250, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PiecesEditor pieced;
        // The same width throughout: no scroll bar coming lays the rows out anew.
        pieced.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        const QString received = around(prose(900));
        pieced.exact->setText(received);
        pieced.resize(QFontMetrics(pieced.font()).horizontalAdvance(QString(kPiece * 3 / 2, u'm')) + 40, 400);
        pieced.show();
        ASSERT_EVENTUALLY(wrapWidth(pieced) > 0, kWait);
        putCaret(pieced, 3 + c.at);
        const QString pasted = prose(c.length) + u"\nnext "_s;
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(&pieced, Qt::Key_V, Qt::ControlModifier);
        const QString edited = QString(received).insert(3 + c.at, pasted);
        ASSERT_EQ(pieced.exact->text(), edited);
        const auto whole = wholeLinesBeside(pieced, edited);
        (void)QTest::qWaitFor([&] { return rowStarts(pieced) == rowStarts(*whole); }, kWait);
        EXPECT_EQ(rowStarts(pieced), rowStarts(*whole));
        pieced.undo();
        EXPECT_EQ(pieced.exact->text(), received);
        pieced.redo();
        EXPECT_EQ(pieced.exact->text(), edited);
    }
}

// A colour the screen set before the text moved may start and end between a character's two units: the rows
// of the pieces still break where those of the line held whole, which has no colour, break.
TEST(WrappedLinesInPiecesTest, coloursStartingAndEndingInsideCharactersLeaveTheRowsOfTheLineHeldWhole) {
    const struct {
        const char* what;
        QString character;
    } cases[] = {
        {"a character of two units", u"\U0001F600"_s},
        {"characters joined into one", u"\U0001F469\u200D\U0001F4BB"_s},
    };
    QTextCharFormat blue;
    blue.setForeground(Qt::blue);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString line;
        while (line.size() < 3 * kPiece)
            line += u"word "_s + c.character + c.character + u' ';
        const QString received = around(line);
        PiecesEditor pieced;
        pieced.exact->setText(received);
        pieced.show();
        ASSERT_EVENTUALLY(wrapWidth(pieced) > 0, kWait);
        ASSERT_GE(pieced.exact->seamCount(), 2);
        // Each piece coloured from between the two units of each of its characters of two.
        for (QTextBlock block = pieced.document()->findBlockByNumber(1);
             block.isValid() && block.next().isValid(); block = block.next()) {
            QList<QTextLayout::FormatRange> ranges;
            for (qsizetype at = block.text().indexOf(c.character); at >= 0;
                 at = block.text().indexOf(c.character, at + 1))
                ranges.append({int(at) + 1, int(c.character.size()), blue});
            block.layout()->setFormats(ranges);
        }
        pieced.resize(300, pieced.height());
        const auto whole = wholeLinesBeside(pieced, received);
        (void)QTest::qWaitFor([&] { return rowStarts(pieced) == rowStarts(*whole); }, kWait);
        EXPECT_EQ(rowStarts(pieced), rowStarts(*whole));
        EXPECT_EQ(pieced.exact->text(), received);
    }
}

// A piece's tab stops are its block's, one set for all its rows: where the part of a shared row it holds
// shows a tab before another, and its next row has a tab nearer that row's start than the first one's
// stop, the set holds the stops of both rows, each tab going to the first stop past it.
TEST(WrappedLinesInPiecesTest, tabsOnASharedRowAndNearTheStartOfThePiecesNextRowBothGoToTheRowsStops) {
    expectTabsAsOnTheLineHeldWhole({300, 370, 391}, true);
}

// Stops an eighth of a pixel beyond eleven characters of the fixed-pitch font: a tab eleven characters after
// a stop or a row's start falls less than a 128th of the distance short of a stop, and the toolkit takes it
// on to the next one, where a stop of a set takes it however close.
qreal stopsJustPastElevenCharacters() {
    return 11 * QFontMetricsF(QFontDatabase::systemFont(QFontDatabase::FixedFont)).horizontalAdvance(u'a') +
           0.125;
}

// A tab just short of a stop on the part of a shared row a later piece holds goes on to the next stop, as on
// the line held whole, and so do those on that piece's next row where one set of stops serves both rows.
TEST(WrappedLinesInPiecesTest,
     aTabJustShortOfAStopOnAPieceGoingOnAlongARowGoesOnToTheNextAsOnTheLineHeldWhole) {
    const struct {
        const char* what;
        std::vector<int> tabs;
    } cases[] = {
        {"along a later piece's part of a shared row", {300, 312, 324, 336, 348}},
        {"on the later piece's next row", {300, 340, 400, 412, 424, 480}},
        {"on the shared row, and on the next row past its stops", {300, 312, 324, 340, 470, 482, 494}},
        {"along the next shared row", {300, 340, 520, 532, 544, 560, 620, 632, 644}},
    };
    const qreal distance = stopsJustPastElevenCharacters();
    ASSERT_EQ(distance * 64, std::round(distance * 64));
    ASSERT_GT(distance, 16); // an eighth is less than a 128th of it
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectTabsAsOnTheLineHeldWhole(c.tabs, true, distance);
    }
}

// Fields parted by tabs, as data or a statement copied onto one line: `fields` over and over, to `length`
// characters.
QString partedByTabs(const QStringList& fields, int length) {
    QString line;
    for (int i = 0; line.size() < length; ++i)
        line += fields[i % fields.size()] + u'\t';
    line.truncate(length);
    return line;
}

// Data and a statement whose fields, most with spaces or punctuation in them, a tab parts, in rows longer
// than a piece, where the seams stay where the line was cut: a piece starts after a tab near its end, on a
// stop of its row, so that the stops its tabs are measured by from its start are the row's on all its rows,
// and each character shows where it shows on the line held whole. (Cut after a later space, a piece starts
// between stops: its part of the shared row and its next row can want stops no one set gives both.)
TEST(WrappedLinesInPiecesTest, tabbedFieldsInRowsLongerThanAPieceShowAsOnTheLineHeldWhole) {
    const QString data = partedByTabs({u"2024-03-01"_s, u"Acme Corp."_s, u"1,234.50"_s, u"shipped, late"_s,
                                       u"Oslo"_s, u"N/A"_s, u"ok"_s, u"12:30:05"_s, u"Main St. 4"_s},
                                      1000);
    const QString statement = partedByTabs(
        {u"select"_s, u"o.id, o.total,"_s, u"c.name"_s, u"from orders o"_s, u"join customers c"_s,
         u"on c.id = o.customer_id"_s, u"where o.total > 100"_s, u"and c.country = 'NO'"_s, u"union all"_s},
        1000);
    const struct {
        const char* what;
        QString line;
        bool fixedPitch;
        qreal distance;
    } cases[] = {
        {"data, proportional", data, false, 77},
        {"data, fixed pitch", data, true, 77},
        {"data, fixed pitch, stops just past eleven characters", data, true, stopsJustPastElevenCharacters()},
        {"a statement, proportional", statement, false, 77},
        {"a statement, fixed pitch", statement, true, 77},
        {"a statement, fixed pitch, stops just past eleven characters", statement, true,
         stopsJustPastElevenCharacters()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectLineAsHeldWhole(c.line, c.fixedPitch, c.distance, 2 * kPiece);
    }
}

// A tab just short of a stop goes on past a whole stop's distance: on the part of a shared row a later piece
// holds, such a tab passes the place where a tab on the piece's next row is to end, or the reverse, and no
// one set of stops serves both rows (as in the reproduction below). Kept as a reproduction: the shared row
// can be laid out and drawn with stops of its own (as the white space hanging at its end is), but the
// toolkit's caret places, hits and row keys take the tabs of every row of a block from the one option the
// block holds, so one of the two rows would still put its carets and clicks elsewhere than it is drawn.
// No tab lies near the end of the first piece here, so no cut after one starts the next on a stop.
TEST(WrappedLinesInPiecesTest,
     DISABLED_tabsJustShortOfAStopOnASharedRowAndOnThePiecesNextRowGoOnToTheNextAsOnTheLineHeldWhole) {
    for (const std::vector<int>& tabs :
         {std::vector{300, 312, 324, 340, 400, 412, 424, 480},
          std::vector{300, 340, 520, 532, 544, 560, 620, 632, 644, 700, 712, 724}})
        expectTabsAsOnTheLineHeldWhole(tabs, true, stopsJustPastElevenCharacters());
}

// The toolkit sends a tab to the first stop of the set past where the tab starts, and no stop sends a tab
// past the stop itself. Here the tab 44 characters into the piece, on the part of the shared row it holds,
// goes to the row's next stop; the one at 416 starts on the piece's next row further along than that tab
// and short of its stop, and goes to a stop of its own row short of that one: no one set serves both rows.
// The shared row keeps the document's stops then, measured from where the piece starts, and its tabs go
// astray. Kept as a reproduction, for the reason above: carets and hits on a block's rows follow its one
// option, whichever option each row is drawn with. No tab lies near the end of the first piece either. The
// places hang on the system's fixed-pitch font: where it is DejaVu Sans Mono, one set serves and this passes.
TEST(WrappedLinesInPiecesTest,
     DISABLED_tabsOnASharedRowAndOnThePiecesNextRowWantingStopsInTurnGoToTheRowsStops) {
    expectTabsAsOnTheLineHeldWhole({300, 370, 416, 440}, true);
}

// On the line held whole the toolkit measures a tab from where it takes the row to start, found by going
// back a glyph for each character since the last tab: a row starting after an emoji or a ligature since
// then is taken to start too far left, and its tabs end past their stops by that much. A piece's first row
// starts its stretch at the seam, so its tabs end on the stops, 13-17 px short of the line held whole's;
// one set of stops for the piece cannot give both its first row and its later rows theirs, the later rows
// going back past the same characters as on the line held whole. Kept as a reproduction (the query studio
// at 1,000 px shows it every seventh or eighth row of such a line): as above, drawing the first row with
// stops of its own would leave its carets and hits on the block's one option. The seams stand at the rows'
// ends here, wherever the line was cut.
TEST(WrappedLinesInPiecesTest, DISABLED_tabsOnARowStartingAPieceStopWhereTheLineHeldWholeStopsThem) {
    const QStringList words{u"select"_s,
                            u"from"_s,
                            u"where\t"_s,
                            u"x"_s,
                            u"verylongidentifier"_s,
                            QString::fromUtf8("\xF0\x9F\x98\x80")};
    QString line;
    for (int i = 0; line.size() < 5000; ++i)
        line += words[i % words.size()] + u' ';
    for (const int width : {560, 960}) {
        SCOPED_TRACE(width);
        pieces::PiecesEditor editor(ExactPlainText::DefaultPieceLength, {width, 400});
        editor.exact->setText(line);
        editor.show();
        QPlainTextEdit whole;
        whole.resize(width, 400);
        whole.setPlainText(line);
        whole.show();
        QCoreApplication::processEvents();
        ASSERT_EQ(editor.exact->text(), line);
        int differ = 0;
        for (int at = 1; at < line.size() && differ < 3; ++at) {
            if (line.at(at - 1) != u'\t')
                continue;
            QTextCursor w(whole.document());
            w.setPosition(at);
            const QRect expected = whole.cursorRect(w);
            const QRect got = editor.rectAt(at);
            if (got.x() != expected.x()) {
                ++differ;
                ADD_FAILURE() << "after the tab at " << at - 1 << ": x " << got.x() << ", held whole "
                              << expected.x();
            }
        }
    }
}

} // namespace wrapped_lines_in_pieces
