// Keys that edit at a seam of a wrapped line in pieces on the view's first or last row scroll the view as
// a plain editor holding the lines whole scrolls it, so that the caret stays in view.
#include "platform/text/ExactPlainText.h"
#include "support/DesktopFonts.h"
#include "support/PiecesBeside.h"
#include "support/WrappedRows.h"

#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>
#include <vector>

namespace keys_at_the_views_edge_in_pieces {

using namespace Qt::Literals::StringLiterals;
using pieces::PiecesBeside;

constexpr int kWait = 5000;

// 40 short lines, one long line of words with tabs now and then, 60 short lines.
QString shortLinesAroundALongOne(int longLength) {
    QStringList words;
    for (int i = 0; i < 1200; ++i)
        words.append(u"word%1"_s.arg(i % 97) + (i % 23 == 7 ? u"\t"_s : QString()));
    QString text;
    for (int i = 0; i < 40; ++i)
        text += u"short line %1\n"_s.arg(i);
    text += words.join(u' ').left(longLength) + u'\n';
    for (int i = 40; i < 100; ++i)
        text += u"short line %1\n"_s.arg(i);
    return text;
}

struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = {};
};

struct EdgeCase {
    const char* name;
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
};

// The user's place of seam `index` in `beside`'s editor in pieces.
int seamAt(const PiecesBeside& beside, int index) {
    const ExactPlainText* exact = beside.pieced.exact;
    for (QTextBlock block = beside.pieced.document()->begin(); block.isValid(); block = block.next())
        if (exact->continuesLine(block.blockNumber()) && index-- == 0)
            return exact->realPosition(block.position() + block.length() - 1);
    return -1;
}

// The scroll value that shows the caret's row of the plain editor as its view's last row, or its first.
int viewShowingCaretAtEdge(PiecesBeside& beside, bool atBottom) {
    QPlainTextEdit& whole = *beside.whole;
    QScrollBar* bar = whole.verticalScrollBar();
    const int height = whole.viewport()->height();
    const auto shown = [&](int value) {
        bar->setValue(value);
        const QRect caret = whole.cursorRect();
        return caret.top() >= 0 && caret.bottom() < height;
    };
    // The first value that shows it, going down or going up.
    for (int value = atBottom ? 0 : bar->maximum(); value >= 0 && value <= bar->maximum();
         value += atBottom ? 1 : -1) {
        if (shown(value))
            return value;
    }
    return -1;
}

// Each case's keys pressed on both editors, which must stay alike after each.
void pressAtTheEdge(const std::vector<EdgeCase>& cases) {
    for (const EdgeCase& each : cases) {
        SCOPED_TRACE(each.name);
        QGuiApplication::clipboard()->setText(each.pasted.isEmpty() ? u"a few words pasted "_s : each.pasted);
        PiecesBeside beside(shortLinesAroundALongOne(6027), each.options);
        ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAndScrollRangeAlike(); }, kWait))
            << "scrolls as far as " << beside.pieced.verticalScrollBar()->maximum()
            << ", on the lines held whole " << beside.whole->verticalScrollBar()->maximum();
        beside.press(Qt::Key_Home, Qt::ControlModifier);
        const int seam = seamAt(beside, each.seam);
        ASSERT_GE(seam, 0);
        beside.place(seam + each.anchor, seam + each.caret);
        const int view = viewShowingCaretAtEdge(beside, each.atBottom);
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
    }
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

} // namespace keys_at_the_views_edge_in_pieces
