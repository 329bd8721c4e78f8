// Steps undone in an editor whose long lines are shown in pieces can all be redone: nothing the editor
// does on its own after an Undo (tidying its pieces, now or a turn of the event loop later) takes a step
// of its own, which would throw away the steps still to be redone.
#include "platform/text/ExactPlainText.h"
#include "platform/text/ExactTextEdit.h"
#include "support/PiecesEditor.h"
#include "support/RandomTextEdits.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <functional>
#include <gtest/gtest.h>

namespace redo_in_pieces {

using namespace Qt::Literals::StringLiterals;
using pieces::letters;

constexpr int kPiece = 64;

std::string spelt(const QString& text) {
    return speltText(text).toStdString();
}

// After an Undo, an input method shows a composition at the caret, or takes it back, before anything is
// typed: the editor hears of a change that is no edit of the user's. With the queued notices delivered
// or not before the next key, every step undone is still there to redo.
TEST(RedoInPiecesTest, aCompositionShownAfterAnUndoLeavesEveryStepToRedo) {
    struct Case {
        const char* what;
        std::function<void(QWidget*)> afterUndo;
    };
    const auto compose = [](QWidget* editor) {
        QInputMethodEvent shown(u"e"_s, {});
        QCoreApplication::sendEvent(editor, &shown);
    };
    const auto withdraw = [](QWidget* editor) {
        QInputMethodEvent none;
        QCoreApplication::sendEvent(editor, &none);
    };
    const Case cases[] = {
        {"a composition shown", compose},
        {"a composition shown and taken back",
         [&](QWidget* e) {
             compose(e);
             withdraw(e);
         }},
    };
    for (const Case& c : cases) {
        for (const bool delivered : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (delivered ? ", posted events delivered" : ""));
            ExactTextEdit editor;
            auto* exact = new ExactPlainText(&editor);
            editor.resize(600, 400);
            editor.show();
            // A line shown whole, which the editor would cut into pieces at its next edit of it: pieces
            // shorter than it take effect from then on.
            const QString received = u"top\r\n"_s + letters(5 * kPiece) + u"\r\nend"_s;
            exact->setText(received);
            exact->setPieceLength(kPiece);
            QTextCursor caret(editor.document());
            caret.setPosition(2);
            editor.setTextCursor(caret);
            QTest::keyClick(&editor, Qt::Key_X);
            QTest::keyClick(&editor, Qt::Key_Return);
            const QString last = exact->text();
            QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
            // The caret goes to the long line, where a tidy would cut it.
            caret = editor.textCursor();
            caret.setPosition(editor.document()->findBlockByNumber(1).position() + 10);
            editor.setTextCursor(caret);
            c.afterUndo(&editor);
            if (delivered)
                QCoreApplication::sendPostedEvents();
            ASSERT_TRUE(editor.document()->isRedoAvailable());
            QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_EQ(spelt(exact->text()), spelt(last));
            EXPECT_FALSE(editor.document()->isRedoAvailable());
            // And back to the text as it came.
            for (int presses = 0; presses < 10 && editor.document()->isUndoAvailable(); ++presses)
                QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(spelt(exact->text()), spelt(received));
        }
    }
}

} // namespace redo_in_pieces
