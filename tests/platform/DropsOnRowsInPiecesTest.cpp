// A selection dragged over a long line in pieces and let go lands where it lands on the line held whole, and
// the drop's place marker drawn while it moves stands there: at a row's top and bottom pixels, mid-row, on a
// row two pieces share, with the view scrolled or not.
#include "platform/text/ExactPlainText.h"
#include "support/DesktopFonts.h"
#include "support/DragsOver.h"
#include "support/PiecesBeside.h"
#include "support/WrappedRows.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace drops_on_rows_in_pieces {

using namespace Qt::Literals::StringLiterals;
using namespace wrapped_rows;
using pieces::BesideOptions;
using pieces::PiecesBeside;

constexpr int kWait = 5000;
constexpr int kLineStart = 1140;
constexpr int kFrom = 2100;
constexpr int kTo = 3525;

// Prose with tabs, emoji and combining marks, 12,000 characters; some marks are drawn from a taller font
// than the rest, and the rows that hold them are taller.
QString longLine() {
    const QString words = wordsOfManyLengths(12000);
    QString line;
    for (int i = 0; line.size() < 12000; ++i) {
        if (i % 41 == 40)
            line += u'\t';
        else if (i % 157 == 100)
            line += u"\U0001F600"_s;
        else if (i % 89 == 60)
            line += u"e\u0301"_s;
        else if (i % 311 == 200)
            line += u"o\u20dd"_s;
        else if (i % 263 == 130)
            line += u"a\u1dc0"_s;
        else
            line += words.at(i % words.size());
    }
    line.truncate(12000);
    if (line.back().isHighSurrogate())
        line.back() = u'x';
    return line;
}

// Thirty short lines, the long one from 1,140, and a few more.
QString text() {
    QString head;
    for (int i = 0; i < 30; ++i)
        head += u"short line %1 of the statement's head, "_s.arg(i, 2, 10, QChar(u'0')).left(37) + u'\n';
    return head + longLine() + u"\nafter one\nafter two\n"_s;
}

// The selection made and the view scrolled to `scroll`; or, where it is negative, brought where the caret
// put at the text's start and then at the selection's end brings it.
void selectAndScroll(PiecesBeside& beside, int scroll) {
    if (scroll >= 0) {
        beside.place(kFrom, kTo, scroll);
        return;
    }
    beside.place(0, 0);
    beside.place(kTo, kTo);
    beside.place(kFrom, kTo);
}

std::unique_ptr<PiecesBeside> besideAtScroll(int scroll) {
    auto beside =
        std::make_unique<PiecesBeside>(text(), BesideOptions{.piece = ExactPlainText::DefaultPieceLength,
                                                             .size = QSize(994, 540),
                                                             .font = desktop_fonts::fontOfTheAppsEditors()});
    if (!QTest::qWaitFor([&] { return beside->rowsAndScrollRangeAlike(); }, kWait))
        return nullptr;
    selectAndScroll(*beside, scroll);
    return beside;
}

const Qt::DropActions kActions = Qt::MoveAction | Qt::CopyAction;

// The drag let go at `point` (it has just moved there): the user's place the text went in at, in the text
// as it was before.
int dropAt(QPlainTextEdit& editor, const QMimeData* data, QPoint point) {
    drags_over::letGoAt(editor, data, point, kActions, Qt::MoveAction);
    const int length = kTo - kFrom;
    const int caret = placeOf(editor).caret;
    // The editor in pieces moves its own selection; the other, told of no drag under way, puts a copy in.
    if (ExactPlainText::of(&editor) && caret - length >= kFrom)
        return caret;
    return caret - length;
}

// The marker drawn as the drag moves over `point`, and where it went in once let go there (or -1 where it
// leaves instead).
std::pair<QRect, int> landAt(QPlainTextEdit& editor, const QMimeData* data, QPoint point, bool letGo) {
    const QRect marker = drags_over::markerAt(editor, data, point, kActions);
    if (letGo)
        return {marker, dropAt(editor, data, point)};
    QDragLeaveEvent leaving;
    QCoreApplication::sendEvent(editor.viewport(), &leaving);
    return {marker, -1};
}

struct Spot {
    std::string what;
    QPoint point;
};

// The points to let go at: on each row of the long line in view, its top and bottom pixels and its middle,
// and on a row a seam shares, either side of the seam.
std::vector<Spot> spotsIn(const PiecesBeside& beside) {
    std::vector<Spot> spots;
    const QPlainTextEdit& whole = *beside.whole;
    const int height = whole.viewport()->height();
    const int lineEnd = kLineStart + 12000;
    const std::vector<ShownRow> rows = shownRows(whole);
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        if (rows[i].start < kLineStart || rows[i].start >= lineEnd)
            continue;
        const int top = int(std::ceil(rows[i].top));
        const int bottom = int(std::ceil(rows[i + 1].top)) - 1;
        if (top < 0 || bottom >= height)
            continue;
        const std::string row = "the row from " + std::to_string(rows[i].start);
        spots.push_back({row + ", its top pixel", {300, top}});
        spots.push_back({row + ", its bottom pixel", {300, bottom}});
        spots.push_back({row + ", mid-row", {300, (top + bottom) / 2}});
    }
    for (int seam = kLineStart + ExactPlainText::DefaultPieceLength; seam < lineEnd;
         seam += ExactPlainText::DefaultPieceLength) {
        for (int side : {-4, 4}) {
            QTextCursor at(whole.document());
            at.setPosition(seam + side);
            const QRect caret = whole.cursorRect(at);
            if (caret.top() < 0 || caret.bottom() >= height)
                continue;
            const std::string where = "the row near the seam at " + std::to_string(seam) +
                                      (side < 0 ? ", before it" : ", after it");
            spots.push_back({where + ", its top pixel", {caret.left(), caret.top()}});
            spots.push_back({where + ", mid-row", {caret.left(), caret.center().y()}});
        }
    }
    return spots;
}

TEST(DropsOnRowsInPiecesTest, aDropAndItsMarkerLandAsOnTheLineHeldWhole) {
    const QString all = text();
    ASSERT_EQ(all.indexOf(u'\n', kLineStart), kLineStart + 12000);
    // The view at the top, scrolled to show the long line's head mid-view, and brought where a caret put at
    // the text's start and then at the selection's end brings it.
    for (int scroll : {0, 14, -1}) {
        std::unique_ptr<PiecesBeside> beside = besideAtScroll(scroll);
        ASSERT_TRUE(beside);
        const std::vector<Spot> spots = spotsIn(*beside);
        ASSERT_FALSE(spots.empty());
        for (const Spot& spot : spots) {
            SCOPED_TRACE((scroll < 0
                              ? "scrolled by the caret to " + std::to_string(beside->scrolled(*beside->whole))
                              : "scrolled to " + std::to_string(scroll)) +
                         ", " + spot.what + " (" + std::to_string(spot.point.x()) + "," +
                         std::to_string(spot.point.y()) + ")");
            selectAndScroll(*beside, scroll);
            ASSERT_TRUE(beside->alike()) << beside->apart();
            const std::unique_ptr<QMimeData> moved = beside->pieced.dragged();
            QMimeData copied;
            copied.setText(all.mid(kFrom, kTo - kFrom));
            const int wanted = beside->whole->cursorForPosition(spot.point).position();
            // Over the selection the editor's own drag moves nothing: the drag leaves.
            const bool over = wanted >= kFrom && wanted <= kTo;
            const auto [piecedMarker, piecedAt] = landAt(beside->pieced, moved.get(), spot.point, !over);
            const auto [wholeMarker, wholeAt] = landAt(*beside->whole, &copied, spot.point, !over);
            EXPECT_EQ(piecedMarker, wholeMarker) << "the drop's place marker";
            if (over)
                continue;
            EXPECT_EQ(piecedAt, wanted) << "where the text went in";
            EXPECT_EQ(wholeAt, wanted);
            QTest::keyClick(&beside->pieced, Qt::Key_Z, Qt::ControlModifier);
            QTest::keyClick(beside->whole.get(), Qt::Key_Z, Qt::ControlModifier);
            ASSERT_EQ(beside->pieced.exact->text(), all);
            ASSERT_EQ(beside->whole->toPlainText(), all);
        }
    }
}

} // namespace drops_on_rows_in_pieces
