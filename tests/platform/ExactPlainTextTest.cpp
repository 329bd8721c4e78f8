// The text a plain-text editor gives back to be sent: the characters as shown and each line the user left
// alone with its own end, through typing, colouring, moves, Undo and Redo.
#include "platform/text/ExactPlainText.h"
#include "platform/text/ExactTextEdit.h"
#include "support/RandomTextEdits.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <functional>
#include <gtest/gtest.h>
#include <malloc.h>
#include <random>

namespace exact_plain_text {

using namespace Qt::Literals::StringLiterals;

std::string spelt(const QString& text) {
    return speltText(text).toStdString();
}

// Bytes the heap has handed out and not had back (none counted where a sanitizer keeps the heap).
size_t heapInUse() {
    // Large blocks are mapped separately and counted in `hblkhd`, not in `uordblks`. A copy of a
    // long line can fall in either, so both are added.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Sets a colour on the line's layout, as a screen's colouring does: the document reports it with the
// next edit as if the line had changed.
void colourLine(QPlainTextEdit& editor, int line) {
    // Formats set on the layout are not part of the document's content: the characters stay as
    // they are and there is no undo step.
    QTextCharFormat blue;
    blue.setForeground(Qt::blue);
    const QTextBlock block = editor.document()->findBlockByNumber(line);
    block.layout()->setFormats({{0, int(block.text().size()), blue}});
}

// Goes through the editor's caret and key events, so the editor handles the input before the
// document changes. `line` is a block number, which equals the user's line only while no line
// above is cut into pieces.
void typeAtEndOf(QPlainTextEdit& editor, int line, const QString& typed) {
    QTextCursor cursor(editor.document()->findBlockByNumber(line));
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor.setTextCursor(cursor);
    QTest::keyClicks(&editor, typed);
}

// Text put in by the screen's own code: no input reaches the editor first.
void insertAtEndOf(QPlainTextEdit& editor, int line, const QString& text) {
    QTextCursor cursor(editor.document()->findBlockByNumber(line));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(text);
}

// `position` counts each line end as one character, CR LF included. In "a\r\nbc\n", position 3 is
// therefore between b and c.
void keyAt(QPlainTextEdit& editor, int position, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTextCursor cursor(editor.document());
    cursor.setPosition(position);
    editor.setTextCursor(cursor);
    QTest::keyClick(&editor, key, modifiers);
}

// The anchor is at `from` and the caret at `to`, so a key that inserts text replaces the range.
void selectAndKey(QPlainTextEdit& editor, int from, int to, Qt::Key key,
                  Qt::KeyboardModifiers modifiers = {}) {
    QTextCursor cursor(editor.document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
    QTest::keyClick(&editor, key, modifiers);
}

// The start of that line in the editor.
int lineStart(QPlainTextEdit& editor, int line) {
    return editor.document()->findBlockByNumber(line).position();
}

TEST(ExactPlainTextTest, givesBackWhatTheUserSeesWithEachUntouchedLinesOwnEnd) {
    struct Case {
        const char* what;
        QString received;
        // Runs on the editor once `received` has been set. Positions used inside are those of the
        // document at that moment, so a later step must reckon with what earlier ones moved.
        std::function<void(QPlainTextEdit&)> edit;
        QString expected;
    };
    const Case cases[] = {
        {"unedited, mixed ends and a lone CR last", u"a\r\nb\nc\rd\r"_s, [](QPlainTextEdit&) {},
         u"a\r\nb\nc\rd\r"_s},
        {"no-break space, line separator and byte order mark kept as they stand",
         u"\ufeffa\u00a0b\u2028c\r\nd\n"_s, [](QPlainTextEdit& e) { typeAtEndOf(e, 1, u"x"_s); },
         u"\ufeffa\u00a0b\u2028c\r\ndx\n"_s},
        {"a coloured line above an edit is no edit", u"class A\r\n{\n}\r\nend\r\n"_s,
         [](QPlainTextEdit& e) {
             colourLine(e, 0);
             insertAtEndOf(e, 3, u"x"_s);
         },
         u"class A\r\n{\n}\r\nendx\r\n"_s},
        {"a coloured line below an edit is no edit", u"a\n{\r\n}\r\nclass\r\n"_s,
         [](QPlainTextEdit& e) {
             colourLine(e, 3);
             insertAtEndOf(e, 0, u"x"_s);
         },
         u"ax\n{\r\n}\r\nclass\r\n"_s},
        {"a line dragged down keeps its end and touches nothing between",
         u"a00\r\nb1\nc222\rd3\r\ne4444\nf5\r\ng66\nh7\r\n"_s,
         [](QPlainTextEdit& e) { dropSelectionAt(&e, lineStart(e, 1), lineStart(e, 2), lineStart(e, 5)); },
         u"a00\r\nc222\rd3\r\ne4444\nb1\nf5\r\ng66\nh7\r\n"_s},
        {"two lines dragged up keep their ends", u"a\rb\nc\r\nd\ne\r"_s,
         [](QPlainTextEdit& e) { dropSelectionAt(&e, lineStart(e, 3), lineStart(e, 5), lineStart(e, 1)); },
         u"a\rd\ne\rb\nc\r\n"_s},
        {"part of a line dragged into another keeps the end it took along", u"ab\r\ncd\nef\r"_s,
         [](QPlainTextEdit& e) { dropSelectionAt(&e, 1, 4, 7); }, u"ad\neb\r\ncf\r"_s},
        {"a coloured line, then a key typed below it", u"class A\r\n{\n}\r\nend\r\n"_s,
         [](QPlainTextEdit& e) {
             // The same as the inserted text above, but the key passes through the editor's input
             // handling first, which is another way into the same bookkeeping.
             colourLine(e, 0);
             typeAtEndOf(e, 3, u"x"_s);
         },
         u"class A\r\n{\n}\r\nendx\r\n"_s},
        {"a line coloured, then dragged", u"class\r\nb\nc\rd\r\n"_s,
         [](QPlainTextEdit& e) {
             colourLine(e, 0);
             dropSelectionAt(&e, lineStart(e, 1), lineStart(e, 2), lineStart(e, 4));
         },
         u"class\r\nc\rd\r\nb\n"_s},
        {"Return inside a line: the new line above takes the most used end", u"a\r\nbc\nd\r\n"_s,
         [](QPlainTextEdit& e) { keyAt(e, 3, Qt::Key_Return); }, u"a\r\nb\r\nc\nd\r\n"_s},
        {"Shift+Return starts a line, as Return does, rather than put a line separator inside it",
         u"a\r\nbc\n"_s, [](QPlainTextEdit& e) { keyAt(e, 3, Qt::Key_Return, Qt::ShiftModifier); },
         u"a\r\nb\r\nc\n"_s},
        {"Return at the end of a lone CR line last", u"a\nb\r"_s,
         [](QPlainTextEdit& e) { keyAt(e, 3, Qt::Key_Return); }, u"a\nb\r\r\n"_s},
        {"typing on the empty line after a lone CR last", u"a\nb\r"_s,
         [](QPlainTextEdit& e) { typeAtEndOf(e, 2, u"x"_s); }, u"a\nb\rx"_s},
        {"Return over a whole line and its end: the typed end is new, the removed one gone", u"x\ry\rz\nw"_s,
         [](QPlainTextEdit& e) { selectAndKey(e, 4, 6, Qt::Key_Return); }, u"x\ry\r\rw"_s},
        {"Return over a line end alone: both lines read as they did and keep their ends", u"a\r\na\nb\n"_s,
         [](QPlainTextEdit& e) { selectAndKey(e, 1, 2, Qt::Key_Return); }, u"a\r\na\nb\n"_s},
        {"pasted over a line's text, reading as the line below: the line keeps its end", u"a\rb\r\nb\n"_s,
         [](QPlainTextEdit& e) {
             // After the paste the first two lines both read "b". Matching lines by their text
             // alone could not tell them apart and might give the first one the CR LF of the
             // second; it has to keep its CR.
             QApplication::clipboard()->setText(u"b"_s);
             selectAndKey(e, 0, 1, Qt::Key_V, Qt::ControlModifier);
         },
         u"b\rb\r\nb\n"_s},
        {"the text's last line end deleted stays gone: Return there later makes a new one",
         u"a\r\nb\r\nc\n"_s,
         [](QPlainTextEdit& e) {
             // Position 5 is the last line end, the only lone line feed. Once it is deleted the
             // text has two CR LF left, so the Return that follows makes a CR LF and does not
             // bring the old end back.
             keyAt(e, 5, Qt::Key_Delete);
             keyAt(e, 5, Qt::Key_Return);
         },
         u"a\r\nb\r\nc\r\n"_s},
        {"two lines joined keep the lower one's end", u"a\nb\r\nc\n"_s,
         [](QPlainTextEdit& e) { keyAt(e, 2, Qt::Key_Backspace); }, u"ab\r\nc\n"_s},
        {"typed, undone", u"a\r\nb\nc\r"_s,
         [](QPlainTextEdit& e) {
             // Position 3 is the end of "b". Return there adds a line with a new end, and Undo
             // must leave "b" with its own line feed, not with the CR LF given to the new line.
             keyAt(e, 3, Qt::Key_Return);
             QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier);
         },
         u"a\r\nb\nc\r"_s},
        {"a drag undone and redone", u"a\rb\nc\r\nd\n"_s,
         [](QPlainTextEdit& e) {
             dropSelectionAt(&e, lineStart(e, 0), lineStart(e, 1), lineStart(e, 3));
             // Undo and Redo move the text without a drop, so the CR of "a" has to follow it back
             // to the top and down again.
             QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier);
             QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
         },
         u"b\nc\r\na\rd\n"_s},
        {"copied and pasted within the text: no-break space and line separator come along as they stand",
         u"J.\u00a0Doe\u2028x\r\nend\r\n"_s,
         [](QPlainTextEdit& e) {
             // The selection stops just before the line end, so only the line's text is copied.
             // Qt's plain text turns a no-break space into a space and a line separator into a
             // line feed; the expected text holds only if neither happens on the way through the
             // clipboard.
             selectAndKey(e, 0, lineStart(e, 1) - 1, Qt::Key_C, Qt::ControlModifier);
             keyAt(e, lineStart(e, 1) + 3, Qt::Key_V, Qt::ControlModifier);
         },
         u"J.\u00a0Doe\u2028x\r\nendJ.\u00a0Doe\u2028x\r\n"_s},
        {"text the program puts in before the selection: the line end selected keeps its own",
         u"a\rb\r\nc\r\n"_s,
         [](QPlainTextEdit& e) {
             QTextCursor selection(e.document());
             // Selects "a" and its CR, positions 0 to 2.
             selection.setPosition(2, QTextCursor::KeepAnchor);
             e.setTextCursor(selection);
             // A separate cursor at the document's start puts the text in, so the selection is not
             // replaced as it would be by typing. The selected line end moves one place on and
             // must still be the CR.
             QTextCursor(e.document()).insertText(u"x"_s);
         },
         u"xa\rb\r\nc\r\n"_s},
        {"cut and dragged: the same", u"a\u00a0b\u2028c\nd\r\n"_s,
         [](QPlainTextEdit& e) {
             selectAndKey(e, 0, 2, Qt::Key_X, Qt::ControlModifier);
             keyAt(e, lineStart(e, 1) + 1, Qt::Key_V, Qt::ControlModifier);
             dropSelectionAt(&e, 0, 3, lineStart(e, 1));
         },
         u"\nb\u2028cda\u00a0\r\n"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExactTextEdit editor;
        auto* exact = new ExactPlainText(&editor);
        // The ends are known only from the text given here; the editor's document holds a line end
        // without saying which kind it was.
        exact->setText(c.received);
        ASSERT_EQ(ExactPlainText::of(&editor), exact);
        c.edit(editor);
        EXPECT_EQ(spelt(exact->text()), spelt(c.expected));
    }
}

TEST(ExactPlainTextTest, anEditorWithoutOneHasNone) {
    QPlainTextEdit editor;
    EXPECT_EQ(ExactPlainText::of(&editor), nullptr);
    // A null editor is a permitted argument and answers like an editor that has none.
    EXPECT_EQ(ExactPlainText::of(nullptr), nullptr);
}

// A new line in a text that came with no line end takes the editor's default end; one that came with
// ends takes the most used.
TEST(ExactPlainTextTest, newLinesInATextWithoutEndsTakeTheDefaultEnd) {
    struct Case {
        const char* what;
        // Null selects the constructor without an end, whose default is a line feed.
        const char16_t* defaultEnd;
        QString received;
        QString expected;
    };
    const Case cases[] = {
        {"no end anywhere, line feed by default", nullptr, u"abc"_s, u"ab\nc"_s},
        {"no end anywhere, CR LF for the PC's files", u"\r\n", u"abc"_s, u"ab\r\nc"_s},
        {"an empty text, CR LF", u"\r\n", QString(), u"\r\n"_s},
        {"ends came with the text: the most used wins over the default", u"\r\n", u"a\nb\nc\r\nabc"_s,
         u"a\nb\nc\r\nab\nc"_s},
        {"a lone CR most used, line feed by default", nullptr, u"a\rb\rabc"_s, u"a\rb\rab\rc"_s},
    };
    // `characterCount()` includes the document's closing separator: "abc" gives 4, and 4 - 2 puts
    // the caret before c. An empty text gives 1, so the position is held at 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExactTextEdit editor;
        auto* exact = c.defaultEnd ? new ExactPlainText(&editor, QString::fromUtf16(c.defaultEnd))
                                   : new ExactPlainText(&editor);
        exact->setText(c.received);
        // Return before the last character.
        keyAt(editor, std::max(0, editor.document()->characterCount() - 2), Qt::Key_Return);
        EXPECT_EQ(spelt(exact->text()), spelt(c.expected));
    }
}

TEST(ExactPlainTextTest, textAlreadyInTheEditorGoesWithTheDefaultEnd) {
    QPlainTextEdit editor;
    // The text is in place before either object is made and setText is not called on them, so
    // neither has seen any ends. Each gives the same document the default it was made with.
    editor.setPlainText(u"a\nb"_s);
    const ExactPlainText lineFeeds(&editor);
    EXPECT_EQ(spelt(lineFeeds.text()), spelt(u"a\nb"_s));
    const ExactPlainText pcEnds(&editor, u"\r\n"_s);
    EXPECT_EQ(spelt(pcEnds.text()), spelt(u"a\r\nb"_s));
}

// 2,000 lines with every kind of end, the first coloured: one character typed on the last line changes
// no other line's end.
TEST(ExactPlainTextTest, aColouringReportedWithAnEditOverManyLinesLeavesThemTheirEnds) {
    // A fixed seed gives the same mixture of ends on every run, so a failure can be repeated.
    std::mt19937 random(7);
    const QStringList ends{u"\r\n"_s, u"\n"_s, u"\r"_s};
    QString received = u"class A"_s + ends[0];
    for (int line = 1; line < 2000; ++line)
        received += u"line %1"_s.arg(line) + ends[random() % 3];
    QPlainTextEdit editor;
    auto* exact = new ExactPlainText(&editor);
    exact->setText(received);
    colourLine(editor, 0);
    insertAtEndOf(editor, 1999, u"x"_s);
    QString expected = received;
    expected.insert(expected.lastIndexOf(u"line 1999"_s) + 9, u'x');
    EXPECT_EQ(exact->text(), expected);
}

// Keys typed on a long line cost one layout of the line each and keep what was typed, not the line: the
// document's layout reports every time it lays a line out, and the heap shows what the typing kept.
TEST(ExactPlainTextTest, keysTypedOnALongLineLayItOutOnceAndKeepWhatWasTyped) {
    constexpr int kKeys = 50;
    QString line;
    for (int i = 0; line.size() < 100'000; ++i)
        line += u"var v%1=f(%1);"_s.arg(i);
    const QString received = u"// minified\r\n"_s + line + u"\r\nend\r\n"_s;
    // Wrapping changes how a line is laid out, so the limits are checked both ways.
    for (const auto wrap : {QPlainTextEdit::NoWrap, QPlainTextEdit::WidgetWidth}) {
        SCOPED_TRACE(wrap == QPlainTextEdit::NoWrap ? "unwrapped" : "wrapped");
        ExactTextEdit editor;
        editor.setLineWrapMode(wrap);
        auto* exact = new ExactPlainText(&editor, u"\r\n"_s);
        exact->setText(received);
        editor.resize(800, 600);
        editor.show();
        QTextCursor cursor(editor.document());
        // The place in the middle of the line, counting its first line's end as one.
        cursor.setPosition(exact->documentPosition(int(12 + line.size() / 2)));
        editor.setTextCursor(cursor);
        // Lets the first showing and the move of the caret finish, so that their layouts and
        // memory are not counted against the keys.
        QCoreApplication::processEvents();
        int layouts = 0;
        QAbstractTextDocumentLayout* layout = editor.document()->documentLayout();
        // Both signals are counted, since a layout may report one changed block or an area.
        QObject::connect(layout, &QAbstractTextDocumentLayout::updateBlock, [&] { ++layouts; });
        QObject::connect(layout, &QAbstractTextDocumentLayout::update, [&] { ++layouts; });
        const size_t heapBefore = heapInUse();
        for (int key = 0; key < kKeys; ++key)
            QTest::keyClick(&editor, Qt::Key_X);
        // Signed, because the heap may also have shrunk, and an unsigned difference would then
        // wrap to a huge number.
        const qint64 kept = qint64(heapInUse()) - qint64(heapBefore);
        EXPECT_LE(layouts, kKeys);
        // The line is 200 kB: a copy of it for each key would be 10 MB.
        EXPECT_LT(kept, 2 * 1024 * 1024);
        QString expected = received;
        // 13 here against 12 for the caret: after the 11 characters of "// minified", CR LF is two
        // characters in the text but one place in the editor.
        expected.insert(13 + line.size() / 2, QString(kKeys, u'x'));
        EXPECT_EQ(exact->text(), expected);
    }
}

TEST(ExactPlainTextTest, randomEditsOnABareEditorSendTheModelsText) {
    ExactTextEdit editor;
    auto* exact = new ExactPlainText(&editor);
    editor.show();
    // The run works through these callbacks: it sets a text, edits the editor, and compares the
    // text sent with its own model. Its result is a description of the first failure, or empty if
    // all agreed.
    RandomTextEditsRun run;
    run.editor = &editor;
    run.setText = [&](const QString& text) { exact->setText(text); };
    run.sentText = [&] { return exact->text(); };
    run.colour = [&] {
        // Colouring every other line makes later edits arrive with wider reported changes than the
        // edit itself.
        for (int line = 0; line < editor.document()->blockCount(); line += 2)
            colourLine(editor, line);
    };
    run.seed = 2026;
    run.texts = 20;
    const QString failure = runRandomTextEdits(run);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
}

// The same with lines longer than a piece, put in and pasted: every edit across a seam is the user's edit
// of the one line, and the text sent has nothing where the seams are.
TEST(ExactPlainTextTest, randomEditsOnLinesInPiecesSendTheModelsText) {
    for (const auto wrap : {QPlainTextEdit::WidgetWidth, QPlainTextEdit::NoWrap}) {
        ExactTextEdit editor;
        editor.setLineWrapMode(wrap);
        auto* exact = new ExactPlainText(&editor);
        editor.show();
        RandomTextEditsRun run;
        run.editor = &editor;
        run.setText = [&](const QString& text) { exact->setText(text); };
        run.sentText = [&] { return exact->text(); };
        run.colour = [&] {
            // Counts blocks, not the user's lines, so on a line in pieces every other piece is
            // coloured and the colouring falls between seams.
            for (int line = 0; line < editor.document()->blockCount(); line += 2)
                colourLine(editor, line);
        };
        run.pieceLength = 64;
        // Each wrap mode gets its own fixed seed, so the two runs try different edits and either
        // can be repeated.
        run.seed = wrap == QPlainTextEdit::NoWrap ? 77 : 2027;
        run.texts = 20;
        const QString failure = runRandomTextEdits(run);
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    }
}

} // namespace exact_plain_text
