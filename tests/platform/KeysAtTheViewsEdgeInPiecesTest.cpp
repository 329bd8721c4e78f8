// Keys that edit at a seam of a wrapped line in pieces on the view's first or last row scroll the view as
// a plain editor holding the lines whole scrolls it, so that the caret stays in view.
#include "platform/text/ExactPlainText.h"
#include "support/ContextMenus.h"
#include "support/DesktopFonts.h"
#include "support/PiecesBeside.h"
#include "support/RandomTextEdits.h"
#include "support/WrappedRows.h"

#include <QAccessible>
#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTest>
#include <QTextBlock>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace keys_at_the_views_edge_in_pieces {

using namespace Qt::Literals::StringLiterals;
using pieces::PiecesBeside;

constexpr int kWait = 5000;

struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = {};
};

// An edit made on an editor other than by keys, at the user's place `at`.
using Road = std::function<void(QPlainTextEdit& editor, int at)>;

struct EdgeCase {
    std::string name;
    pieces::BesideOptions options;
    // Which seam of the long line (from 0), and the caret's place from it in the user's count (the anchor's
    // too, where it selects).
    int seam;
    int caret;
    int anchor;
    // The caret's row shown at the view's bottom, or at its top.
    bool atBottom;
    std::vector<Press> keys;
    // What a paste puts in, where not a few words.
    QString pasted = {};
    // Made after the keys, at the caret's place from the seam.
    Road road = {};
};

// Each case's keys pressed on both editors, which must stay alike after each.
void pressAtTheEdge(const std::vector<EdgeCase>& cases) {
    for (const EdgeCase& each : cases) {
        SCOPED_TRACE(each.name);
        QGuiApplication::clipboard()->setText(each.pasted.isEmpty() ? u"a few words pasted "_s : each.pasted);
        PiecesBeside beside(pieces::longLineOfWordsAmongShortOnes(6027), each.options);
        ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAndScrollRangeAlike(); }, kWait))
            << "scrolls as far as " << beside.pieced.verticalScrollBar()->maximum()
            << ", on the lines held whole " << beside.whole->verticalScrollBar()->maximum();
        beside.press(Qt::Key_Home, Qt::ControlModifier);
        const int seam = beside.seamAt(each.seam);
        ASSERT_GE(seam, 0);
        beside.place(seam + each.anchor, seam + each.caret);
        const int view = beside.viewShowingCaretAtEdge(each.atBottom);
        ASSERT_GE(view, 0);
        beside.place(seam + each.anchor, seam + each.caret, view);
        ASSERT_TRUE(beside.alike()) << beside.apart();
        int key = 0;
        for (const Press& press : each.keys) {
            beside.press(press.key, press.modifiers);
            EXPECT_TRUE(beside.alike())
                << "seam at " << seam << ", view " << view << ", key " << key << ": " << beside.apart();
            ++key;
        }
        if (each.road) {
            each.road(beside.pieced, seam + each.caret);
            each.road(*beside.whole, seam + each.caret);
            QCoreApplication::processEvents();
            EXPECT_TRUE(beside.alike()) << "seam at " << seam << ", view " << view << ": " << beside.apart();
        }
    }
}

// The document's place of the user's place `real` in `editor`.
int documentPlace(const QPlainTextEdit& editor, int real) {
    const ExactPlainText* exact = ExactPlainText::of(&editor);
    return exact ? exact->documentPosition(real) : real;
}

// Text dragged here from another program and let go at the place.
Road droppedFromElsewhere(const QString& text) {
    return [text](QPlainTextEdit& editor, int at) {
        QMimeData data;
        data.setText(text);
        ASSERT_TRUE(dropDataAt(&editor, &data, documentPlace(editor, at), Qt::CopyAction));
    };
}

// The `length` characters `from` characters after the place, on a row in view, dragged to the place: by
// the editor's own drag in pieces, and as the toolkit's own drop moves them on the lines held whole, in one
// edit after which the caret is brought into view.
Road draggedFromAlong(int from, int length) {
    return [from, length](QPlainTextEdit& editor, int at) {
        if (ExactPlainText::of(&editor)) {
            ASSERT_TRUE(dropSelectionAt(&editor, documentPlace(editor, at + from),
                                        documentPlace(editor, at + from + length),
                                        documentPlace(editor, at)));
            return;
        }
        QTextCursor selection(editor.document());
        selection.setPosition(at + from);
        selection.setPosition(at + from + length, QTextCursor::KeepAnchor);
        editor.setTextCursor(selection);
        const QString text = selection.selectedText();
        QTextCursor insertion(editor.document());
        insertion.setPosition(at);
        {
            const QSignalBlocker unheard(&editor);
            editor.setTextCursor(insertion);
        }
        insertion.beginEditBlock();
        selection.removeSelectedText();
        QTextCursor caret = editor.textCursor();
        caret.insertText(text);
        insertion.endEditBlock();
        editor.setTextCursor(caret);
        editor.ensureCursorVisible();
    };
}

// Text an input method commits at the caret.
Road committed(const QString& text) {
    return [text](QPlainTextEdit& editor, int) {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(&editor, &commit);
    };
}

// The item `item` of the editor's context menu chosen (context_menus::choose).
Road chosenFromTheMenu(const char* item) {
    return [item](QPlainTextEdit& editor, int) {
        QMenu* menu = context_menus::popUpAtCaret(editor);
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(context_menus::choose(menu, QString::fromLatin1(item)));
    };
}

// Text put in at the place, or in place of `replaced` characters from it, through the accessibility
// interface, as a screen reader or a dictation tool edits.
Road saidByOffset(const QString& text, int replaced = -1) {
    return [text, replaced](QPlainTextEdit& editor, int at) {
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&editor);
        ASSERT_NE(element, nullptr);
        QAccessibleEditableTextInterface* editable = element->editableTextInterface();
        ASSERT_NE(editable, nullptr);
        if (replaced < 0)
            editable->insertText(at, text);
        else
            editable->replaceText(at, at + replaced, text);
    };
}

TEST(KeysAtTheViewsEdgeInPiecesTest, editsAtASeamOnTheViewsEdgeScrollAsOnTheLinesHeldWhole) {
    const pieces::BesideOptions studio{
        .piece = 1024, .size = {1286, 722}, .font = desktop_fonts::fontOfTheAppsEditors()};
    const pieces::BesideOptions fixed{
        .piece = 64, .size = {420, 230}, .font = desktop_fonts::fixedFontOfTheDesktop()};
    const Press enter{Qt::Key_Return};
    const Press keypadEnter{Qt::Key_Enter, Qt::KeypadModifier};
    const Press backspace{Qt::Key_Backspace};
    const std::vector<Press> typed(12, Press{Qt::Key_X});
    const std::vector<Press> held(12, backspace);
    const Press del{Qt::Key_Delete};
    const Press wordDel{Qt::Key_Delete, Qt::ControlModifier};
    const Press x{Qt::Key_X};
    const Press paste{Qt::Key_V, Qt::ControlModifier};
    const std::vector<EdgeCase> cases{
        {"studio font, Return on the bottom row before the seam", studio, 2, -40, -40, true, {enter}},
        {"studio font, Return on the bottom row just before the seam", studio, 2, -1, -1, true, {enter}},
        {"studio font, Return at the seam on the bottom row", studio, 2, 0, 0, true, {enter}},
        {"studio font, Return on the bottom row after the seam", studio, 2, 20, 20, true, {enter}},
        {"studio font, Return twice before the seam", studio, 1, -60, -60, true, {enter, enter}},
        {"studio font, keys typed at the bottom row's end", studio, 2, -1, -1, true, typed},
        {"studio font, Backspace at the top row's seam", studio, 2, 0, 0, false, {backspace}},
        {"studio font, Backspace twice after the top row's seam",
         studio,
         2,
         1,
         1,
         false,
         {backspace, backspace}},
        {"studio font, Backspace held over the top row's seam", studio, 2, 2, 2, false, held},
        {"studio font, Enter over a selection across the seam", studio, 2, 20, -20, true, {keypadEnter}},
        {"studio font, Enter over a selection back across the seam", studio, 2, -20, 20, true, {keypadEnter}},
        {"studio font, Delete at the seam on the bottom row", studio, 2, 0, 0, true, {del}},
        {"studio font, Delete on the bottom row just before the seam", studio, 2, -1, -1, true, {del}},
        {"studio font, Delete twice on the bottom row before the seam", studio, 2, -2, -2, true, {del, del}},
        {"studio font, Ctrl+Delete at the seam on the bottom row", studio, 2, 0, 0, true, {wordDel}},
        {"studio font, Ctrl+Delete on the bottom row just before the seam",
         studio,
         2,
         -1,
         -1,
         true,
         {wordDel}},
        {"studio font, Delete at the top row's seam", studio, 2, 0, 0, false, {del}},
        {"studio font, Delete on the top row just before the seam", studio, 2, -1, -1, false, {del}},
        {"studio font, Ctrl+Delete at the top row's seam", studio, 2, 0, 0, false, {wordDel}},
        {"studio font, Ctrl+Delete on the top row just before the seam", studio, 2, -1, -1, false, {wordDel}},
        {"studio font, a key typed at the top row's seam", studio, 2, 0, 0, false, {x}},
        {"studio font, a key typed on the top row just before the seam", studio, 2, -1, -1, false, {x}},
        {"studio font, a key typed on the bottom row before the seam", studio, 2, -2, -2, true, {x}},
        {"studio font, Backspace on the bottom row just after the seam", studio, 2, 1, 1, true, {backspace}},
        {"studio font, Backspace at the seam on the bottom row", studio, 2, 0, 0, true, {backspace}},
        {"studio font, Backspace on the top row just after the seam", studio, 2, 1, 1, false, {backspace}},
        {"studio font, a paste at the seam on the bottom row", studio, 2, 0, 0, true, {paste}},
        {"studio font, a paste on the bottom row just before the seam", studio, 2, -1, -1, true, {paste}},
        {"fixed font, Return on the bottom row before the seam", fixed, 5, -10, -10, true, {enter}},
        {"fixed font, Return on the bottom row just before the seam", fixed, 5, -1, -1, true, {enter}},
        {"fixed font, keys typed at the bottom row's end", fixed, 5, -1, -1, true, typed},
        {"fixed font, Backspace at the top row's seam", fixed, 5, 0, 0, false, {backspace}},
        {"fixed font, Backspace held over the top row's seam", fixed, 5, 2, 2, false, held},
        {"fixed font, Delete at the seam on the bottom row", fixed, 5, 0, 0, true, {del}},
        {"fixed font, Delete on the bottom row just before the seam", fixed, 5, -1, -1, true, {del}},
        {"fixed font, Ctrl+Delete on the bottom row just before the seam", fixed, 5, -1, -1, true, {wordDel}},
        {"fixed font, Delete at the top row's seam", fixed, 5, 0, 0, false, {del}},
        {"fixed font, Delete on the top row just before the seam", fixed, 5, -1, -1, false, {del}},
        {"fixed font, Ctrl+Delete at the top row's seam", fixed, 5, 0, 0, false, {wordDel}},
        {"fixed font, a key typed at the top row's seam", fixed, 5, 0, 0, false, {x}},
        {"fixed font, Backspace on the bottom row just after the seam", fixed, 5, 1, 1, true, {backspace}},
        {"fixed font, a paste at the seam on the bottom row", fixed, 5, 0, 0, true, {paste}},
        {"fixed font, a paste on the bottom row just before the seam", fixed, 5, -1, -1, true, {paste}},
        {"fixed font, a paste at the top row's seam", fixed, 5, 0, 0, false, {paste}},
        {"fixed font, Enter over a selection across the seam", fixed, 5, 10, -10, true, {keypadEnter}},
        {"fixed font, Enter over a selection back across the seam", fixed, 5, -10, 10, true, {keypadEnter}},
    };
    pressAtTheEdge(cases);
}

// A paste on the view's first row at a seam, or just after it: the short word it starts with goes on along
// the row before, the caret's piece then starting a row higher, and the view keeps the row it showed.
TEST(KeysAtTheViewsEdgeInPiecesTest, aPasteOnTheTopRowAtASeamScrollsAsOnTheLinesHeldWhole) {
    const pieces::BesideOptions studio{
        .piece = 1024, .size = {1286, 722}, .font = desktop_fonts::fontOfTheAppsEditors()};
    const Press paste{Qt::Key_V, Qt::ControlModifier};
    const QString lines = u"a few\nwords pasted\non lines "_s;
    pressAtTheEdge({
        {"studio font, a paste at the top row's seam", studio, 2, 0, 0, false, {paste}},
        {"studio font, a paste on the top row just after the seam", studio, 2, 1, 1, false, {paste}},
        {"studio font, lines pasted at the top row's seam", studio, 2, 0, 0, false, {paste}, lines},
        {"studio font, a paste twice at the top row's seam", studio, 2, 0, 0, false, {paste, paste}},
    });
}

// Edits on the view's first row at a seam, or about it, by every road the editor takes them (keys, drops,
// an input method, a reader's edit by offset, the context menu's items), where the text put in goes on
// along the row before (the caret's piece then starting a row higher) or the text taken out makes the piece
// start a row lower again: the view keeps its row of the line as on the lines held whole, in the studio's
// font and in the fixed one; the menu's Cut and Delete leave the caret out of view above it as there.
TEST(KeysAtTheViewsEdgeInPiecesTest, editsOnTheTopRowAtASeamScrollAsOnTheLinesHeldWhole) {
    const Press paste{Qt::Key_V, Qt::ControlModifier};
    const Press undo{Qt::Key_Z, Qt::ControlModifier};
    const Press redo{Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier};
    const Press enter{Qt::Key_Return};
    const Press backspace{Qt::Key_Backspace};
    const Press del{Qt::Key_Delete};
    const Press wordBack{Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier};
    const Press space{Qt::Key_Space};
    const std::vector<Press> word{{Qt::Key_A}, space, {Qt::Key_F}, {Qt::Key_E}, {Qt::Key_W}, space};
    const std::vector<std::pair<const char*, pieces::BesideOptions>> fonts{
        {"studio font", {.piece = 1024, .size = {1286, 722}, .font = desktop_fonts::fontOfTheAppsEditors()}},
        {"fixed font", {.piece = 1024, .size = {1286, 722}, .font = desktop_fonts::fixedFontOfTheDesktop()}},
    };
    std::vector<EdgeCase> cases;
    for (const auto& [font, options] : fonts) {
        const auto named = [&font](const char* what) { return std::string(font) + ", " + what; };
        const std::vector<EdgeCase> roads{
            {named("a drop from elsewhere at the top row's seam"),
             options,
             2,
             0,
             0,
             false,
             {},
             {},
             droppedFromElsewhere(u"a few words dropped "_s)},
            {named("a drop from elsewhere on the top row just after the seam"),
             options,
             2,
             1,
             1,
             false,
             {},
             {},
             droppedFromElsewhere(u"a few words dropped "_s)},
            {named("a word dragged along the line to the top row's seam"),
             options,
             2,
             0,
             0,
             false,
             {},
             {},
             draggedFromAlong(300, 6)},
            {named("words an input method commits at the top row's seam"),
             options,
             2,
             0,
             0,
             false,
             {},
             {},
             committed(u"a few words composed "_s)},
            {named("a word typed at the top row's seam"), options, 2, 0, 0, false, word},
            {named("a word typed on the top row just after the seam"), options, 2, 1, 1, false, word},
            {named("text put in by offset at the top row's seam"),
             options,
             2,
             0,
             0,
             false,
             {},
             {},
             saidByOffset(u"a few words said "_s)},
            {named("text put in by offset in place of the top row's first word"),
             options,
             2,
             0,
             0,
             false,
             {},
             {},
             saidByOffset(u"a few words said "_s, 4)},
            {named("a paste at the top row's seam undone and redone"),
             options,
             2,
             0,
             0,
             false,
             {paste, undo, redo}},
            {named("a paste at the top row's seam taken out again"),
             options,
             2,
             0,
             0,
             false,
             {paste, wordBack, wordBack, wordBack, wordBack, del}},
            {named("a paste at the top row's seam backspaced over"),
             options,
             2,
             0,
             0,
             false,
             {paste, backspace, backspace}},
            {named("a selection across the top row's seam deleted"), options, 2, 3, -8, false, {del}},
            {named("a paste from the context menu at the top row's seam"),
             options,
             2,
             0,
             0,
             false,
             {},
             {},
             chosenFromTheMenu("edit-paste")},
            {named("a paste at the top row's seam undone from the context menu"),
             options,
             2,
             0,
             0,
             false,
             {paste},
             {},
             chosenFromTheMenu("edit-undo")},
            {named("a paste at the top row's seam undone and redone from the context menu"),
             options,
             2,
             0,
             0,
             false,
             {paste, undo},
             {},
             chosenFromTheMenu("edit-redo")},
            {named("a selection across the top row's seam cut from the context menu"),
             options,
             2,
             3,
             -8,
             false,
             {},
             {},
             chosenFromTheMenu("edit-cut")},
            {named("a selection across the top row's seam deleted from the context menu"),
             options,
             2,
             3,
             -8,
             false,
             {},
             {},
             chosenFromTheMenu("edit-delete")},
            {named("Return at the top row's seam"), options, 2, 0, 0, false, {enter}},
            {named("Return on the top row after the seam"), options, 2, 6, 6, false, {enter}},
            {named("Return after a paste at the top row's seam"), options, 2, 0, 0, false, {paste, enter}},
        };
        cases.insert(cases.end(), roads.begin(), roads.end());
    }
    pressAtTheEdge(cases);
}

} // namespace keys_at_the_views_edge_in_pieces
