#include "platform/text/ExactPlainText.h"

#include "platform/text/WrappedPiecesLayout.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <memory>
#include <vector>

// Where lines wrap and the text has lines in pieces, Up and Down go by the rows of the lines held whole.
// A piece's own rows cannot stand in for them: the toolkit measures a row's tabs from where it takes the
// row to start, going back over the characters since the tab before, which on the line held whole may lie
// in an earlier piece; and it keeps the caret's x to a fraction of a pixel, which a cursor only gives out
// as whole pixels.

namespace {

// The most pieces looked back along a line for a row to lay the rows out from.
constexpr int kUpDownPiecesBack = 64;

// A stretch of a user's line, from the start of a row of it through whole pieces, laid out as the line
// held whole lays it out.
struct WholeStretch {
    std::vector<QTextBlock> pieces;
    std::vector<int> starts; // where each piece starts in the text
    QString text;
    std::unique_ptr<QTextLayout> rows;

    // The document position of place `at` of the text: at a seam, the start of the piece after it.
    int documentPosition(int at) const {
        const auto after = std::upper_bound(starts.begin(), starts.end(), at);
        const size_t piece = after == starts.begin() ? 0 : size_t(after - starts.begin()) - 1;
        return pieces[piece].position() + std::min(at - starts[piece], pieces[piece].length() - 1);
    }
    int offsetOf(int position) const {
        for (size_t piece = pieces.size(); piece-- > 0;)
            if (position >= pieces[piece].position())
                return starts[piece] + position - pieces[piece].position();
        return 0;
    }
};

} // namespace

bool ExactPlainText::goToWrappedRow(const QKeyEvent* key) {
    const std::optional<LineKey> move = lineKey(key);
    if (!move)
        return false;
    const bool down = move->down;
    // The keys move no caret where the keyboard does not select (they scroll).
    if (lines_.seamCount() == 0 || !wrapsRows() ||
        !(editor_->textInteractionFlags() & Qt::TextSelectableByKeyboard))
        return false;
    const QTextDocument* document = editor_->document();
    const WrappedPiecesLayout* shown = WrappedPiecesLayout::of(editor_);
    const qreal width = rowRoom();
    if (width <= 0)
        return false;
    // The stretch of the line that holds `block` from a row at least `back` pieces before it, as far as
    // `ahead` pieces after it, each ending where the line does.
    const auto layOut = [&](const QTextBlock& block, int back, int ahead) {
        WholeStretch stretch;
        QTextBlock first = block;
        for (int steps = 0; continuesLine(first.blockNumber() - 1) &&
                            (steps < back || (shown && shown->continuesRow(first)));
             ++steps)
            first = first.previous();
        QTextBlock last = block;
        for (int steps = 0; steps < ahead && continuesLine(last.blockNumber()); ++steps)
            last = last.next();
        for (QTextBlock piece = first;; piece = piece.next()) {
            stretch.pieces.push_back(piece);
            stretch.starts.push_back(int(stretch.text.size()));
            stretch.text += piece.text();
            if (piece == last)
                break;
        }
        stretch.rows = std::make_unique<QTextLayout>(stretch.text, document->defaultFont());
        QTextLayout& rows = *stretch.rows;
        rows.setTextOption(document->defaultTextOption());
        rows.beginLayout();
        for (;;) {
            QTextLine line = rows.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            line.setPosition(QPointF(document->documentMargin(), 0));
        }
        rows.endLayout();
        return stretch;
    };
    const auto startsLine = [&](const WholeStretch& stretch) {
        return !continuesLine(stretch.pieces.front().blockNumber() - 1);
    };
    const auto endsLine = [&](const WholeStretch& stretch) {
        return !continuesLine(stretch.pieces.back().blockNumber());
    };
    // A tab is measured back to the tab before it: the stretch starts before one that comes before the
    // rows from `row` to the one after the next, or at the line's start, where those rows hold a tab.
    const auto reachesBack = [&](const WholeStretch& stretch, int row) {
        const QTextLine from = stretch.rows->lineAt(row);
        const QTextLine to = stretch.rows->lineAt(std::min(row + 2, stretch.rows->lineCount() - 1));
        const QStringView rows =
            QStringView(stretch.text)
                .mid(from.textStart(), to.textStart() + to.textLength() - from.textStart());
        return !rows.contains(u'\t') || startsLine(stretch) ||
               QStringView(stretch.text).left(from.textStart()).contains(u'\t');
    };
    // Row `row` and the one after it are whole: the stretch goes on past them or ends with the line.
    const auto reachesOn = [&](const WholeStretch& stretch, int row) {
        return endsLine(stretch) || row + 2 < stretch.rows->lineCount();
    };
    // The stretch about `position` that holds its row whole, and the one before or after it; going up, the
    // row before too where the line has one: the end of the piece before a seam reads as the start of the
    // row after it.
    const auto around = [&](int position, int* row) {
        const QTextBlock block = document->findBlock(position);
        for (int back = 1, ahead = 2;; back *= 2, ahead *= 2) {
            WholeStretch stretch = layOut(block, back, ahead);
            const QTextLine line = stretch.rows->lineForTextPosition(stretch.offsetOf(position));
            *row = line.isValid() ? line.lineNumber() : stretch.rows->lineCount() - 1;
            const bool rowBefore = down || *row > 0 || startsLine(stretch);
            const bool backDone =
                (rowBefore && reachesBack(stretch, std::max(*row - 1, 0))) || back > kUpDownPiecesBack;
            const bool onDone = reachesOn(stretch, *row) || ahead > kUpDownPiecesBack;
            if (backDone && onDone)
                return stretch;
        }
    };
    QTextCursor cursor = editor_->textCursor();
    int row = 0;
    WholeStretch here = around(cursor.position(), &row);
    if (here.rows->lineCount() == 0)
        return false;
    const qreal x = cursor.isCopyOf(keptCaret_)
                        ? keptX_
                        : here.rows->lineAt(row).cursorToX(here.offsetOf(cursor.position()));
    const auto mode = move->selecting ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    int to = -1;
    if (down && row + 1 < here.rows->lineCount()) {
        to = here.documentPosition(here.rows->lineAt(row + 1).xToCursor(x));
    } else if (!down && row > 0) {
        to = here.documentPosition(here.rows->lineAt(row - 1).xToCursor(x));
    } else {
        // The first row of the next line or the last of the one before.
        const QTextBlock beyond = down ? here.pieces.back().next() : here.pieces.front().previous();
        if (!beyond.isValid()) {
            stayAtTextEdge(cursor, *move);
            return true;
        }
        int beyondRow = 0;
        const WholeStretch next =
            around(down ? beyond.position() : beyond.position() + beyond.length() - 1, &beyondRow);
        if (next.rows->lineCount() == 0)
            return false;
        to = next.documentPosition(next.rows->lineAt(beyondRow).xToCursor(x));
    }
    cursor.setPosition(to, mode);
    editor_->setTextCursor(cursor);
    keepX(cursor, x);
    return true;
}
