// A very long line shown in pieces is one line to the user: what is sent, copied and counted has nothing
// at a seam, and keys at a seam reach the characters beyond it.
#include "platform/text/ExactPlainText.h"
#include "platform/text/ExactTextEdit.h"
#include "platform/text/TextEditAccessible.h"
#include "support/PiecesEditor.h"
#include "support/RandomTextEdits.h"
#include "support/RedoKeys.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>
#include <vector>

namespace lines_in_pieces {

using namespace Qt::Literals::StringLiterals;
using pieces::letters;

constexpr int kPiece = 64;

std::string spelt(const QString& text) {
    return speltText(text).toStdString();
}

// An editor that shows lines of more than kPiece characters in pieces.
struct PiecesEditor : pieces::PiecesEditor {
    PiecesEditor() : pieces::PiecesEditor(kPiece) {}
};
TEST(LinesInPiecesTest, aLongLineIsShownInPiecesAndGoesBackWhole) {
    // Pairs, combining marks and a joined emoji all along it: no cut may split one.
    QString line;
    while (line.size() < 400)
        line += u"ab\U0001F600e\u0301 \U0001F469\u200D\U0001F4BB;\u00a0\u2028"_s;
    const QString received = u"first\r\n"_s + line + u"\r\nlast"_s;
    PiecesEditor editor;
    editor.exact->setText(received);
    const QTextDocument* document = editor.document();
    ASSERT_GT(document->blockCount(), 3 + 400 / kPiece - 1);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        EXPECT_LE(block.text().size(), kPiece) << block.blockNumber();
        if (block.blockNumber() > 1 && block.blockNumber() < document->blockCount() - 1) {
            const QChar first = block.text().at(0);
            EXPECT_FALSE(first.isLowSurrogate() || first.isMark() || first == u'\u200D')
                << block.blockNumber();
        }
    }
    EXPECT_EQ(editor.exact->text(), received);
    // A copy of all of it has a line feed for each line end and nothing at a seam.
    editor.selectAll();
    EXPECT_EQ(editor.copied(), u"first\n"_s + line + u"\nlast"_s);
    // The user's line 1 is the whole long line, from its first piece to its last.
    const auto [start, end] = editor.exact->lineSpan(1);
    EXPECT_EQ(editor.exact->textBetween(start, end), line);
    const auto [past, pastEnd] = editor.exact->lineSpan(3);
    EXPECT_EQ(past, document->characterCount() - 1);
    EXPECT_EQ(pastEnd, past);
    // Every place the user can count is one place in the document and back; a place at a seam is the
    // start of the piece after it.
    const int count = int(received.size()) - 2;
    for (int real = 0; real <= count; ++real) {
        const int place = editor.exact->documentPosition(real);
        ASSERT_EQ(editor.exact->realPosition(place), real) << real;
        ASSERT_FALSE(place ==
                         document->findBlock(place).position() + document->findBlock(place).length() - 1 &&
                     editor.exact->continuesLine(document->findBlock(place).blockNumber()))
            << real;
    }
}

// Keys with the caret on either side of a seam do what they do in the middle of the line.
TEST(LinesInPiecesTest, keysAtASeamReachTheCharacterBeyondIt) {
    const QString line = letters(150);
    const QString received = u"top\n"_s + line;
    const int seam = 4 + kPiece; // the user's place of the first seam
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString sent;
        int caret;
        QString copied;
    };
    const QString cut = received.left(seam);
    const QString rest = received.mid(seam);
    const std::vector<Case> cases{
        {"Backspace takes the character before", Qt::Key_Backspace, {}, cut.chopped(1) + rest, seam - 1, {}},
        {"Delete takes the character after", Qt::Key_Delete, {}, cut + rest.mid(1), seam, {}},
        {"Right steps over one character", Qt::Key_Right, {}, received, seam + 1, {}},
        {"Left steps back over one character", Qt::Key_Left, {}, received, seam - 1, {}},
        {"Shift+Right selects the character after", Qt::Key_Right, Qt::ShiftModifier, received, seam + 1,
         rest.left(1)},
        {"Shift+Left selects the character before", Qt::Key_Left, Qt::ShiftModifier, received, seam - 1,
         cut.right(1)},
        {"Return starts a line there", Qt::Key_Return, {}, cut + u"\n"_s + rest, seam + 1, {}},
        {"a letter goes in there", Qt::Key_Z, {}, cut + u"z"_s + rest, seam + 1, {}},
    };
    for (const Case& c : cases) {
        for (const bool beforeSeam : {true, false}) {
            SCOPED_TRACE(std::string(c.what) +
                         (beforeSeam ? ", caret at the piece's end" : ", caret at the next piece's start"));
            PiecesEditor editor;
            editor.exact->setText(received);
            const QTextBlock first = editor.document()->findBlockByNumber(1);
            ASSERT_EQ(first.text().size(), kPiece);
            ASSERT_TRUE(editor.exact->continuesLine(1));
            editor.caretAt(beforeSeam ? first.position() + kPiece : first.next().position());
            QTest::keyClick(&editor, c.key, c.modifiers);
            EXPECT_EQ(spelt(editor.exact->text()), spelt(c.sent));
            EXPECT_EQ(editor.realCaret(), c.caret);
            EXPECT_EQ(editor.copied(), c.copied);
            // One Undo gives the text back as it came.
            QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(spelt(editor.exact->text()), spelt(received));
        }
    }
}

// A piece whose characters are all taken out would show as an empty line that the text does not have: it
// is joined to its neighbour in the same undo step, and the keys go on from the place the user is at.
TEST(LinesInPiecesTest, aPieceEmptiedByAnEditIsJoinedToItsNeighbourInTheSameStep) {
    const QString line = letters(200); // pieces of 64, 64, 64 and 8
    const QString received = line + u"\nend"_s;
    struct Case {
        const char* what;
        int piece;
        Qt::Key key;
    };
    for (const Case& c : {Case{"a middle piece, by Delete", 1, Qt::Key_Delete},
                          Case{"the line's last piece, by Backspace", 3, Qt::Key_Backspace},
                          Case{"the line's first piece, by typing over it", 0, Qt::Key_Return}}) {
        SCOPED_TRACE(c.what);
        PiecesEditor editor;
        editor.exact->setText(received);
        ASSERT_EQ(editor.document()->blockCount(), 5);
        const QTextBlock piece = editor.document()->findBlockByNumber(c.piece);
        editor.caretAt(piece.position() + int(piece.length()) - 1, piece.position());
        const int start = c.piece * kPiece;
        const int length = int(piece.length()) - 1;
        QString expected = received;
        expected.replace(start, length, c.key == Qt::Key_Return ? u"\n"_s : QString());
        QTest::keyClick(&editor, c.key);
        EXPECT_EQ(spelt(editor.exact->text()), spelt(expected));
        if (c.key != Qt::Key_Return) {
            EXPECT_EQ(editor.document()->blockCount(), 4);
            EXPECT_EQ(editor.realCaret(), start);
        }
        for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next())
            EXPECT_FALSE(block.length() == 1 && (editor.exact->continuesLine(block.blockNumber()) ||
                                                 editor.exact->continuesLine(block.blockNumber() - 1)))
                << "an empty piece at " << block.blockNumber();
        // Typing goes on at the same place.
        QTest::keyClicks(&editor, u"xy"_s);
        expected.insert(editor.realCaret() - 2, u"xy"_s);
        EXPECT_EQ(spelt(editor.exact->text()), spelt(expected));
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(spelt(editor.exact->text()), spelt(received));
        EXPECT_EQ(editor.document()->blockCount(), 5);
    }
}

// A long line pasted goes in as pieces, in the line it lands in, as one step that Undo takes back whole.
TEST(LinesInPiecesTest, aLongPasteGoesInAsPiecesAsOneStep) {
    const QString received = u"abc\r\ndef\r\nghi"_s;
    QString pasted = letters(100) + u"\r\n"_s + u"\U0001F600"_s.repeated(90) + u"\n"_s + letters(3);
    struct Case {
        const char* what;
        int from;
        int to;
    };
    // From "b" on; from "b" to "e" (over a line end); the whole text.
    for (const Case& c : {Case{"at a caret", 1, 1}, Case{"over two lines", 1, 5}, Case{"over all", 0, 11}}) {
        SCOPED_TRACE(c.what);
        PiecesEditor editor;
        editor.exact->setText(received);
        editor.show();
        editor.caretAt(c.to, c.from);
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
        // The document's own line ends are CR LF: each pasted line end is a new line and takes it.
        // A place in the editor is one for each line end, which is two characters in the text.
        const auto index = [](int place) { return place + (place > 3 ? 1 : 0) + (place > 7 ? 1 : 0); };
        QString expected = received;
        expected.replace(index(c.from), index(c.to) - index(c.from),
                         QString(pasted).replace(u"\r\n"_s, u"\n"_s).replace(u"\n"_s, u"\r\n"_s));
        EXPECT_EQ(spelt(editor.exact->text()), spelt(expected));
        for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next())
            EXPECT_LE(block.text().size(), kPiece + 3) << block.blockNumber();
        EXPECT_GT(editor.document()->blockCount(), 5);
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(spelt(editor.exact->text()), spelt(received));
        EXPECT_EQ(editor.document()->blockCount(), 3);
        redo_keys::press(&editor);
        EXPECT_EQ(spelt(editor.exact->text()), spelt(expected));
    }
}

// Text dragged from across a seam goes elsewhere whole, and leaves the pieces it came from joined.
TEST(LinesInPiecesTest, aDragAcrossASeamMovesTheCharactersOnly) {
    const QString line = letters(150);
    const QString received = u"top\n"_s + line;
    PiecesEditor editor;
    editor.exact->setText(received);
    editor.show();
    const int from = editor.exact->documentPosition(4 + kPiece - 3);
    const int to = editor.exact->documentPosition(4 + kPiece + 3);
    dropSelectionAt(&editor, from, to, 1);
    const QString moved = received.mid(4 + kPiece - 3, 6);
    QString expected = received;
    expected.remove(4 + kPiece - 3, 6);
    expected.insert(1, moved);
    EXPECT_EQ(spelt(editor.exact->text()), spelt(expected));
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(spelt(editor.exact->text()), spelt(received));
}

// A long line dropped from another program goes in where it is let go, in pieces, as one step.
TEST(LinesInPiecesTest, aLongLineDroppedFromAnotherProgramGoesInAsPieces) {
    PiecesEditor editor;
    editor.exact->setText(u"ab\ncd"_s);
    editor.show();
    const QString line = letters(300) + u"\U0001F600"_s;
    QMimeData data;
    data.setText(line);
    QTextCursor at(editor.document());
    at.setPosition(1);
    const QPoint point = editor.cursorRect(at).center();
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(editor.viewport(), &enter);
    QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(editor.viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(spelt(editor.exact->text()), spelt(u"a"_s + line + u"b\ncd"_s));
    EXPECT_GT(editor.document()->blockCount(), 5);
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(spelt(editor.exact->text()), spelt(u"ab\ncd"_s));
}

// A line made long by a drop within the editor is cut into pieces again, within the drop's undo step.
TEST(LinesInPiecesTest, aLineMadeLongByADropIsCutIntoPiecesInTurn) {
    PiecesEditor editor;
    const QString line = letters(3 * kPiece);
    const QString received = line + u"\n"_s + line + u"\n"_s;
    editor.exact->setText(received);
    editor.show();
    const int from = editor.exact->documentPosition(int(line.size()) + 1);
    const int to = editor.exact->documentPosition(int(2 * line.size()) + 1);
    dropSelectionAt(&editor, from, to, editor.exact->documentPosition(int(line.size()) / 2));
    // As the editor's own drop does once the text is in.
    editor.exact->tidyPieces(true);
    const QString expected = line.left(line.size() / 2) + line + line.mid(line.size() / 2) + u"\n\n"_s;
    EXPECT_EQ(spelt(editor.exact->text()), spelt(expected));
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next())
        EXPECT_LE(block.length() - 1, 2 * kPiece) << block.blockNumber();
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(spelt(editor.exact->text()), spelt(received));
}

// Backspace or Delete of the one character a piece holds takes the seam beside it too, in the same step.
TEST(LinesInPiecesTest, theLastCharacterOfAPieceGoesWithItsSeam) {
    const QString line = letters(2 * kPiece) + u"\U0001F600"_s;
    for (const bool backspace : {true, false}) {
        SCOPED_TRACE(backspace ? "Backspace" : "Delete");
        PiecesEditor editor;
        editor.exact->setText(line + u"\nend"_s);
        ASSERT_EQ(editor.document()->blockCount(), 4);
        editor.caretAt(backspace ? editor.exact->documentPosition(int(line.size())) : 2 * kPiece + 1);
        QTest::keyClick(&editor, backspace ? Qt::Key_Backspace : Qt::Key_Delete);
        EXPECT_EQ(spelt(editor.exact->text()), spelt(letters(2 * kPiece) + u"\nend"_s));
        EXPECT_EQ(editor.document()->blockCount(), 3);
        EXPECT_EQ(editor.realCaret(), 2 * kPiece);
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(spelt(editor.exact->text()), spelt(line + u"\nend"_s));
    }
}

// Where lines are not wrapped, Home and End go to the ends of the user's line, not of the piece's row.
TEST(LinesInPiecesTest, homeAndEndOfAnUnwrappedLineGoToItsEnds) {
    const QString line = letters(200);
    PiecesEditor editor;
    editor.setLineWrapMode(QPlainTextEdit::NoWrap);
    editor.exact->setText(u"top\n"_s + line + u"\nend"_s);
    editor.caretAt(editor.exact->documentPosition(4 + 100));
    QTest::keyClick(&editor, Qt::Key_End);
    EXPECT_EQ(editor.realCaret(), 4 + 200);
    QTest::keyClick(&editor, Qt::Key_Home);
    EXPECT_EQ(editor.realCaret(), 4);
    editor.caretAt(editor.exact->documentPosition(4 + 10));
    QTest::keyClick(&editor, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(editor.copied(), line.mid(10));
    QTest::keyClick(&editor, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(editor.copied(), line.left(10));
    EXPECT_EQ(editor.exact->text(), u"top\n"_s + line + u"\nend"_s);
}

// Keys typed one by one grow a line past two pieces: it is cut as it grows, within the keys' one undo
// step, so that one Undo gives back the text before them and one Redo the text after, the caret staying on
// the character it follows.
TEST(LinesInPiecesTest, keysThatGrowALineCutItWithinTheirOneUndoStep) {
    QString typed;
    while (typed.size() < 200)
        typed += u"abcdefg "_s;
    typed.truncate(200);
    struct Case {
        const char* what;
        QString received;
        int caret; // the user's place
    };
    const std::vector<Case> cases{
        {"an empty editor", QString(), 0},
        {"the end of a short line between others", u"top\r\nmid\r\nend"_s, 7},
        {"the middle of a line in pieces", u"top\r\n"_s + letters(150) + u"\r\nend"_s, 4 + 100},
    };
    for (const Case& c : cases) {
        for (const auto wrap : {QPlainTextEdit::WidgetWidth, QPlainTextEdit::NoWrap}) {
            SCOPED_TRACE(std::string(c.what) +
                         (wrap == QPlainTextEdit::NoWrap ? ", unwrapped" : ", wrapped"));
            PiecesEditor editor;
            editor.setLineWrapMode(wrap);
            editor.exact->setText(c.received);
            editor.show();
            const QTextDocument* document = editor.document();
            const int blocks = document->blockCount();
            editor.caretAt(editor.exact->documentPosition(c.caret));
            for (qsizetype key = 0; key < typed.size(); ++key) {
                QTest::keyClicks(&editor, typed.mid(key, 1));
                ASSERT_EQ(editor.realCaret(), c.caret + key + 1) << "after key " << key;
            }
            // The received text's own ends are CR LF; a place counts one for each.
            QString expected = c.received;
            expected.insert(c.caret + expected.left(c.caret + 1).count(u"\r\n"_s), typed);
            EXPECT_EQ(spelt(editor.exact->text()), spelt(expected));
            EXPECT_GT(document->blockCount(), blocks + 1);
            for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
                EXPECT_LE(block.length() - 1, 2 * kPiece) << block.blockNumber();
            QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(spelt(editor.exact->text()), spelt(c.received));
            EXPECT_EQ(document->blockCount(), blocks);
            EXPECT_EQ(editor.realCaret(), c.caret);
            QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_EQ(spelt(editor.exact->text()), spelt(expected));
            EXPECT_GT(document->blockCount(), blocks + 1);
            QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(spelt(editor.exact->text()), spelt(c.received));
        }
    }
}

// Typed keys are joined into undo steps as a bare editor joins them: a run of keys at the caret is one
// step, and a caret moved elsewhere, a key of another kind, a selection typed over or a save in between
// starts another.
TEST(LinesInPiecesTest, typedKeysAreJoinedIntoUndoStepsAsInABareEditor) {
    using Action = std::function<void(QPlainTextEdit&)>;
    const auto type = [](const QString& text) {
        return Action([text](QPlainTextEdit& e) { QTest::keyClicks(&e, text); });
    };
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        return Action([k, m](QPlainTextEdit& e) { QTest::keyClick(&e, k, m); });
    };
    const Action saved = [](QPlainTextEdit& e) { e.document()->setModified(false); };
    const Action away = [](QPlainTextEdit& e) {
        QTextCursor cursor = e.textCursor();
        cursor.setPosition(1);
        e.setTextCursor(cursor);
    };
    struct Case {
        const char* what;
        std::vector<Action> actions;
    };
    const std::vector<Case> cases{
        {"keys in a row", {type(u"abc"_s), type(u"def"_s)}},
        {"a caret moved away between", {type(u"abc"_s), away, type(u"de"_s)}},
        {"a caret moved away and back",
         {type(u"abc"_s), key(Qt::Key_Left), key(Qt::Key_Right), type(u"de"_s)}},
        {"Backspace between", {type(u"abc"_s), key(Qt::Key_Backspace), type(u"de"_s)}},
        {"Return between", {type(u"abc"_s), key(Qt::Key_Return), type(u"de"_s)}},
        {"a selection typed over", {type(u"abc"_s), key(Qt::Key_Left, Qt::ShiftModifier), type(u"xyz"_s)}},
        {"a save between", {type(u"abc"_s), saved, type(u"de"_s)}},
        {"Undo between", {type(u"abc"_s), key(Qt::Key_Z, Qt::ControlModifier), type(u"de"_s)}},
    };
    // The texts each Undo gives, back to the text as it came.
    const auto undone = [](QPlainTextEdit& editor, const std::vector<Action>& actions) {
        editor.document()->setUndoRedoEnabled(false);
        editor.document()->setUndoRedoEnabled(true);
        QTextCursor cursor = editor.textCursor();
        cursor.setPosition(8);
        editor.setTextCursor(cursor);
        for (const Action& action : actions)
            action(editor);
        QStringList texts{editor.toPlainText()};
        for (int undo = 0; undo < 20 && editor.document()->isUndoAvailable(); ++undo) {
            QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
            texts.append(editor.toPlainText());
        }
        return texts;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPlainTextEdit bare;
        bare.setPlainText(u"top\nmiddle line\nend"_s);
        bare.show();
        PiecesEditor editor;
        editor.exact->setText(u"top\nmiddle line\nend"_s);
        editor.show();
        const QStringList expected = undone(bare, c.actions);
        EXPECT_EQ(undone(editor, c.actions).join(u" | "_s).toStdString(),
                  expected.join(u" | "_s).toStdString());
    }
}

// The cut of the caret's line into pieces adds rows before the caret's (a piece's last row ends at its
// seam; unwrapped, each piece is a row): the caret's row stays where it was on the screen.
TEST(LinesInPiecesTest, aLineCutAsItIsTypedKeepsTheCaretsRowWhereItWas) {
    for (const auto wrap : {QPlainTextEdit::WidgetWidth, QPlainTextEdit::NoWrap}) {
        SCOPED_TRACE(wrap == QPlainTextEdit::NoWrap ? "unwrapped" : "wrapped");
        PiecesEditor editor;
        editor.setLineWrapMode(wrap);
        editor.resize(300, 300);
        QString text = u"a\nb\n"_s + letters(100);
        for (int line = 0; line < 30; ++line)
            text += u"\nline %1"_s.arg(line);
        editor.exact->setText(text);
        editor.show();
        editor.caretAt(editor.exact->documentPosition(4 + 100));
        QCoreApplication::processEvents();
        const int blocks = editor.document()->blockCount();
        int key = 0;
        for (; key < 2 * kPiece && editor.document()->blockCount() == blocks; ++key) {
            const QRect before = editor.cursorRect();
            QTest::keyClicks(&editor, u"q"_s);
            if (editor.document()->blockCount() != blocks) {
                EXPECT_LT(std::abs(editor.cursorRect().top() - before.top()), before.height());
            }
        }
        EXPECT_GT(editor.document()->blockCount(), blocks) << "no cut";
        EXPECT_EQ(editor.realCaret(), 4 + 100 + key);
    }
}

// Where lines are not wrapped, Up and Down go to the user's line before or after, not to the next piece's
// row, at the column the user counts (in a fixed-pitch font, where a column is an x); a column a short line
// has not is kept for the lines after it.
TEST(LinesInPiecesTest, upAndDownOfAnUnwrappedLineGoToTheNextLine) {
    const QString first = letters(200);  // pieces of 64, 64, 64 and 8
    const QString second = letters(150); // pieces of 64, 64 and 22
    const QString received = u"top\n"_s + first + u"\nmid\n"_s + second + u"\nend"_s;
    const int firstAt = 4;
    const int midAt = firstAt + 201;
    const int secondAt = midAt + 4;
    const int endAt = secondAt + 151;
    PiecesEditor editor;
    editor.setLineWrapMode(QPlainTextEdit::NoWrap);
    editor.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    editor.exact->setText(received);
    editor.show();
    struct Step {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int caret; // the user's place after it
    };
    const std::vector<Step> steps{
        {"Down from the top line", Qt::Key_Down, {}, firstAt + 2},
        {"Right along the long line", Qt::Key_End, {}, firstAt + 200},
        {"Up to the top line's end", Qt::Key_Up, {}, 3},
        {"Down to the long line's end again", Qt::Key_Down, {}, firstAt + 200},
        {"Down to a short line's end", Qt::Key_Down, {}, midAt + 3},
        {"Down to the column kept", Qt::Key_Down, {}, secondAt + 150},
        {"Down to the last line's end", Qt::Key_Down, {}, endAt + 3},
        {"Up to the column kept", Qt::Key_Up, {}, secondAt + 150},
        {"Up again", Qt::Key_Up, {}, midAt + 3},
        {"Up into the long line, at the column kept", Qt::Key_Up, {}, firstAt + 200},
    };
    editor.caretAt(2);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        QTest::keyClick(&editor, step.key, step.modifiers);
        EXPECT_EQ(editor.realCaret(), step.caret);
    }
    // Shift+Down selects to the same column of the next line, across its seams.
    editor.caretAt(editor.exact->documentPosition(firstAt + 100));
    QTest::keyClick(&editor, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&editor, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(editor.copied(), first.mid(100) + u"\nmid\n"_s + second.left(100));
    EXPECT_EQ(editor.exact->text(), received);
    // Down on the last line stays, as on any last line.
    editor.exact->setText(u"top\n"_s + first);
    editor.caretAt(editor.exact->documentPosition(firstAt + 10));
    QTest::keyClick(&editor, Qt::Key_Down);
    EXPECT_EQ(editor.realCaret(), firstAt + 10);
}

// A word that pieces' edges cut is one word to moves by words and to a double-click: each lands where it
// would on the line held whole.
TEST(LinesInPiecesTest, aWordCutByPiecesIsOneWordToWordMovesAndDoubleClicks) {
    const QString received = u"alpha "_s + letters(5 * kPiece) + u" omega beta"_s;
    PiecesEditor editor;
    editor.exact->setText(received);
    editor.show();
    ExactTextEdit whole;
    whole.setPlainText(received);
    whole.resize(editor.size());
    whole.show();
    const int wordStart = 6;
    const int wordEnd = 6 + 5 * kPiece;
    struct Case {
        const char* what;
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const std::vector<Case> cases{
        {"Ctrl+Right from the word's start", wordStart, Qt::Key_Right, Qt::ControlModifier},
        {"Ctrl+Left from the word's end", wordEnd, Qt::Key_Left, Qt::ControlModifier},
        {"Ctrl+Shift+Right from inside it", wordStart + 10, Qt::Key_Right,
         Qt::ControlModifier | Qt::ShiftModifier},
        {"Ctrl+Shift+Left from after it", wordEnd + 1, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor.caretAt(editor.exact->documentPosition(c.from));
        QTextCursor at(whole.document());
        at.setPosition(c.from);
        whole.setTextCursor(at);
        QTest::keyClick(&editor, c.key, c.modifiers);
        QTest::keyClick(&whole, c.key, c.modifiers);
        EXPECT_EQ(editor.realCaret(), whole.textCursor().position());
        EXPECT_EQ(editor.copied(), whole.textCursor().selectedText());
    }
    // Ctrl+Delete and Ctrl+Backspace take the word whole, as on the line held whole.
    for (const auto& [from, modifiers, key] : {std::tuple{wordStart, Qt::ControlModifier, Qt::Key_Delete},
                                               std::tuple{wordEnd, Qt::ControlModifier, Qt::Key_Backspace}}) {
        PiecesEditor cut;
        cut.exact->setText(received);
        ExactTextEdit wholeCut;
        wholeCut.setPlainText(received);
        cut.caretAt(cut.exact->documentPosition(from));
        QTextCursor at(wholeCut.document());
        at.setPosition(from);
        wholeCut.setTextCursor(at);
        QTest::keyClick(&cut, key, modifiers);
        QTest::keyClick(&wholeCut, key, modifiers);
        EXPECT_EQ(cut.exact->text(), wholeCut.toPlainText())
            << (key == Qt::Key_Delete ? "Ctrl+Delete" : "Ctrl+Backspace");
    }
    // A double-click in the word's third piece selects all of it.
    editor.caretAt(editor.exact->documentPosition(wordStart + 2 * kPiece + 10));
    editor.ensureCursorVisible();
    QTest::mouseDClick(editor.viewport(), Qt::LeftButton, {}, editor.cursorRect().center());
    // The button goes up again, as after a real double-click: the test's own double-click leaves it held
    // for the tests after this one.
    QTest::mouseRelease(editor.viewport(), Qt::LeftButton, {}, editor.cursorRect().center());
    EXPECT_EQ(editor.copied(), letters(5 * kPiece));
    EXPECT_EQ(editor.exact->text(), received);
}

// A triple click selects the user's whole line with its line end, whichever piece it lands on, wrapped or
// not.
TEST(LinesInPiecesTest, aTripleClickSelectsTheWholeLine) {
    // Short words, so that a double click selects one that stays in view.
    QString line;
    for (int word = 0; line.size() < 200; ++word)
        line += u"word"_s + QString::number(word) + u' ';
    struct Case {
        const char* what;
        QString received;
        int lineAt;
        QString selected;
    };
    const std::vector<Case> cases{
        {"a line between others", u"top\n"_s + line + u"\nend"_s, 4, line + u"\n"_s},
        {"the last line", u"top\n"_s + line, 4, line},
    };
    for (const Case& c : cases) {
        for (const auto wrap : {QPlainTextEdit::WidgetWidth, QPlainTextEdit::NoWrap}) {
            for (const int column : {5, 2 * kPiece + 10, 3 * kPiece + 2}) {
                SCOPED_TRACE(testing::Message()
                             << c.what << (wrap == QPlainTextEdit::NoWrap ? ", unwrapped" : "") << ", column "
                             << column);
                PiecesEditor editor;
                editor.setLineWrapMode(wrap);
                editor.exact->setText(c.received);
                editor.show();
                editor.caretAt(editor.exact->documentPosition(c.lineAt + column));
                editor.ensureCursorVisible();
                const QPoint at = editor.cursorRect().center();
                QTest::mouseDClick(editor.viewport(), Qt::LeftButton, {}, at);
                QTest::mouseRelease(editor.viewport(), Qt::LeftButton, {}, at);
                QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, at);
                EXPECT_EQ(editor.copied(), c.selected);
                EXPECT_EQ(editor.exact->realPosition(editor.textCursor().selectionStart()), c.lineAt);
                EXPECT_EQ(editor.exact->text(), c.received);
            }
        }
    }
}

// `steps` Undos (or Redos) in `editor` and in the line held whole beside it, the text alike after each,
// and after each Redo the caret.
void walkStepsAlike(PiecesEditor& editor, QPlainTextEdit& whole, bool undoing, int steps) {
    for (int step = 0; step < steps; ++step) {
        SCOPED_TRACE(testing::Message() << (undoing ? "undo " : "redo ") << step);
        if (undoing) {
            editor.undo();
            whole.undo();
        } else {
            editor.redo();
            whole.redo();
        }
        ASSERT_EQ(spelt(editor.exact->text()), spelt(whole.toPlainText()));
        if (!undoing) {
            EXPECT_EQ(editor.realCaret(), whole.textCursor().position());
        }
    }
}

// Backspaces and Deletes on a line in pieces, wrapped or not, undo and redo in the steps they take on the
// line held whole: mixed at one caret they are one step where the caret's two sides were typed or put in
// together; where something was taken out there (a selection, a line end), typed or pasted, a key on the
// other side of it starts a step, and a line end taken out is a step of its own.
TEST(LinesInPiecesTest, runsOfBackspacesAndDeletesUndoInTheStepsOfALineHeldWhole) {
    QString line;
    for (int word = 0; line.size() < 400; ++word)
        line += u"word"_s + QString::number(word) + u' ';
    const QString received = u"top\n"_s + line + u"\n"_s + line + u"\nend"_s;
    const int lineEnd = 4 + int(line.size());
    const int lastLine = lineEnd + 1 + int(line.size()) + 1;
    constexpr auto back = Qt::Key_Backspace;
    constexpr auto ahead = Qt::Key_Delete;
    constexpr auto typed = Qt::Key_X; // types "x"
    constexpr auto paste = Qt::Key_V; // with Ctrl, pastes a line longer than a piece
    QGuiApplication::clipboard()->setText(letters(100));
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers = {};
    };
    using Keys = std::vector<Key>;
    const Keys backspaces{{back}, {back}, {back}};
    const Keys deletes{{ahead}, {ahead}};
    const Keys words{{back, Qt::ControlModifier}, {ahead, Qt::ControlModifier}};
    const Keys mixed{{back}, {ahead}, {back}};
    // Where the run starts, from the first seam of the first long line when `atSeam` (found as the line
    // is shown), else from the text's start; a selection from `anchor` when it is not `caret`.
    struct Run {
        const char* what;
        bool atSeam;
        int anchor;
        int caret;
        Keys keys;
    };
    std::vector<Run> runs;
    for (const Keys& keys : {backspaces, deletes, words, mixed}) {
        runs.push_back({"at the first seam", true, 0, 0, keys});
        for (const int at : {4 + kPiece, 4 + kPiece + 1, 4 + 130, lineEnd, lineEnd + 64})
            runs.push_back({"in a line", false, at, at, keys});
    }
    const std::vector<Run> more{
        {"selection over a seam, both ways", true, -5, 6, {{back}, {back}, {ahead}, {back}, {ahead}}},
        {"selection over a seam, ahead", true, 7, -3, {{ahead}, {ahead}, {back}, {back}, {ahead}}},
        {"selection in a piece, both ways", false, 134, 144, {{ahead}, {back}, {ahead}, {ahead}}},
        {"selection, then typing", false, 144, 134, {{back}, {back}, {typed}, {typed}}},
        {"selection over a line end", false, lineEnd - 3, lineEnd + 4, {{back}, {ahead}, {back}}},
        {"a word, then both ways", true, 3, 3, {{back, Qt::ControlModifier}, {ahead}, {back}}},
        {"line start after a long line", false, lineEnd + 1, lineEnd + 1, {{back}, {back}, {ahead}, {back}}},
        {"line start of a long line", false, 4, 4, {{back}, {ahead}, {ahead}, {back}, {back}}},
        {"line end ahead", false, lineEnd, lineEnd, {{ahead}, {back}, {ahead}, {ahead}}},
        {"short line after a long one", false, lastLine, lastLine, {{back}, {back}, {ahead}}},
        {"line start, then typing", false, lineEnd + 1, lineEnd + 1, {{back}, {ahead}, {typed}, {back}}},
        {"typing, then Backspaces past it", true, 2, 2, {{typed}, {typed}, {back}, {back}, {back}, {ahead}}},
        {"typing, then both ways", false, 134, 134, {{typed}, {ahead}, {back}, {back}, {ahead}}},
        {"a long paste, then both ways",
         false,
         134,
         134,
         {{paste, Qt::ControlModifier}, {back}, {ahead}, {back}}},
    };
    runs.insert(runs.end(), more.begin(), more.end());
    for (const auto wrap : {QPlainTextEdit::WidgetWidth, QPlainTextEdit::NoWrap}) {
        for (const int width : {300, 600}) {
            for (const Run& run : runs) {
                SCOPED_TRACE(testing::Message() << (wrap == QPlainTextEdit::NoWrap ? "unwrapped" : "wrapped")
                                                << ", width " << width << ", " << run.what << ", first key "
                                                << run.keys.front().key << ", at " << run.caret);
                PiecesEditor editor;
                editor.setLineWrapMode(wrap);
                editor.resize(width, 300);
                editor.exact->setText(received);
                editor.show();
                int seam = 0;
                if (run.atSeam) {
                    while (!editor.exact->continuesLine(seam))
                        ++seam;
                    const QTextBlock piece = editor.document()->findBlockByNumber(seam);
                    seam = editor.exact->realPosition(piece.position() + piece.length() - 1);
                }
                const int anchor = seam + run.anchor;
                const int caret = seam + run.caret;
                if (run.atSeam && anchor != caret) {
                    ASSERT_GT(
                        editor.exact->seamsWithin(editor.exact->documentPosition(std::min(anchor, caret)),
                                                  editor.exact->documentPosition(std::max(anchor, caret))),
                        0);
                }
                ExactTextEdit whole;
                whole.setLineWrapMode(wrap);
                whole.resize(width, 300);
                whole.setPlainText(received);
                editor.caretAt(editor.exact->documentPosition(caret), editor.exact->documentPosition(anchor));
                QTextCursor cursor(whole.document());
                cursor.setPosition(anchor);
                cursor.setPosition(caret, QTextCursor::KeepAnchor);
                whole.setTextCursor(cursor);
                for (const auto& [key, modifiers] : run.keys) {
                    for (QWidget* each : {static_cast<QWidget*>(&editor), static_cast<QWidget*>(&whole)}) {
                        if (key == typed)
                            QTest::keyClick(each, 'x');
                        else
                            QTest::keyClick(each, key, modifiers);
                    }
                }
                ASSERT_EQ(spelt(editor.exact->text()), spelt(whole.toPlainText()));
                const QString edited = whole.toPlainText();
                // Past the last step too: Undo and Redo then do nothing in either.
                const int steps = int(run.keys.size()) + 1;
                for (const bool undoing : {true, false}) {
                    walkStepsAlike(editor, whole, undoing, steps);
                    EXPECT_EQ(spelt(editor.exact->text()), spelt(undoing ? received : edited));
                }
            }
        }
    }
}

// How many undo steps an editor has: all of them undone, counted, and redone again, the caret put back
// where it was (as the user counts, through `real` and `document`). The steps' own contents are as they
// were: an Undo and a Redo give each command back as it stood.
int undoSteps(QPlainTextEdit& editor, const std::function<int(int)>& real,
              const std::function<int(int)>& document) {
    const QTextCursor before = editor.textCursor();
    const int anchor = real(before.anchor());
    const int caret = real(before.position());
    int steps = 0;
    while (editor.document()->isUndoAvailable() && steps < 1000) {
        editor.undo();
        ++steps;
    }
    for (int step = 0; step < steps; ++step)
        editor.redo();
    QTextCursor after(editor.document());
    after.setPosition(document(anchor));
    after.setPosition(document(caret), QTextCursor::KeepAnchor);
    editor.setTextCursor(after);
    return steps;
}

// A key, an Undo (Ctrl+Z), a Redo (Ctrl+Shift+Z), the caret put at `at` from the run's start, `text`
// pasted (Ctrl+V), or the events posted meanwhile delivered (the seams tidied once an edit is in).
enum class UndoKind { Back, Ahead, Typed, Undo, Redo, Move, Pasted, Settled };
struct UndoAct {
    UndoKind kind;
    int at = 0;
    QString text = {};
};
// Acts from a seam of a long line, or from inside a piece.
struct UndoRun {
    const char* what;
    std::vector<UndoAct> acts;
    std::vector<bool> atSeam{true, false};
};

// The runs' acts on a line in pieces, wrapped or not, and on the line held whole in a plain editor: after
// every act the same text, and after every Undo and Redo the same caret and number of undo steps; at the
// end every step undone and redone in turn gives the same text, and each Redo the same caret. A run that
// has the posted events delivered starts from the text as shown once they are (its rows cut, in no step).
void expectTheStepsOfALineHeldWhole(const std::vector<UndoRun>& runs) {
    using enum UndoKind;
    QString line;
    for (int word = 0; line.size() < 400; ++word)
        line += u"word"_s + QString::number(word) + u' ';
    const QString received = u"top\n"_s + line + u"\nend"_s;
    for (const auto wrap : {QPlainTextEdit::WidgetWidth, QPlainTextEdit::NoWrap}) {
        for (const UndoRun& run : runs) {
            for (const bool atSeam : run.atSeam) {
                SCOPED_TRACE(testing::Message()
                             << (wrap == QPlainTextEdit::NoWrap ? "unwrapped" : "wrapped")
                             << (atSeam ? ", at a seam, " : ", inside a piece, ") << run.what);
                // Each run in a call of its own, so that a run that fails leaves the others to run.
                [&] {
                    PiecesEditor editor;
                    editor.setLineWrapMode(wrap);
                    editor.resize(300, 300);
                    editor.exact->setText(received);
                    editor.show();
                    if (std::ranges::any_of(run.acts, [](const UndoAct& act) { return act.kind == Settled; }))
                        QCoreApplication::sendPostedEvents();
                    int start = 4 + 10;
                    if (atSeam) {
                        int seam = 0;
                        while (!editor.exact->continuesLine(seam))
                            ++seam;
                        const QTextBlock piece = editor.document()->findBlockByNumber(seam);
                        start = editor.exact->realPosition(piece.position() + piece.length() - 1);
                    }
                    QPlainTextEdit whole;
                    whole.setLineWrapMode(wrap);
                    whole.resize(300, 300);
                    whole.setPlainText(received);
                    whole.show();
                    const auto real = [&](int position) { return editor.exact->realPosition(position); };
                    const auto place = [&](int real) { return editor.exact->documentPosition(real); };
                    const auto same = [](int position) { return position; };
                    editor.caretAt(place(start));
                    QTextCursor cursor(whole.document());
                    cursor.setPosition(start);
                    whole.setTextCursor(cursor);
                    int done = 0;
                    for (const auto& [kind, at, text] : run.acts) {
                        SCOPED_TRACE(testing::Message() << "after " << done++ << " acts");
                        if (kind == Settled) {
                            QCoreApplication::sendPostedEvents();
                            continue;
                        }
                        if (kind == Move) {
                            editor.caretAt(place(start + at));
                            QTextCursor moved(whole.document());
                            moved.setPosition(start + at);
                            whole.setTextCursor(moved);
                            continue;
                        }
                        for (QWidget* each :
                             {static_cast<QWidget*>(&editor), static_cast<QWidget*>(&whole)}) {
                            switch (kind) {
                            case Back:
                                QTest::keyClick(each, Qt::Key_Backspace);
                                break;
                            case Ahead:
                                QTest::keyClick(each, Qt::Key_Delete);
                                break;
                            case Typed:
                                QTest::keyClick(each, 'x');
                                break;
                            case Undo:
                                QTest::keyClick(each, Qt::Key_Z, Qt::ControlModifier);
                                break;
                            case Redo:
                                QTest::keyClick(each, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
                                break;
                            case Pasted:
                                QGuiApplication::clipboard()->setText(text);
                                QTest::keyClick(each, Qt::Key_V, Qt::ControlModifier);
                                break;
                            case Move:
                            case Settled:
                                break;
                            }
                        }
                        ASSERT_EQ(spelt(editor.exact->text()), spelt(whole.toPlainText()));
                        if (kind == Undo || kind == Redo) {
                            EXPECT_EQ(undoSteps(editor, real, place), undoSteps(whole, same, same));
                            ASSERT_EQ(editor.realCaret(), whole.textCursor().position());
                        }
                    }
                    // Every step undone and redone in turn gives the line held whole's text at that step.
                    const QString edited = whole.toPlainText();
                    const int steps = undoSteps(whole, same, same);
                    ASSERT_EQ(undoSteps(editor, real, place), steps);
                    for (const bool undoing : {true, false})
                        ASSERT_NO_FATAL_FAILURE(walkStepsAlike(editor, whole, undoing, steps));
                    EXPECT_EQ(spelt(editor.exact->text()), spelt(edited));
                }();
            }
        }
    }
}

// Keys after an Undo or a Redo on a line in pieces join the steps they join on the line held whole: a
// Backspace or Delete after a run of them redone goes on in that run's step, and after an Undo a key goes
// on in the step before the one undone where it goes on from its last key, as typing does while nothing
// else was put in since. A Backspace or Delete goes on in the run before it wherever it takes characters
// right next to the run's, put in together with them, wherever the caret was put; and a run over the place
// of any earlier edit, not only the last, starts a step there as on the line held whole.
TEST(LinesInPiecesTest, keysAfterAnUndoOrARedoJoinTheStepsOfALineHeldWhole) {
    using enum UndoKind;
    expectTheStepsOfALineHeldWhole({
        {"Backspaces redone, then one more", {{Back}, {Back}, {Back}, {Undo}, {Redo}, {Back}, {Back}}},
        {"Deletes redone, then one more", {{Ahead}, {Ahead}, {Undo}, {Redo}, {Ahead}}},
        {"both ways redone, then both ways", {{Back}, {Ahead}, {Back}, {Undo}, {Redo}, {Ahead}, {Back}}},
        {"Backspaces, typing undone, then Backspaces", {{Back}, {Back}, {Typed}, {Undo}, {Back}, {Back}}},
        {"Deletes, a Backspace undone, then Deletes",
         {{Ahead}, {Ahead}, {Move, -5}, {Back}, {Undo}, {Move, 0}, {Ahead}}},
        {"Backspaces, one elsewhere undone, back to them",
         {{Back}, {Back}, {Move, 30}, {Back}, {Undo}, {Move, -2}, {Back}}},
        {"typing, a Backspace undone, typing", {{Typed}, {Typed}, {Back}, {Undo}, {Typed}, {Typed}}},
        {"typing redone, typing", {{Typed}, {Typed}, {Undo}, {Redo}, {Typed}}},
        {"typing, typing elsewhere undone, back to it",
         {{Typed}, {Typed}, {Move, 40}, {Typed}, {Undo}, {Move, 2}, {Typed}}},
        {"two undone, one redone, Backspaces",
         {{Back}, {Back}, {Typed}, {Back}, {Undo}, {Undo}, {Redo}, {Back}}},
        {"undone to the start, then Backspaces", {{Back}, {Back}, {Undo}, {Back}, {Undo}, {Redo}, {Back}}},
        {"a run redone from elsewhere, back to it",
         {{Back}, {Back}, {Undo}, {Move, 20}, {Redo}, {Move, -2}, {Back}}},
        {"typing and a Backspace at one place, typing at another, back",
         {{Typed}, {Typed}, {Back}, {Move, 30}, {Typed}, {Move, 1}, {Back}, {Back}, {Back}}},
        {"Backspaces over typing done before the last edit",
         {{Typed}, {Move, 30}, {Typed}, {Move, 3}, {Back}, {Back}, {Back}, {Back}}},
        {"Deletes over typing done before the last edit",
         {{Typed}, {Typed}, {Move, 30}, {Typed}, {Move, -2}, {Ahead}, {Ahead}, {Ahead}, {Ahead}, {Ahead}}},
        {"Deletes, then one just before them",
         {{Ahead}, {Ahead}, {Move, -1}, {Ahead}, {Ahead}, {Undo}, {Redo}}},
        {"Backspaces, then one just after them",
         {{Back}, {Back}, {Move, -1}, {Back}, {Back}, {Undo}, {Redo}}},
        {"typing taken out whole, then on past it",
         {{Typed}, {Typed}, {Move, 25}, {Typed}, {Move, 2}, {Back}, {Back}, {Back}, {Undo}, {Redo}, {Back}}},
    });
}

// Keys typed right after a paste go on in the paste's undo step, as on the line held whole, whether the
// paste is short, holds line ends, or is longer than a piece and put in as pieces; after a paste that
// ends in a line end, or once the caret has left it, a key starts a step of its own. An Undo of a paste
// put in as pieces leaves the caret where it leaves it after the paste held whole.
TEST(LinesInPiecesTest, keysTypedRightAfterAPasteJoinItsStepAsOnALineHeldWhole) {
    using enum UndoKind;
    const QString longer = letters(3 * kPiece + 10);
    expectTheStepsOfALineHeldWhole({
        {"a paste, then typing", {{Pasted, 0, u"pq"_s}, {Typed}, {Typed}, {Undo}, {Redo}}},
        {"typing, a paste, then typing", {{Typed}, {Pasted, 0, u"pq"_s}, {Typed}, {Undo}, {Undo}}},
        {"a paste of lines, then typing", {{Pasted, 0, u"pq\nrs"_s}, {Typed}, {Typed}, {Undo}, {Redo}}},
        {"a paste ending in a line end, then typing", {{Pasted, 0, u"pq\n"_s}, {Typed}, {Typed}, {Undo}}},
        {"a paste longer than a piece, then typing", {{Pasted, 0, longer}, {Typed}, {Typed}, {Undo}, {Redo}}},
        {"a paste of long lines, then typing",
         {{Pasted, 0, longer + u"\n"_s + longer}, {Typed}, {Undo}, {Redo}, {Typed}}},
        {"a paste, typing, a paste, typing",
         {{Pasted, 0, u"pq"_s}, {Typed}, {Pasted, 0, longer}, {Typed}, {Undo}, {Undo}}},
        {"a paste, the caret away and back, typing",
         {{Pasted, 0, u"pq"_s}, {Move, 20}, {Move, 2}, {Typed}, {Undo}}},
        {"a paste, a Backspace, typing", {{Pasted, 0, u"pq"_s}, {Back}, {Typed}, {Undo}, {Undo}}},
        {"a paste redone, then typing", {{Pasted, 0, u"pq"_s}, {Undo}, {Redo}, {Typed}, {Undo}}},
        {"a paste longer than a piece at the text's start, undone, then typing",
         {{Move, -14}, {Pasted, 0, longer}, {Undo}, {Redo}, {Typed}, {Undo}},
         {false}},
    });
}

// Edits redone once the seams they left were tidied into their undo step (moved to where the rows end),
// wrapped or not: the caret is where a Redo leaves it on the line held whole, after the edit rather than at
// the last seam tidied.
TEST(LinesInPiecesTest, editsRedoneAfterTheirSeamsWereTidiedLeaveTheCaretAsOnALineHeldWhole) {
    using enum UndoKind;
    const QString longer = letters(3 * kPiece + 10);
    expectTheStepsOfALineHeldWhole({
        {"a paste longer than a piece", {{Pasted, 0, longer}, {Settled}, {Undo}, {Redo}}},
        {"a paste of long lines", {{Pasted, 0, longer + u"\n"_s + longer}, {Settled}, {Undo}, {Redo}}},
        {"a paste longer than a piece at the text's start",
         {{Move, -14}, {Pasted, 0, longer}, {Settled}, {Undo}, {Redo}},
         {false}},
        {"a paste and a Backspace in it, both undone and redone",
         {{Pasted, 0, longer}, {Settled}, {Move, 70}, {Back}, {Settled}, {Undo}, {Undo}, {Redo}, {Redo}}},
        {"typing", {{Typed}, {Typed}, {Settled}, {Undo}, {Redo}}},
        {"Backspaces", {{Back}, {Back}, {Settled}, {Undo}, {Redo}}},
        {"a Delete", {{Ahead}, {Settled}, {Undo}, {Redo}}},
    });
}

// Text pasted or dropped at the text's start with nothing selected first sets the first line's format, and
// its Undo puts the caret after all that its step changed: on the line held whole at the start of the next
// line (the text's end for none). So too where the first line is in pieces, and where the window was
// narrowed after the edit (every line's seams moved to the new row ends, in the edit's step); a Redo still
// leaves the caret after the edit. Typing there, and a paste over a selection, are put back by their own
// first change.
TEST(LinesInPiecesTest, textPutInAtTheTextsStartUndoneLeavesTheCaretAsOnALineHeldWhole) {
    const QString longer = letters(3 * kPiece + 10);
    // An edit at the text's start, the caret there.
    using Edit = std::function<void(QPlainTextEdit*)>;
    const auto pasted = [](const QString& text) -> Edit {
        return [text](QPlainTextEdit* each) {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(each, Qt::Key_V, Qt::ControlModifier);
        };
    };
    const auto dropped = [](const QString& text) -> Edit {
        return [text](QPlainTextEdit* each) {
            QMimeData data;
            data.setText(text);
            ASSERT_TRUE(dropDataAt(each, &data, 0, Qt::CopyAction));
        };
    };
    // Characters 10 to 14 of the text copied by a drag to its start; on the line held whole as data
    // from elsewhere, which the toolkit's drop puts in alike.
    const Edit copied = [](QPlainTextEdit* each) {
        auto* pieces = dynamic_cast<PiecesEditor*>(each);
        if (pieces)
            pieces->select(10, 14);
        std::unique_ptr<QMimeData> data = pieces ? pieces->dragged() : std::make_unique<QMimeData>();
        if (!pieces)
            data->setText(each->toPlainText().mid(10, 4));
        ASSERT_TRUE(dropDataAt(each, data.get(), 0, Qt::CopyAction, Qt::ControlModifier));
    };
    const Edit typed = [](QPlainTextEdit* each) {
        QTest::keyClick(each, 'x');
        QTest::keyClick(each, 'y');
    };
    const Edit overSelection = [](QPlainTextEdit* each) {
        QTextCursor cursor = each->textCursor();
        cursor.setPosition(2, QTextCursor::KeepAnchor);
        each->setTextCursor(cursor);
        QApplication::clipboard()->setText(u"pq"_s);
        QTest::keyClick(each, Qt::Key_V, Qt::ControlModifier);
    };
    const std::vector<std::pair<const char*, Edit>> edits{
        {"a paste longer than a piece", pasted(longer)},
        {"a short paste", pasted(u"pq"_s)},
        {"a paste of lines", pasted(u"pq\nrs"_s)},
        {"a drop longer than a piece", dropped(longer)},
        {"a short drop", dropped(u"pq"_s)},
        {"a copy dropped", copied},
        {"typing", typed},
        {"a paste over a selection", overSelection},
    };
    const QString line = letters(400);
    for (const QString& received : {u"top\n"_s + line + u"\nend"_s, line + u"\nend"_s, line}) {
        for (const bool narrowed : {false, true}) {
            for (const auto& [what, edit] : edits) {
                SCOPED_TRACE(testing::Message()
                             << what << (narrowed ? ", narrowed" : "") << ", text of " << received.size());
                PiecesEditor editor;
                QPlainTextEdit whole;
                for (QPlainTextEdit* each : {static_cast<QPlainTextEdit*>(&editor), &whole}) {
                    each->resize(300, 300);
                    each->show();
                }
                editor.exact->setText(received);
                whole.setPlainText(received);
                QCoreApplication::sendPostedEvents();
                for (QPlainTextEdit* each : {static_cast<QPlainTextEdit*>(&editor), &whole}) {
                    each->setTextCursor(QTextCursor(each->document()));
                    edit(each);
                    QCoreApplication::sendPostedEvents();
                    if (narrowed) {
                        each->resize(250, 300);
                        QCoreApplication::sendPostedEvents();
                    }
                }
                ASSERT_EQ(spelt(editor.exact->text()), spelt(whole.toPlainText()));
                // Undo, then Redo.
                for (const bool redoing : {false, true}) {
                    const Qt::KeyboardModifiers keys =
                        redoing ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;
                    QTest::keyClick(&editor, Qt::Key_Z, keys);
                    QTest::keyClick(&whole, Qt::Key_Z, keys);
                    EXPECT_EQ(spelt(editor.exact->text()), spelt(whole.toPlainText()));
                    EXPECT_EQ(editor.realCaret(), whole.textCursor().position());
                }
            }
        }
    }
}

// Whichever way the editor is told to, by keys, its Undo and Redo or its context menu's, an Undo of keys
// across a seam leaves the caret as on the line held whole, and a Redo too, typing over or not. The
// document's own Undo sets no caret: a caret set right after it stays where it was set, also among what it
// changed.
TEST(LinesInPiecesTest, anUndoOfKeysAcrossASeamByAnyRoadLeavesTheCaretAsOnALineHeldWhole) {
    using Road = std::function<void(QPlainTextEdit&, bool)>;
    const auto fromMenu = [](QPlainTextEdit& editor, bool undo) {
        const std::unique_ptr<QMenu> menu(editor.createStandardContextMenu());
        auto* action = menu->findChild<QAction*>(undo ? u"edit-undo"_s : u"edit-redo"_s);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
    };
    const std::pair<const char*, Road> roads[] = {
        {"keys",
         [](QPlainTextEdit& editor, bool undo) {
             QTest::keyClick(&editor, Qt::Key_Z,
                             undo ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
         }},
        {"the editor's Undo and Redo",
         [](QPlainTextEdit& editor, bool undo) { undo ? editor.undo() : editor.redo(); }},
        {"the context menu", fromMenu},
    };
    const QString line = letters(3 * kPiece);
    for (const auto& [what, road] : roads) {
        for (const bool overwrite : {false, true}) {
            SCOPED_TRACE(testing::Message() << what << (overwrite ? ", overwriting" : ""));
            PiecesEditor editor;
            QPlainTextEdit whole;
            for (QPlainTextEdit* each : {static_cast<QPlainTextEdit*>(&editor), &whole}) {
                each->setLineWrapMode(QPlainTextEdit::NoWrap);
                each->setOverwriteMode(overwrite);
                each->show();
            }
            editor.exact->setText(line);
            whole.setPlainText(line);
            // Deletes from the last character before the seam on.
            editor.caretAt(kPiece - 1);
            QTextCursor caret(whole.document());
            caret.setPosition(kPiece - 1);
            whole.setTextCursor(caret);
            for (QPlainTextEdit* each : {static_cast<QPlainTextEdit*>(&editor), &whole}) {
                for (int key = 0; key < 3; ++key)
                    QTest::keyClick(each, Qt::Key_Delete);
            }
            ASSERT_EQ(spelt(editor.exact->text()), spelt(whole.toPlainText()));
            for (const bool undo : {true, false}) {
                SCOPED_TRACE(undo ? "undone" : "redone");
                road(editor, undo);
                road(whole, undo);
                ASSERT_EQ(spelt(editor.exact->text()), spelt(whole.toPlainText()));
                EXPECT_EQ(editor.realCaret(), whole.textCursor().position());
            }
        }
    }
    PiecesEditor editor;
    editor.setLineWrapMode(QPlainTextEdit::NoWrap);
    editor.show();
    editor.exact->setText(line);
    editor.caretAt(kPiece);
    for (const auto key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Backspace})
        QTest::keyClick(&editor, key);
    for (const int at : {kPiece - 20, kPiece - 2, kPiece - 1, 2 * kPiece + 10}) {
        SCOPED_TRACE(at);
        editor.document()->undo();
        editor.caretAt(editor.exact->documentPosition(at));
        EXPECT_EQ(editor.realCaret(), at);
        editor.document()->redo();
        editor.caretAt(editor.exact->documentPosition(at - 3));
        EXPECT_EQ(editor.realCaret(), at - 3);
    }
}

// A screen reader meets the line as the user has it: no line end at a seam, and offsets that count none.
TEST(LinesInPiecesTest, aReaderReadsALineInPiecesWithoutItsSeams) {
    TextEditAccessible::install();
    const QString line = letters(200);
    const QString received = line + u"\nend"_s;
    PiecesEditor editor;
    editor.setLineWrapMode(QPlainTextEdit::NoWrap);
    editor.exact->setText(received);
    editor.show();
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&editor);
    ASSERT_NE(reader, nullptr);
    QAccessibleTextInterface* text = reader->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), received.size());
    EXPECT_EQ(reader->text(QAccessible::Value), received);
    EXPECT_EQ(text->text(60, 70), line.mid(60, 10));
    editor.caretAt(editor.exact->documentPosition(100));
    EXPECT_EQ(text->cursorPosition(), 100);
    text->setCursorPosition(150);
    EXPECT_EQ(editor.realCaret(), 150);
    text->setSelection(0, 60, 130);
    EXPECT_EQ(editor.copied(), line.mid(60, 70));
    int start = -1;
    int end = -1;
    // Unwrapped, the line is the user's, as its keys take it: read whole with its line end, seams unheard.
    EXPECT_EQ(text->textAtOffset(10, QAccessible::LineBoundary, &start, &end), line + u"\n"_s);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, line.size() + 1);
    EXPECT_EQ(text->textAtOffset(190, QAccessible::WordBoundary, &start, &end), line);
}

// A paste of a few pieces, a Backspace in it, both undone and the paste redone, with the queued work
// between keys done (the paste's seams moved to where its rows end, in its undo step): the caret is at the
// paste's end, as on the line held whole.
TEST(LinesInPiecesTest, aPasteRedoneAfterTheSeamsWereTidiedLeavesTheCaretAtItsEnd) {
    for (const bool typedFirst : {false, true}) {
        SCOPED_TRACE(typedFirst ? "after a key" : "into an empty editor");
        PiecesEditor editor;
        QPlainTextEdit whole;
        editor.show();
        whole.show();
        for (QPlainTextEdit* each : {static_cast<QPlainTextEdit*>(&editor), &whole}) {
            const auto press = [each](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
                QTest::keyClick(each, Qt::Key(key), modifiers);
                QCoreApplication::processEvents();
            };
            if (typedFirst)
                press(Qt::Key_X);
            QApplication::clipboard()->setText(letters(150));
            press(Qt::Key_V, Qt::ControlModifier);
            QTextCursor cursor = each->textCursor();
            cursor.setPosition(each == &whole ? 70 : editor.exact->documentPosition(70));
            each->setTextCursor(cursor);
            press(Qt::Key_Backspace);
            press(Qt::Key_Z, Qt::ControlModifier);
            press(Qt::Key_Z, Qt::ControlModifier);
            press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        }
        EXPECT_EQ(editor.exact->text(), whole.toPlainText());
        EXPECT_EQ(editor.realCaret(), whole.textCursor().position());
    }
}

} // namespace lines_in_pieces
