// What a screen reader is told about an editor showing a very long line in pieces: the caret, the selection
// and each change of text in the user's count, as the reader's own questions are answered.

#include "platform/text/ExactPlainText.h"
#include "platform/text/ExactTextEdit.h"
#include "platform/text/TextEditAccessible.h"
#include "support/EventuallyAsserts.h"
#include "support/ListeningReader.h"
#include "support/PiecesEditor.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace pieces_notices_test {

using namespace Qt::Literals::StringLiterals;
using listening::Told;
using pieces::letters;
using Reader = listening::Reader;

constexpr int kPiece = 64;
constexpr int kWaitMs = 5000;

Told inserted(int at, const QString& text) {
    return {QAccessible::TextInserted, at, -1, -1, text, 0};
}
Told removed(int at, int length) {
    return {QAccessible::TextRemoved, at, -1, -1, {}, length};
}
Told updated(int at, int length, const QString& text) {
    return {QAccessible::TextUpdated, at, -1, -1, text, length};
}

struct PiecesEditor : pieces::PiecesEditor {
    explicit PiecesEditor(int pieceLength = kPiece) : pieces::PiecesEditor(pieceLength) {}
    QAccessibleTextInterface* reader() {
        return QAccessible::queryAccessibleInterface(this)->textInterface();
    }
};
void typeText(QWidget* editor, const QString& text) {
    for (const QChar each : text)
        QTest::keyClick(editor, each.toLatin1());
}

// The line is 200 letters in pieces of 64, 64, 64 and 8: its seams are at the user's 64, 128 and 192.
TEST(PiecesNoticesTest, aReaderIsToldOfChangesBeyondSeamsInItsOwnCount) {
    const QString line = letters(200);
    const QString pasted = u"0123456789"_s.repeated(15);
    struct Case {
        const char* what;
        int anchor;
        int caret;
        std::function<void(PiecesEditor&)> act;
        std::vector<Told> changes;
    };
    const std::vector<Case> cases{
        {"letters typed beyond seams",
         150,
         150,
         [](PiecesEditor& e) { typeText(&e, u"xy"_s); },
         {inserted(150, u"x"_s), inserted(151, u"y"_s)}},
        {"Return typed beyond seams",
         150,
         150,
         [](PiecesEditor& e) { QTest::keyClick(&e, Qt::Key_Return); },
         {inserted(150, u"\n"_s)}},
        {"Backspace beyond seams",
         150,
         150,
         [](PiecesEditor& e) { QTest::keyClick(&e, Qt::Key_Backspace); },
         {removed(149, 1)}},
        {"Backspace at a piece's start",
         64,
         64,
         [](PiecesEditor& e) { QTest::keyClick(&e, Qt::Key_Backspace); },
         {removed(63, 1)}},
        {"Delete at a piece's end",
         -1,
         -1,
         [](PiecesEditor& e) {
             QTextCursor cursor(e.document());
             cursor.setPosition(kPiece); // the document's place before the first seam
             e.setTextCursor(cursor);
             QTest::keyClick(&e, Qt::Key_Delete);
         },
         {removed(64, 1)}},
        {"a selection over seams taken out",
         10,
         150,
         [](PiecesEditor& e) { QTest::keyClick(&e, Qt::Key_Delete); },
         {removed(10, 140)}},
        {"a letter typed over a seam",
         60,
         70,
         [](PiecesEditor& e) { typeText(&e, u"Z"_s); },
         {updated(60, 10, u"Z"_s)}},
        {"Undo gives back what was taken out over seams",
         10,
         150,
         [](PiecesEditor& e) {
             QTest::keyClick(&e, Qt::Key_Delete);
             QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier);
         },
         {removed(10, 140), inserted(10, line.mid(10, 140))}},
        {"a long line pasted beyond seams",
         100,
         100,
         [](PiecesEditor& e) { e.paste(); },
         {inserted(100, pasted)}},
        // The piece left empty is joined to the one before: its seam goes, which the user never had.
        {"the last piece emptied",
         192,
         200,
         [](PiecesEditor& e) { QTest::keyClick(&e, Qt::Key_Delete); },
         {removed(192, 8)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PiecesEditor editor;
        editor.exact->setText(line + u"\nend"_s);
        ASSERT_EQ(editor.exact->seamCount(), 3);
        QApplication::clipboard()->setText(pasted);
        if (c.anchor >= 0)
            editor.select(c.anchor, c.caret);
        Reader reader{&editor};
        c.act(editor);
        ASSERT_EVENTUALLY(reader.changesTo(&editor).size() >= c.changes.size(), kWaitMs);
        // What the edit left to tidy, and what is told of that, has been posted by now.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        EXPECT_EQ(reader.changesTo(&editor), c.changes);
        // What came in last reads so to the reader now, and the caret is where the reader finds it.
        const Told& last = c.changes.back();
        if (!last.text.isEmpty()) {
            EXPECT_EQ(editor.reader()->text(last.start, last.start + int(last.text.size())), last.text);
        }
        EXPECT_EQ(reader.lastCaret(&editor), editor.reader()->cursorPosition());
    }
}

TEST(PiecesNoticesTest, aReaderIsToldOfTheCaretAndSelectionAcrossSeamsInItsOwnCount) {
    PiecesEditor editor;
    editor.exact->setText(letters(200));
    editor.select(62, 62);
    Reader reader{&editor};
    QAccessibleTextInterface* text = editor.reader();
    // Right over the seam at 64, one character at a time, and a selection grown over it.
    for (const auto& [modifiers, caret] : std::vector<std::pair<Qt::KeyboardModifiers, int>>{
             {{}, 63}, {{}, 64}, {{}, 65}, {Qt::ShiftModifier, 66}, {Qt::ShiftModifier, 67}}) {
        const int anchor = modifiers ? 65 : caret;
        SCOPED_TRACE(caret);
        QTest::keyClick(&editor, Qt::Key_Right, modifiers);
        ASSERT_EQ(text->cursorPosition(), caret);
        ASSERT_FALSE(reader.of(&editor).empty());
        EXPECT_EQ(reader.lastCaret(&editor), caret);
        if (modifiers) {
            const Told& told = reader.of(&editor).back();
            ASSERT_EQ(told.type, QAccessible::TextSelectionChanged);
            EXPECT_EQ(std::pair(told.start, told.end), std::pair(anchor, caret));
        }
    }
    // A selection over two seams, set in one go.
    editor.select(10, 150);
    Told told;
    for (const Told& each : reader.of(&editor))
        if (each.type == QAccessible::TextSelectionChanged)
            told = each;
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(told, (Told{QAccessible::TextSelectionChanged, start, end, text->cursorPosition(), {}, 0}));
    EXPECT_EQ(std::pair(start, end), std::pair(10, 150));
}

// A handler that hands each notice on to the one it came in over, which is the translation, sees each
// notice once, translated, and the notice ends there rather than going round again.
TEST(PiecesNoticesTest, aHandlerPassingNoticesBackToTheTranslationSeesEachOnceTranslated) {
    PiecesEditor editor;
    editor.exact->setText(letters(200));
    editor.select(150, 150);
    Reader reader({&editor}, listening::Handing::PassesOn);
    typeText(&editor, u"x"_s);
    ASSERT_EVENTUALLY(!reader.changesTo(&editor).empty(), kWaitMs);
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(reader.changesTo(&editor), std::vector<Told>{inserted(150, u"x"_s)});
    EXPECT_EQ(reader.lastCaret(&editor), 151);
    QTest::keyClick(&editor, Qt::Key_Left);
    EXPECT_EQ(reader.of(&editor).back(), (Told{QAccessible::TextCaretMoved, -1, -1, 150, {}, 0}));
}

// An editor whose lines are all short tells a reader just what a bare editor tells for the same keys.
TEST(PiecesNoticesTest, anEditorWithoutPiecesTellsWhatABareEditorTells) {
    const QString text = u"short line\nanother one\u2028with\u00a0more"_s;
    QPlainTextEdit bare;
    PiecesEditor exact;
    bare.setPlainText(text);
    exact.exact->setText(text);
    ASSERT_EQ(exact.exact->seamCount(), 0);
    Reader reader{&bare, &exact};
    for (QPlainTextEdit* editor :
         {static_cast<QPlainTextEdit*>(&bare), static_cast<QPlainTextEdit*>(&exact)}) {
        QTextCursor cursor(editor->document());
        cursor.setPosition(3);
        editor->setTextCursor(cursor);
        typeText(editor, u"ab"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClick(editor, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(editor, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    }
    ASSERT_EVENTUALLY(reader.of(&exact).size() >= reader.of(&bare).size(), kWaitMs);
    ASSERT_GE(reader.changesTo(&bare).size(), 5u);
    EXPECT_EQ(reader.of(&exact), reader.of(&bare));
}

// Each deletion is told with the characters it took out, as the reader read them, wherever it is: on short
// lines of an editor with no piece, at and across seams, by words and over selections.
TEST(PiecesNoticesTest, aReaderIsToldWhatEachDeletionTookOut) {
    const QString line = letters(200);
    const QString inPieces = line + u"\nend"_s;
    const QString shortLines = u"short line\nend of it\u00a0now"_s;
    const auto keys = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        return [key, modifiers](PiecesEditor& e) { QTest::keyClick(&e, key, modifiers); };
    };
    struct Case {
        const char* what;
        QString text;
        int anchor;
        int caret;
        std::function<void(PiecesEditor&)> act;
        QString went; // every notice's removed text, in order
    };
    const std::vector<Case> cases{
        {"Backspace on a short line", shortLines, 5, 5, keys(Qt::Key_Backspace), u"t"_s},
        {"Delete on a short line", shortLines, 0, 0, keys(Qt::Key_Delete), u"s"_s},
        {"Backspace at a line's start takes its line end", shortLines, 11, 11, keys(Qt::Key_Backspace),
         u"\n"_s},
        {"a word taken out backwards", shortLines, 10, 10, keys(Qt::Key_Backspace, Qt::ControlModifier),
         u"line"_s},
        {"a word taken out forwards", shortLines, 0, 0, keys(Qt::Key_Delete, Qt::ControlModifier),
         u"short "_s},
        {"a selection over a line end cut", shortLines, 8, 14, keys(Qt::Key_X, Qt::ControlModifier),
         u"ne\nend"_s},
        {"a no-break space as the reader reads it", shortLines, 20, 21, keys(Qt::Key_Delete), u" "_s},
        {"a selection typed over", shortLines, 6, 10, keys(Qt::Key_Z), u"line"_s},
        {"Backspace at a piece's start", inPieces, 64, 64, keys(Qt::Key_Backspace), line.mid(63, 1)},
        {"Delete at a piece's start", inPieces, 64, 64, keys(Qt::Key_Delete), line.mid(64, 1)},
        {"Backspace beyond seams", inPieces, 150, 150, keys(Qt::Key_Backspace), line.mid(149, 1)},
        {"a word over seams taken out backwards", inPieces, 150, 150,
         keys(Qt::Key_Backspace, Qt::ControlModifier), line.left(150)},
        {"a selection over seams taken out", inPieces, 10, 150, keys(Qt::Key_Delete), line.mid(10, 140)},
        {"a selection over seams and a line end typed over", inPieces, 100, 202, keys(Qt::Key_Z),
         line.mid(100) + u"\ne"_s},
        {"the last piece emptied", inPieces, 192, 200, keys(Qt::Key_Delete), line.mid(192)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PiecesEditor editor;
        editor.exact->setText(c.text);
        editor.select(c.anchor, c.caret);
        Reader reader{&editor};
        c.act(editor);
        ASSERT_EVENTUALLY(!reader.changesTo(&editor).empty(), kWaitMs);
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        QString went;
        for (const listening::Heard& each : reader.changesHeardBy(&editor)) {
            EXPECT_EQ(each.removed, each.went.size());
            went += each.went;
        }
        EXPECT_EQ(went.toStdString(), c.went.toStdString());
    }
}

// Notices that come a turn of the event loop late, after the text changed again, name no place past the
// end of the text as it stands when the reader hears them: the caret after a paste, the text it put in.
TEST(PiecesNoticesTest, aNoticeToldLateNamesNoPlacePastTheTextAsItStands) {
    const QString pasted = u"line1\nline2\nline3 and some more words to make it long\n"_s.repeated(3);
    struct Case {
        const char* what;
        QString text;
        std::function<void(PiecesEditor&)> first;
        std::function<void(PiecesEditor&)> then;
    };
    const auto paste = [](PiecesEditor& e) {
        e.moveCursor(QTextCursor::End);
        e.paste();
    };
    const auto setShort = [](PiecesEditor& e) { e.exact->setText(u"line2\n"_s); };
    const std::vector<Case> cases{
        {"a paste, then a short text set", u"short\n"_s, paste, setShort},
        {"a paste beyond seams, then a short text set", letters(200) + u"\n"_s, paste, setShort},
        {"a paste, then all of it taken out", u"short\n"_s, paste,
         [](PiecesEditor& e) {
             e.selectAll();
             QTest::keyClick(&e, Qt::Key_Delete);
         }},
        {"a long text set, then a short one", u"short\n"_s,
         [](PiecesEditor& e) { e.exact->setText(letters(300) + u"\nmore\n"_s); }, setShort},
        {"keys typed after a line end, then the text set", u"short\n"_s,
         [](PiecesEditor& e) {
             e.moveCursor(QTextCursor::End);
             QTest::keyClick(&e, Qt::Key_Return);
             typeText(&e, u"abcdef"_s);
         },
         setShort},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PiecesEditor editor;
        editor.exact->setText(c.text);
        QApplication::clipboard()->setText(pasted);
        Reader reader{&editor};
        // Both in one turn of the event loop: the first change's notices are held until it comes round.
        c.first(editor);
        c.then(editor);
        ASSERT_EVENTUALLY(!reader.of(&editor).empty(), kWaitMs);
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        for (const listening::Heard& each : reader.of(&editor)) {
            SCOPED_TRACE(::testing::PrintToString(each));
            ASSERT_GE(each.count, 0);
            EXPECT_LE(std::max({each.start, each.end, each.caret}), each.count);
            if (each.type == QAccessible::TextInserted || each.type == QAccessible::TextUpdated) {
                EXPECT_LE(each.start + each.text.size(), each.count);
            }
        }
        EXPECT_EQ(reader.lastCaret(&editor), editor.reader()->cursorPosition());
    }
}

} // namespace pieces_notices_test
