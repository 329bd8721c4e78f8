// A selection dragged with the mouse within its editor moves, however many seams of a long line it
// crosses and wherever it is let go; text dragged in from elsewhere, or with the copy key held, is put in
// and nothing is taken out.
#include "platform/text/ExactPlainText.h"
#include "platform/text/ExactTextEdit.h"
#include "support/RandomTextEdits.h"

#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>
#include <memory>

namespace drags_in_pieces {

using namespace Qt::Literals::StringLiterals;

constexpr int kPiece = ExactPlainText::DefaultPieceLength;

std::string spelt(const QString& text) {
    return speltText(text).toStdString();
}

// Letters and digits only, so that each piece is cut at its full length.
QString lettersAndDigits(int length) {
    // The 36 characters repeat in order, so text put down a few places off reads differently and
    // fails the comparison.
    const QString kinds = u"abcdefghijklmnopqrstuvwxyz0123456789"_s;
    QString line;
    for (int i = 0; i < length; ++i)
        line += kinds.at(i % kinds.size());
    return line;
}

// One line of 5,000 characters between two short ones: its seams are at the user's places 3 + 1,024,
// 3 + 2,048, 3 + 3,072 and 3 + 4,096; "END" starts at 5,004.
const QString kReceived = u"S0\n"_s + lettersAndDigits(5000) + u"\nEND\n"_s;

// An editor holding `kReceived` in pieces. Its helpers take and return the user's places, which
// don't count the seams, and translate them to document positions, which do: each seam is a block
// boundary and takes one position. Place 2,091 has the seams at 1,027 and 2,051 before it, so it
// is document position 2,093.
struct DragEditor : ExactTextEdit {
    ExactPlainText* exact = nullptr;
    DragEditor() {
        exact = new ExactPlainText(this);
        resize(600, 400);
        exact->setText(kReceived);
        show();
    }
    // createMimeDataFromSelection returns a new object that belongs to the caller, hence the
    // unique_ptr.
    std::unique_ptr<QMimeData> dragData() const {
        return std::unique_ptr<QMimeData>(createMimeDataFromSelection());
    }
    void select(int from, int to) {
        QTextCursor cursor(document());
        cursor.setPosition(exact->documentPosition(from));
        cursor.setPosition(exact->documentPosition(to), QTextCursor::KeepAnchor);
        setTextCursor(cursor);
    }
    int realCaret() const { return exact->realPosition(textCursor().position()); }
    // No piece longer than two, none empty.
    bool piecesTidy() const {
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            // A block is a piece if its line goes on in the next block or came from the one
            // before; the first block asks about number -1. The distinction matters for empty
            // blocks: an empty line of its own, like the one after "END", is allowed, an empty
            // piece is not. `length()` counts the block's separator, so 1 means empty.
            const bool piece =
                exact->continuesLine(block.blockNumber()) || exact->continuesLine(block.blockNumber() - 1);
            if (block.length() - 1 > 2 * kPiece || (piece && block.length() == 1))
                return false;
        }
        return true;
    }
};

TEST(DragsInPiecesTest, aSelectionDraggedWithinItsEditorMovesAcrossAnySeams) {
    struct Case {
        const char* what;
        int from;
        int length;
        // Counted in the text as it was before the selection is taken out.
        int dropAt;
    };
    const Case cases[] = {
        {"across two seams, let go further along its line", 1022, 1034, 2091},
        {"across two seams, let go on the line after", 1022, 1034, 5005},
        {"across two seams, let go on the line before", 1022, 1034, 1},
        {"across one seam, let go before it on its line", 1500, 1000, 200},
        {"across one seam, let go after it on its line", 900, 1100, 4000},
        {"across a seam and the line's end, let go on the first line", 4000, 1005, 2},
        {"from the first line across a seam, let go on the last", 1, 1100, 5006},
        {"across four seams, let go at the line's start", 1000, 3200, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DragEditor editor;
        // "S0", five pieces of the long line (four of 1,024 characters and one of 904), "END" and
        // the empty line after it.
        ASSERT_EQ(editor.document()->blockCount(), 8);
        const int to = c.from + c.length;
        ReferenceLines model(kReceived);
        // The model makes the same move on the plain text without seams, so the expected text does
        // not depend on how the editor cuts its lines.
        model.move(c.from, to, c.dropAt);
        const QString expected = model.expected();
        ASSERT_TRUE(dropSelectionAt(&editor, editor.exact->documentPosition(c.from),
                                    editor.exact->documentPosition(to),
                                    editor.exact->documentPosition(c.dropAt)));
        EXPECT_EQ(editor.exact->text().size(), kReceived.size());
        EXPECT_EQ(spelt(editor.exact->text()), spelt(expected));
        // The caret ends after the text moved.
        EXPECT_EQ(editor.realCaret(), c.dropAt > to ? c.dropAt : c.dropAt + c.length);
        EXPECT_TRUE(editor.piecesTidy());
        // The move is one step.
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(spelt(editor.exact->text()), spelt(kReceived));
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(spelt(editor.exact->text()), spelt(expected));
    }
}

TEST(DragsInPiecesTest, aDropFromElsewhereOrWithTheCopyKeyPutsTheTextInAndTakesNothingOut) {
    struct Case {
        const char* what;
        bool ownData;
        Qt::DropAction proposed;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"another program's text, offered to be moved", false, Qt::MoveAction, {}},
        {"another program's text, offered as a copy", false, Qt::CopyAction, {}},
        {"the editor's own selection, the copy key held", true, Qt::CopyAction, Qt::ControlModifier},
    };
    // The range 1,022 to 2,056 crosses the seams at 1,027 and 2,051, as in the first drags above.
    const int from = 1022;
    const int to = from + 1034;
    const int dropAt = 2091;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DragEditor editor;
        // The range stays selected in the cases with foreign data too, so a drop wrongly treated
        // as a move of the editor's own text would take it out and show in the size.
        editor.select(from, to);
        std::unique_ptr<QMimeData> data = editor.dragData();
        if (!c.ownData) {
            // A fresh object carries the text alone, with nothing to tie it to this editor. The
            // text is the same as the selection's, so one expected result serves all three cases.
            data = std::make_unique<QMimeData>();
            data->setText(kReceived.mid(from, to - from));
        }
        ASSERT_TRUE(
            dropDataAt(&editor, data.get(), editor.exact->documentPosition(dropAt), c.proposed, c.modifiers));
        QString expected = kReceived;
        // The original stays where it was, so the drop's place needs no correction and the text
        // grows by 1,034 characters.
        expected.insert(dropAt, kReceived.mid(from, to - from));
        EXPECT_EQ(editor.exact->text().size(), kReceived.size() + (to - from));
        EXPECT_EQ(spelt(editor.exact->text()), spelt(expected));
        EXPECT_TRUE(editor.piecesTidy());
        // The whole drop must be one undo step, seams included.
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(spelt(editor.exact->text()), spelt(kReceived));
    }
}

} // namespace drags_in_pieces
