// An edit on the view's first row at a seam of a wrapped line in pieces, after an edit at another seam
// (above it or below, undone and redone or not), leaves the view drawn as a plain editor holding the lines
// whole draws it: the pieces the edits lay out anew stand where the rows stood.
#include "platform/text/ExactPlainText.h"
#include "support/DesktopFonts.h"
#include "support/PiecesBeside.h"
#include "support/WrappedRows.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace top_row_edits_after_an_edit_elsewhere_in_pieces {

using namespace Qt::Literals::StringLiterals;
using namespace wrapped_rows;
using pieces::expectDrawnAlike;
using pieces::PiecesBeside;

constexpr int kWait = 5000;

// A query studio's text: short lines about four long lines of words, a tab now and then.
QString studioText() {
    static const QStringList words{u"select"_s, u"from"_s,  u"where"_s, u"join"_s,  u"left"_s,   u"inner"_s,
                                   u"on"_s,     u"group"_s, u"by"_s,    u"order"_s, u"having"_s, u"count"_s,
                                   u"sum"_s,    u"the"_s,   u"quick"_s, u"brown"_s, u"fox"_s,    u"jumps"_s};
    std::mt19937 random(59);
    const auto prose = [&](int length) {
        QString line;
        while (line.size() < length) {
            if (!line.isEmpty())
                line += random() % 20 == 0 ? u'\t' : u' ';
            line += words.at(random() % words.size());
        }
        return line.left(length);
    };
    QStringList lines;
    for (int i = 0; i < 12; ++i)
        lines.append(u"-- short line %1 select col%1 from t%1"_s.arg(i));
    lines.append(prose(1500));
    for (int i = 0; i < 6; ++i)
        lines.append(u"where x%1 = %1"_s.arg(i));
    lines.append(prose(2100));
    lines.append(u"and y is null"_s);
    lines.append(prose(4200));
    for (int i = 0; i < 10; ++i)
        lines.append(u"order by %1"_s.arg(i));
    return lines.join(u'\n') + u'\n';
}

struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = {};
};

struct EditCase {
    std::string name;
    pieces::BesideOptions options;
    // The seam (from 0) the earlier keys are pressed at, its row at the view's top, and those keys.
    int earlierSeam;
    std::vector<Press> earlier;
    // The seam the later keys are pressed at, its row at the view's top.
    int laterSeam;
    std::vector<Press> later;
};

// The user's places of the seams in the editor in pieces.
std::vector<int> seamsOf(const PiecesBeside& beside) {
    std::vector<int> seams;
    const ExactPlainText* exact = beside.pieced.exact;
    for (QTextBlock block = beside.pieced.document()->begin(); block.isValid(); block = block.next())
        if (exact->continuesLine(block.blockNumber()))
            seams.push_back(exact->realPosition(block.position() + block.length() - 1));
    return seams;
}

// The row (as the scroll bar counts) the plain editor shows the place on.
int rowOf(const QPlainTextEdit& whole, int place) {
    QTextCursor at(whole.document());
    at.setPosition(place);
    const QTextLayout* rows = at.block().layout();
    return at.block().firstLineNumber() + rows->lineForTextPosition(at.positionInBlock()).lineNumber();
}

// The caret at seam `index`, the view scrolled down to the seam's row.
void placeAtSeam(PiecesBeside& beside, int index) {
    const std::vector<int> seams = seamsOf(beside);
    ASSERT_LT(index, int(seams.size()));
    const int seam = seams[index];
    beside.place(seam, seam, rowOf(*beside.whole, seam) - 3);
    beside.place(seam, seam, rowOf(*beside.whole, seam));
    ASSERT_TRUE(beside.alike()) << beside.apart();
}

void pressBoth(PiecesBeside& beside, const std::vector<Press>& keys) {
    for (const Press& press : keys) {
        beside.press(press.key, press.modifiers);
        ASSERT_TRUE(beside.alike()) << beside.apart();
    }
}

TEST(TopRowEditsAfterAnEditElsewhereInPiecesTest, leaveTheViewDrawnAsOnTheLinesHeldWhole) {
    QGuiApplication::clipboard()->setText(u"-- short line 0 sele"_s);
    const Press paste{Qt::Key_V, Qt::ControlModifier};
    const Press undo{Qt::Key_Z, Qt::ControlModifier};
    const Press redo{Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier};
    const std::vector<Press> typed{{Qt::Key_A}, {Qt::Key_Space}, {Qt::Key_F}, {Qt::Key_E}, {Qt::Key_W}};
    const std::vector<std::pair<const char*, pieces::BesideOptions>> fonts{
        {"studio font", {.piece = 1024, .size = {994, 540}, .font = desktop_fonts::fontOfTheAppsEditors()}},
        {"fixed font", {.piece = 1024, .size = {994, 540}, .font = desktop_fonts::fixedFontOfTheDesktop()}},
    };
    std::vector<EditCase> cases;
    for (const auto& [font, options] : fonts) {
        const auto named = [&font](const std::string& what) { return std::string(font) + ", " + what; };
        const std::vector<EditCase> each{
            {named("a paste undone and redone above, then a paste"),
             options,
             0,
             {paste, undo, redo},
             1,
             {paste}},
            {named("a paste above, then a paste"), options, 0, {paste}, 1, {paste}},
            {named("a paste undone above, then a paste"), options, 0, {paste, undo}, 1, {paste}},
            {named("keys typed above, then a paste"), options, 0, typed, 1, {paste}},
            {named("a paste undone and redone above, then keys typed"),
             options,
             0,
             {paste, undo, redo},
             1,
             typed},
            {named("a paste undone and redone below, then a paste"),
             options,
             1,
             {paste, undo, redo},
             0,
             {paste}},
            {named("keys typed below, then a paste"), options, 1, typed, 0, {paste}},
            {named("a paste, then a paste"), options, 0, {}, 1, {paste}},
        };
        cases.insert(cases.end(), each.begin(), each.end());
    }
    for (const EditCase& each : cases) {
        SCOPED_TRACE(each.name);
        PiecesBeside beside(studioText(), each.options);
        ASSERT_TRUE(QTest::qWaitFor([&] { return beside.rowsAndScrollRangeAlike(); }, kWait));
        if (!each.earlier.empty()) {
            ASSERT_NO_FATAL_FAILURE(placeAtSeam(beside, each.earlierSeam));
            ASSERT_NO_FATAL_FAILURE(pressBoth(beside, each.earlier));
        }
        ASSERT_NO_FATAL_FAILURE(placeAtSeam(beside, each.laterSeam));
        expectDrawnAlike(beside);
        ASSERT_NO_FATAL_FAILURE(pressBoth(beside, each.later));
        expectDrawnAlike(beside);
    }
}

} // namespace top_row_edits_after_an_edit_elsewhere_in_pieces
