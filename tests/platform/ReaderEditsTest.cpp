// What a reader, dictation or a test tool does to an editor that keeps text exactly through the
// accessibility interface: the places it sets fall on whole characters, the text it puts in goes in as a
// paste does, and the places it is told and asks about count no seam wherever they are.
#include "platform/text/ExactPlainText.h"
#include "platform/text/ExactTextEdit.h"
#include "platform/text/TextEditAccessible.h"
#include "support/PiecesEditor.h"
#include "support/RandomTextEdits.h"

#include <QAccessible>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace reader_edits {

using namespace Qt::Literals::StringLiterals;
using pieces::letters;

constexpr int kPiece = 64;

std::string spelt(const QString& text) {
    return speltText(text).toStdString();
}

bool hasLoneHalf(const QString& text) {
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
            ++at;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

struct PiecesEditor : pieces::PiecesEditor {
    explicit PiecesEditor(int pieceLength = kPiece) : pieces::PiecesEditor(pieceLength) {
        TextEditAccessible::install();
    }
    QAccessibleInterface* reader() { return QAccessible::queryAccessibleInterface(this); }
};
// Offsets in UTF-16 units, as the interface counts: in "S0\nab\U0001F600cd\nEND\n" the emoji's halves are
// at 5 and 6, so 6 is between them.
TEST(ReaderEditsTest, placesSetFromOutsideFallOnWholeCharacters) {
    const QString smiley = u"\U0001F600"_s;
    const QString received = u"S0\nab"_s + smiley + u"cd\nEND\n"_s;
    // In a line in pieces: the emoji is not cut from its piece, which ends before it (the user's 63).
    const QString longLine = letters(kPiece - 1) + smiley + letters(100);
    const QString accented = u"e\u0301"_s; // e and a combining acute: one character of two units
    struct Case {
        const char* what;
        QString text;
        std::function<void(PiecesEditor&)> act;
        QString sent;
        QString copied; // what a copy of the selection then holds
    };
    const auto caretAt = [](int offset) {
        return [offset](PiecesEditor& e) { e.reader()->textInterface()->setCursorPosition(offset); };
    };
    const auto typed = [](const std::function<void(PiecesEditor&)>& before, const QString& keys) {
        return [before, keys](PiecesEditor& e) {
            before(e);
            QTest::keyClicks(&e, keys);
        };
    };
    const std::vector<Case> cases{
        {"a caret inside a pair goes to its start, where a key goes in",
         received,
         typed(caretAt(6), u"Q"_s),
         u"S0\nabQ"_s + smiley + u"cd\nEND\n"_s,
         {}},
        {"a selection grown by keys from there takes the pair whole", received,
         [caretAt](PiecesEditor& e) {
             caretAt(6)(e);
             for (int key = 0; key < 3; ++key)
                 QTest::keyClick(&e, Qt::Key_Right, Qt::ShiftModifier);
         },
         received, smiley + u"cd"_s},
        {"a selection ending inside a pair takes it in", received,
         [](PiecesEditor& e) { e.reader()->textInterface()->setSelection(0, 4, 6); }, received,
         u"b"_s + smiley},
        {"a selection starting inside a pair takes it in", received,
         [](PiecesEditor& e) { e.reader()->textInterface()->setSelection(0, 6, 8); }, received,
         smiley + u"c"_s},
        {"a selection made backwards takes it in", received,
         [](PiecesEditor& e) { e.reader()->textInterface()->setSelection(0, 8, 6); }, received,
         smiley + u"c"_s},
        {"text put in inside a pair goes before it",
         received,
         [](PiecesEditor& e) { e.reader()->editableTextInterface()->insertText(6, u"Q"_s); },
         u"S0\nabQ"_s + smiley + u"cd\nEND\n"_s,
         {}},
        {"a deletion reaching into a pair takes it whole",
         received,
         [](PiecesEditor& e) { e.reader()->editableTextInterface()->deleteText(4, 6); },
         u"S0\nacd\nEND\n"_s,
         {}},
        {"a deletion of a pair's second half takes the pair",
         received,
         [](PiecesEditor& e) { e.reader()->editableTextInterface()->deleteText(6, 7); },
         u"S0\nabcd\nEND\n"_s,
         {}},
        {"a replacement from inside a pair takes it whole",
         received,
         [](PiecesEditor& e) { e.reader()->editableTextInterface()->replaceText(6, 8, u"xy"_s); },
         u"S0\nabxyd\nEND\n"_s,
         {}},
        {"half a pair in the text put in stays out",
         received,
         [](PiecesEditor& e) { e.reader()->editableTextInterface()->insertText(3, u"X\xD83D"_s); },
         u"S0\nXab"_s + smiley + u"cd\nEND\n"_s,
         {}},
        {"a caret before a combining mark goes before its letter",
         u"caf"_s + accented + u"!"_s,
         typed(caretAt(4), u"Q"_s),
         u"cafQ"_s + accented + u"!"_s,
         {}},
        {"a caret inside a pair past a seam goes to its start",
         longLine,
         typed(caretAt(kPiece), u"Q"_s),
         letters(kPiece - 1) + u"Q"_s + smiley + letters(100),
         {}},
        {"a selection from inside a pair past a seam takes it whole", longLine,
         [](PiecesEditor& e) { e.reader()->textInterface()->setSelection(0, kPiece, kPiece + 3); }, longLine,
         smiley + u"ab"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PiecesEditor editor;
        editor.exact->setText(c.text);
        editor.show();
        c.act(editor);
        const QString sent = editor.exact->text();
        EXPECT_FALSE(hasLoneHalf(sent));
        EXPECT_EQ(spelt(sent), spelt(c.sent));
        EXPECT_FALSE(hasLoneHalf(editor.copied()));
        EXPECT_EQ(spelt(editor.copied()), spelt(c.copied));
    }
}

// A long text set, put in or put over a selection from outside goes in as a paste does: in pieces, as one
// step that Undo takes back, and not at all into an editor the user cannot edit.
TEST(ReaderEditsTest, aLongTextFromOutsideGoesInAsPiecesInOneStep) {
    const QString before = u"SELECT 1;\nSELECT 2;\n"_s;
    QString statement = u"SELECT "_s;
    for (int column = 0; statement.size() < 250'000; ++column)
        statement += u"c%1, "_s.arg(column);
    statement += u"x FROM t"_s;
    struct Road {
        const char* what;
        std::function<void(QAccessibleInterface*)> edit;
        QString taken;
    };
    const std::vector<Road> roads{
        {"the whole text set", [&](QAccessibleInterface* e) { e->setText(QAccessible::Value, statement); },
         statement},
        {"put in at an offset",
         [&](QAccessibleInterface* e) { e->editableTextInterface()->insertText(10, statement); },
         before.left(10) + statement + before.mid(10)},
        {"put over a stretch",
         [&](QAccessibleInterface* e) { e->editableTextInterface()->replaceText(7, 8, statement); },
         before.left(7) + statement + before.mid(8)},
    };
    for (const Road& road : roads) {
        for (const bool readOnly : {false, true}) {
            SCOPED_TRACE(std::string(road.what) + (readOnly ? ", read-only" : ""));
            PiecesEditor editor(ExactPlainText::DefaultPieceLength);
            editor.exact->setText(before);
            editor.setReadOnly(readOnly);
            editor.show();
            road.edit(editor.reader());
            if (readOnly) {
                EXPECT_EQ(editor.exact->text(), before);
                EXPECT_EQ(editor.exact->seamCount(), 0);
                continue;
            }
            EXPECT_GT(editor.exact->seamCount(), 200);
            int longest = 0;
            for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next())
                longest = std::max(longest, block.length() - 1);
            EXPECT_LE(longest, ExactPlainText::DefaultPieceLength);
            EXPECT_EQ(editor.exact->text(), road.taken);
            EXPECT_EQ(editor.reader()->text(QAccessible::Value), road.taken);
            editor.undo();
            EXPECT_EQ(editor.exact->text(), before) << "one step for Undo";
            editor.redo();
            EXPECT_EQ(editor.exact->text(), road.taken);
        }
    }
}

// The reader's places as the blocks read, one block after another: the count every search must give.
int walkedRealPosition(const ExactPlainText& exact, const QTextDocument* document, int position) {
    int seams = 0;
    for (QTextBlock block = document->begin();
         block.isValid() && block.position() + block.length() <= position; block = block.next())
        seams += exact.continuesLine(block.blockNumber()) ? 1 : 0;
    return position - seams;
}

// The seams are counted by an index kept as lines are cut, joined, pasted, taken out and given back: after
// each edit every place of the document and of the reader's count goes to the other and back as a walk over
// the blocks finds.
TEST(ReaderEditsTest, placesAreToldApartFromSeamsThroughEditsThatMakeAndTakePieces) {
    PiecesEditor editor;
    editor.exact->setText(u"top\n"_s + letters(300) + u"\nshort\n"_s + letters(150) + u"\nend"_s);
    const auto caretAt = [&](int real, int anchor = -1) {
        QTextCursor cursor(editor.document());
        cursor.setPosition(editor.exact->documentPosition(anchor < 0 ? real : anchor));
        cursor.setPosition(editor.exact->documentPosition(real), QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
    };
    const std::vector<std::pair<const char*, std::function<void()>>> edits{
        {"as it came", [] {}},
        {"a long line pasted in a short one",
         [&] {
             caretAt(310);
             editor.exact->insertInPieces(letters(200) + u"\nnew\n"_s + letters(90));
         }},
        {"a stretch over seams of two lines taken out",
         [&] {
             caretAt(500, 100);
             QTest::keyClick(&editor, Qt::Key_Delete);
         }},
        {"a line end typed in a piece", [&] { caretAt(40), QTest::keyClick(&editor, Qt::Key_Return); }},
        {"keys typed until a line grows past two pieces",
         [&] {
             caretAt(editor.exact->text().indexOf(u"end"_s));
             QTest::keyClicks(&editor, letters(140));
         }},
        {"Undo", [&] { editor.undo(); }},
        {"Undo again", [&] { editor.undo(); }},
        {"Redo", [&] { editor.redo(); }},
        {"all taken out", [&] { editor.selectAll(), QTest::keyClick(&editor, Qt::Key_Delete); }},
        {"Undo of that", [&] { editor.undo(); }},
    };
    for (const auto& [what, edit] : edits) {
        SCOPED_TRACE(what);
        edit();
        QCoreApplication::processEvents();
        const QTextDocument* document = editor.document();
        for (int position = 0; position < document->characterCount(); ++position) {
            const int real = walkedRealPosition(*editor.exact, document, position);
            ASSERT_EQ(editor.exact->realPosition(position), real) << "the document's " << position;
            // A place at a seam is the start of the piece after it.
            const QTextBlock block = document->findBlock(position);
            const bool atSeam = position == block.position() + block.length() - 1 &&
                                editor.exact->continuesLine(block.blockNumber());
            ASSERT_EQ(editor.exact->documentPosition(real), atSeam ? position + 1 : position)
                << "the reader's " << real;
        }
    }
}

} // namespace reader_edits
