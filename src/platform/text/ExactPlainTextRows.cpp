#include "platform/text/ExactPlainText.h"

#include "platform/text/WrappedPiecesLayout.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

// A wrapped line in pieces shows its rows as the line held whole would, and Home, End, Up and Down go
// along those rows.

namespace {

// The most seams a text has for all its rows to be cut at once.
constexpr qsizetype kRowsCutWhole = 64;

QPlainTextDocumentLayout* plainLayout(const QTextDocument* document) {
    return qobject_cast<QPlainTextDocumentLayout*>(document->documentLayout());
}

} // namespace

bool ExactPlainText::wrapsRows() const {
    // Rows not shown need no cutting: they are cut once shown.
    if (!editor_ || !editor_->isVisible() || editor_->lineWrapMode() == QPlainTextEdit::NoWrap ||
        editor_->wordWrapMode() == QTextOption::NoWrap)
        return false;
    return plainLayout(editor_->document()) && editor_->viewport()->width() > 0;
}

namespace {

// `rows` rows of `layout` laid out as the editor lays a block out, at `width` after a margin of `margin`.
void layOutRows(QTextLayout& layout, const QTextOption& option, qreal width, qreal margin, int rows) {
    layout.setTextOption(option);
    layout.beginLayout();
    for (int row = 0; row < rows; ++row) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width first, as the editor lays its rows out: a tab is measured from the row's start, not
        // from the margin its row is put at after.
        line.setLineWidth(width);
        line.setPosition(QPointF(margin, 0));
    }
    layout.endLayout();
}

} // namespace

qreal ExactPlainText::rowRoom() const {
    const QTextDocument* document = editor_->document();
    qreal width = editor_->viewport()->width() - 2 * document->documentMargin();
    if (document->defaultTextOption().flags() & QTextOption::AddSpaceForLineAndParagraphSeparators)
        width -= QFontMetrics(document->defaultFont()).horizontalAdvance(QChar(0x21B5));
    return width;
}

int ExactPlainText::rowEnd(const QTextBlock& piece, int x) const {
    // Where the pieces are laid out along the rows of their line, the layout knows where a row ends, and
    // the piece's last row starts where it shows it.
    if (const WrappedPiecesLayout* shown = WrappedPiecesLayout::of(editor_)) {
        if (x < 0)
            return shown->rowEnd(piece, pieceLength_);
        shown->blockBoundingRect(piece);
        const QTextLayout* rows = piece.layout();
        if (!rows || rows->lineCount() == 0 || (rows->lineCount() == 1 && shown->continuesRow(piece)))
            return -1;
        const QTextLine last = rows->lineAt(rows->lineCount() - 1);
        const int along = alongRow(piece, last.textStart(), x, last.textLength(), -1);
        return along < 0 ? -1 : last.textStart() + along;
    }
    // Laid out here as the editor lays a block out; a block's own layout is read only when it is laid out
    // already, never made here.
    const QTextDocument* document = editor_->document();
    const QTextOption option = document->defaultTextOption();
    const QFont font = document->defaultFont();
    const qreal margin = document->documentMargin();
    const qreal width = rowRoom();
    if (width <= 0)
        return -1;
    // Text an input method is composing there stays where it is.
    const QTextLayout* shown = piece.layout();
    if (!shown || !shown->preeditAreaText().isEmpty())
        return -1;
    // The piece's rows: those the editor laid out at this width, else laid out here.
    std::optional<QTextLayout> made;
    if (shown->lineCount() == 0 || shown->lineAt(0).width() != width) {
        made.emplace(piece.text(), font);
        layOutRows(*made, option, width, margin, std::numeric_limits<int>::max());
        shown = &*made;
    }
    if (shown->lineCount() == 0)
        return -1;
    const int start = shown->lineAt(shown->lineCount() - 1).textStart();
    int widest = 0;
    for (int row = 0; row < shown->lineCount(); ++row)
        widest = std::max(widest, shown->lineAt(row).textLength());
    // Rows longer than a piece are not cut at: a piece would grow past two, which the next key cuts again.
    const int along = alongRow(piece, start, x, widest, pieceLength_);
    return along < 0 ? -1 : start + along;
}

int ExactPlainText::alongRow(const QTextBlock& block, int start, int x, int widest, int longest) const {
    return onRow(block, start, widest, longest,
                 [x](const QTextLine& line) { return x < 0 ? line.textLength() : line.xToCursor(x); });
}

int ExactPlainText::onRow(const QTextBlock& block, int start, int widest, int longest,
                          const std::function<int(const QTextLine&)>& read) const {
    const QTextDocument* document = editor_->document();
    const qreal width = rowRoom();
    if (width <= 0)
        return -1;
    // The row's text and what follows it on the line, enough for more than a row: more while the row takes
    // all of it (a short piece, long rows).
    const QString rest = block.text().mid(start);
    for (qsizetype reach = rest.size() + 2 * qsizetype(widest) + 16;; reach *= 2) {
        QString text = rest;
        bool cut = false;
        for (QTextBlock next = block; continuesLine(next.blockNumber());) {
            next = next.next();
            if (!next.isValid())
                break;
            text += next.text();
            if (text.size() >= reach) {
                cut = text.size() > reach || continuesLine(next.blockNumber());
                text.truncate(reach);
                break;
            }
        }
        // The row and one after it, so that it is read as a row the line goes on from.
        QTextLayout row(text, document->defaultFont());
        layOutRows(row, document->defaultTextOption(), width, document->documentMargin(), 2);
        const QTextLine line = row.lineAt(0);
        if (longest >= 0 && line.textLength() > longest)
            return -1;
        if (!cut || line.textLength() < text.size())
            return read(line);
    }
}

void ExactPlainText::queueRows(int from, int to, bool all) {
    if (!editor_ || lines_.seamCount() == 0 || !wrapsRows())
        return;
    QTextDocument* document = editor_->document();
    const int end = document->characterCount() - 1;
    from = std::clamp(from, 0, end);
    to = std::clamp(to, from, end);
    rowsAll_ = rowsAll_ || all;
    if (rowsFrom_.isNull() || rowsFrom_.document() != document) {
        rowsFrom_ = QTextCursor(document);
        rowsTo_ = QTextCursor(document);
        rowsFrom_.setPosition(from);
        rowsTo_.setPosition(to);
    } else {
        rowsFrom_.setPosition(std::min(from, rowsFrom_.position()));
        rowsTo_.setPosition(std::max(to, rowsTo_.position()));
    }
    if (rowsQueued_)
        return;
    rowsQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            rowsQueued_ = false;
            const bool all = std::exchange(rowsAll_, false);
            const QTextCursor from = std::exchange(rowsFrom_, QTextCursor());
            const QTextCursor to = std::exchange(rowsTo_, QTextCursor());
            if (!editor_ || !wrapsRows())
                return;
            if (all || editor_->viewport()->width() != rowWidth_ || from.isNull())
                alignRows(0, editor_->document()->blockCount() - 1);
            else
                alignRows(from.block().blockNumber() - 1, to.block().blockNumber() + 1);
        },
        Qt::QueuedConnection);
}

namespace {

// The view scrolled to `row`. The toolkit holds its view by the piece at its top, which an edit or a seam
// may have moved while the scroll bar still reads the row: stepped away and back, the view goes there.
// True when it was stepped.
bool scrollToRow(QScrollBar* bar, int row) {
    const bool again = bar->value() == row && bar->maximum() > 0;
    if (again)
        bar->setValue(row < bar->maximum() ? row + 1 : row - 1);
    bar->setValue(row);
    return again;
}

} // namespace

void ExactPlainText::alignRows(int first, int last) {
    if (!editor_ || lines_.seamCount() == 0 || !wrapsRows())
        return;
    QTextDocument* document = editor_->document();
    const int width = editor_->viewport()->width();
    if (lines_.size() != document->blockCount())
        return;
    // Moving a seam now would take the steps to redo away: the rows are cut again at the next edit. (The
    // count of steps to redo reads none while one change alone is left to redo.)
    if (document->isRedoAvailable()) {
        rowWidth_ = -1;
        return;
    }
    const bool quiet = document->availableUndoSteps() == 0;
    // Keys typed after a cut here go on in the same undo step, at the caret as the cut left it.
    const bool afterKeys =
        document->revision() == typedRevision_ && editor_->textCursor().position() == typedAt_;
    const bool modified = document->isModified();
    bool unrecorded = false;
    const auto edit = [&](const std::function<void(QTextCursor&)>& change,
                          const std::function<void(int)>& take) {
        if (!quiet)
            return editInLastStep(change, take);
        if (!std::exchange(unrecorded, true))
            document->setUndoRedoEnabled(false);
        return editInLastStep(change, take, false);
    };
    // Text with many pieces is cut where it is shown, and further as it comes into view.
    int limit = document->blockCount() - 1;
    if (lines_.seamCount() > kRowsCutWhole) {
        const QRect view = editor_->viewport()->rect();
        const int top = editor_->cursorForPosition(view.topLeft()).blockNumber();
        const int bottom = editor_->cursorForPosition(view.bottomRight()).blockNumber();
        first = std::max(first, top - 1);
        limit = bottom + 1;
        last = std::min(last, limit);
    }
    // The row at the top of the view, kept there: a seam taken out for a moment renumbers the pieces the
    // view is held by. Where the top row is not its block's first, the view's first pixel shows the row
    // before's text bottom: the row the scroll bar reads is kept. So too where the piece at the top stands
    // raised in it (standTopRows).
    const int shownAt = realPosition(editor_->cursorForPosition(QPoint(0, 0)).position());
    const int topValue = editor_->verticalScrollBar()->value();
    const QTextBlock topBlock = document->findBlockByLineNumber(topValue);
    const WrappedPiecesLayout* shownLayout = WrappedPiecesLayout::of(editor_);
    const int shownFrom =
        topBlock.firstLineNumber() < topValue || (shownLayout && shownLayout->raised(topBlock) > 0)
            ? topRowStart()
            : shownAt;
    bool moved = false;
    bool goingOn = false;
    for (int block = std::max(first, 0);
         block < document->blockCount() && block <= limit && (block <= last || goingOn);) {
        if (!continuesLine(block)) {
            goingOn = false;
            ++block;
            continue;
        }
        const QTextBlock piece = document->findBlockByNumber(block);
        const int length = piece.length() - 1;
        const int end = length > 0 ? rowEnd(piece) : -1;
        if (end < 0 || end == length) {
            goingOn = false;
            ++block;
            continue;
        }
        // The seam goes to where the row ends; a next piece the row takes all of is joined to this one.
        const QTextBlock next = piece.next();
        const bool join = end >= length + next.length() - 1;
        const int position = piece.position();
        // Two edits, each of a seam alone, which a reader is not told of: the text stays as it was.
        edit(
            [&](QTextCursor& cursor) {
                cursor.setPosition(position + length);
                cursor.deleteChar();
            },
            [&](int step) { lines_.replaceRange(block, length, block + 1, 0, {QString()}, step); });
        if (!join) {
            edit(
                [&](QTextCursor& cursor) {
                    cursor.setPosition(position + end);
                    cursor.insertBlock();
                },
                [&](int step) {
                    lines_.replaceRange(block, end, block, end, {QString(), QString()}, step, {0});
                });
        }
        moved = true;
        goingOn = true;
        if (!join)
            ++block;
    }
    if (unrecorded)
        document->setUndoRedoEnabled(true);
    keepRedoCaret();
    if (!modified && document->isModified())
        document->setModified(false);
    rowWidth_ = width;
    if (moved) {
        if (lines_.size() != document->blockCount())
            catchUp();
        followCaret();
        if (realPosition(editor_->cursorForPosition(QPoint(0, 0)).position()) != shownAt) {
            // Read as the rows stand: laid out first (rowOf), a piece's rows may be counted anew before the
            // view moves.
            QTextCursor at(document);
            at.setPosition(documentPosition(shownFrom));
            const QTextBlock shown = at.block();
            const QTextLayout* rows = shown.layout();
            const int row = rows && rows->lineCount() > 0
                                ? rows->lineForTextPosition(at.positionInBlock()).lineNumber()
                                : 0;
            const int wanted = shown.firstLineNumber() + std::max(row, 0);
            // Stepped away and back, the view is still taken to have gone the way it last went.
            const bool down = scrolledDown_;
            if (scrollToRow(editor_->verticalScrollBar(), wanted))
                noteScroll(down);
        }
        // The pieces the seams moved were laid out anew, none raised: the rows stand again as the view has
        // them.
        standTopRows();
        if (afterKeys) {
            typedRevision_ = document->revision();
            typedAt_ = editor_->textCursor().position();
            typedCut_ = true;
        }
    }
}

int ExactPlainText::placeAtViewTop() const {
    // Half a row down, below whatever part of the row before shows above it. On a row pieces share, the
    // row's start, not the later piece's.
    const QPoint point(0, QFontMetrics(editor_->document()->defaultFont()).lineSpacing() / 2);
    return realPosition(WrappedPiecesLayout::cursorAt(editor_, point).position());
}

int ExactPlainText::rowOf(int real) const {
    QTextCursor at(editor_->document());
    at.setPosition(documentPosition(real));
    const QTextBlock block = at.block();
    // Laid out first: a piece's rows are counted as its line lays them out.
    editor_->document()->documentLayout()->blockBoundingRect(block);
    const QTextLayout* rows = block.layout();
    const int row =
        rows && rows->lineCount() > 0 ? rows->lineForTextPosition(at.positionInBlock()).lineNumber() : 0;
    return block.firstLineNumber() + std::max(row, 0);
}

ExactPlainText::HeldRow ExactPlainText::heldRow() const {
    if (!editor_ || lines_.seamCount() == 0 || !wrapsRows())
        return {};
    const int row = rowOf(placeAtViewTop());
    const QTextBlock first = piecesOfLine(editor_->document()->findBlockByLineNumber(row)).first;
    HeldRow held{QTextCursor(first), row - first.firstLineNumber(), scrolledDown_};
    // At the line's start whatever is put in there.
    held.line.setKeepPositionOnInsert(true);
    return held;
}

void ExactPlainText::keepHeldRow(const HeldRow& held, bool showCaret) {
    if (!editor_ || held.row < 0 || held.line.isNull() || held.line.document() != editor_->document() ||
        !held.line.atBlockStart() || lines_.seamCount() == 0 || !wrapsRows())
        return;
    const QTextDocument* document = editor_->document();
    const QTextBlock first = held.line.block();
    // Only a line in pieces has a piece's top to hold the view by.
    const auto [start, last] = piecesOfLine(first);
    if (start != first || last == first)
        return;
    // The line's rows counted as laid out now; a line left with fewer is left to the toolkit.
    document->documentLayout()->blockBoundingRect(last);
    const int end = last.next().isValid() ? last.next().firstLineNumber() : document->lineCount();
    const int wanted = first.firstLineNumber() + held.row;
    QScrollBar* bar = editor_->verticalScrollBar();
    // The row may show at the top while the scroll bar reads the next, a piece's first row sent on along it:
    // the bar is told the row, as on the line held whole.
    if (wanted >= end || (rowOf(placeAtViewTop()) == wanted && bar->value() == wanted))
        return;
    // The scroll bar may read the row already: told again, the view goes there. Held, not scrolled: it
    // comes from the side it last came from, so that the rows stand as they stood before the edit.
    const int below = wanted < bar->maximum() ? wanted + 1 : wanted - 1;
    const int above = wanted > 0 ? wanted - 1 : below;
    const int from = held.down ? above : below;
    if (bar->value() == wanted || (bar->value() < wanted) != held.down)
        bar->setValue(from);
    bar->setValue(wanted);
    if (showCaret)
        showCaretRow();
}

int ExactPlainText::topRowStart() const {
    const int value = editor_->verticalScrollBar()->value();
    const QTextBlock block = editor_->document()->findBlockByLineNumber(value);
    const QTextLayout* rows = block.layout();
    const int row = value - block.firstLineNumber();
    const int start = rows && row > 0 && row < rows->lineCount() ? rows->lineAt(row).textStart() : 0;
    return realPosition(block.position() + start);
}

ExactPlainText::HoldRowOverEdit::HoldRowOverEdit(ExactPlainText* text, bool showCaret)
    : showCaret_(showCaret) {
    if (!text || !text->editor_ || text->holdingRow_)
        return;
    text_ = text;
    text->holdingRow_ = true;
    held_ = text->heldRow();
    const QTextDocument* document = text->editor_->document();
    revision_ = document->revision();
    undoSteps_ = document->availableUndoSteps();
}

ExactPlainText::HoldRowOverEdit::~HoldRowOverEdit() {
    if (!text_)
        return;
    text_->holdingRow_ = false;
    // A move of the caret or the view alone is left as it went; an Undo may give back an earlier revision.
    const QTextDocument* document = text_->editor_ ? text_->editor_->document() : nullptr;
    if (document && (document->revision() != revision_ || document->availableUndoSteps() != undoSteps_))
        text_->keepHeldRow(held_, showCaret_);
}

void ExactPlainText::caretOffRowEnd() {
    if (!editor_ || lines_.seamCount() == 0 || !wrapsRows())
        return;
    const WrappedPiecesLayout* layout = WrappedPiecesLayout::of(editor_);
    QTextCursor cursor = editor_->textCursor();
    const QTextBlock block = cursor.block();
    const int position = cursor.position();
    // A piece whose last row goes on along the next piece's first shows the place there too.
    if (!layout || position != block.position() + block.length() - 1 || block.length() < 2 ||
        !continuesLine(block.blockNumber()) || layout->rowGoesOn(block))
        return;
    cursor.setPosition(position + 1,
                       cursor.anchor() != position ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    editor_->setTextCursor(cursor);
}

bool ExactPlainText::goToRowEdge(const QKeyEvent* key) {
    if (lines_.seamCount() == 0 || !wrapsRows())
        return false;
    const bool toEnd =
        key->matches(QKeySequence::MoveToEndOfLine) || key->matches(QKeySequence::SelectEndOfLine);
    const bool toStart =
        key->matches(QKeySequence::MoveToStartOfLine) || key->matches(QKeySequence::SelectStartOfLine);
    const bool selecting =
        key->matches(QKeySequence::SelectEndOfLine) || key->matches(QKeySequence::SelectStartOfLine) ||
        key->matches(QKeySequence::SelectNextLine) || key->matches(QKeySequence::SelectPreviousLine);
    const bool vertical =
        key->matches(QKeySequence::MoveToNextLine) || key->matches(QKeySequence::MoveToPreviousLine) ||
        key->matches(QKeySequence::SelectNextLine) || key->matches(QKeySequence::SelectPreviousLine);
    if (!toEnd && !toStart && !vertical)
        return false;
    QTextCursor cursor = editor_->textCursor();
    QTextBlock block = cursor.block();
    // A place at a seam shows where the line held whole shows it: at the start of the row after it when
    // the row before ends in the space it wrapped at, else at the end of that row. A column kept by Up and
    // Down before stays kept.
    const int position = cursor.position();
    const bool atEnd = position == block.position() + block.length() - 1 && block.length() > 1 &&
                       continuesLine(block.blockNumber());
    const int to = atEnd ? position + 1 : -1;
    if (to >= 0) {
        const QTextLayout* layout = block.layout();
        const int column = cursor.positionInBlock();
        const QTextLine row = layout ? layout->lineForTextPosition(column) : QTextLine();
        const int x = cursor.verticalMovementX();
        const bool kept = row.isValid() && std::abs(qRound(row.cursorToX(column)) - x) > 1;
        cursor.setPosition(to, cursor.hasSelection() ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        if (vertical && kept)
            cursor.setVerticalMovementX(x);
        editor_->setTextCursor(cursor);
        block = cursor.block();
    }
    const bool down =
        key->matches(QKeySequence::MoveToNextLine) || key->matches(QKeySequence::SelectNextLine);
    if (goAlongSharedRows(toStart, toEnd, down, selecting))
        return true;
    const auto mode = selecting ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    if (vertical) {
        // The toolkit's own move, but on a piece's last row the place at the column kept is where the
        // whole line's row has it: that row is not the line's last, and ends before the space it wrapped at.
        // Whether it goes to a piece's last row: the row after the caret's, or the row before the first
        // row of a piece.
        const QTextLayout* here = block.layout();
        if (!here || here->lineCount() == 0)
            return false;
        const int row = here->lineForTextPosition(cursor.positionInBlock()).lineNumber();
        const QTextBlock next = block.next();
        const bool toLastRow =
            down ? (row + 1 == here->lineCount() - 1 && continuesLine(block.blockNumber())) ||
                       (row == here->lineCount() - 1 && next.isValid() && next.layout() &&
                        next.layout()->lineCount() == 1 && continuesLine(next.blockNumber()))
                 : row == 0 && continuesLine(block.blockNumber() - 1);
        if (!toLastRow)
            return false;
        QTextCursor moved = cursor;
        if (!moved.movePosition(down ? QTextCursor::Down : QTextCursor::Up, mode))
            return false;
        const int x = moved.verticalMovementX();
        const QTextBlock landed = down ? (row == here->lineCount() - 1 ? next : block) : block.previous();
        // Before the piece's end the row holds what the whole line's does, and the toolkit's own place is
        // that row's: laid out again apart from the editor, its characters may stand a fraction apart.
        if (moved.block() == landed && moved.position() < landed.position() + landed.length() - 1) {
            editor_->setTextCursor(moved);
            return true;
        }
        const int place = rowEnd(landed, x);
        if (place < 0)
            return false;
        moved.setPosition(landed.position() + std::min(place, landed.length() - 1), mode);
        moved.setVerticalMovementX(x);
        editor_->setTextCursor(moved);
        return true;
    }
    if (!toEnd || !continuesLine(block.blockNumber()))
        return false;
    // End on a piece's last row: the row goes on in the next piece, so End stops as on a row the line
    // goes on from, before the space it wrapped at.
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return false;
    const QTextLine row = layout->lineForTextPosition(cursor.positionInBlock());
    if (!row.isValid() || row.lineNumber() != layout->lineCount() - 1 || row.textLength() == 0)
        return false;
    int target = block.position() + block.length() - 1;
    if (block.text().at(block.length() - 2).isSpace())
        --target;
    cursor.setPosition(target, mode);
    editor_->setTextCursor(cursor);
    return true;
}

namespace {

// A row of a block, laid out.
struct RowPart {
    QTextBlock block;
    int line = 0;
    QTextLine row() const { return block.layout()->lineAt(line); }
    bool last() const { return line == block.layout()->lineCount() - 1; }
};

// The row shown that holds row `line` of `block`: the rows of the pieces that go on along one another.
std::vector<RowPart> shownRow(const WrappedPiecesLayout* layout, QTextBlock block, int line) {
    while (line == 0 && layout->continuesRow(block)) {
        block = block.previous();
        layout->blockBoundingRect(block);
        line = block.layout()->lineCount() - 1;
    }
    std::vector<RowPart> row{{block, line}};
    while (row.back().last() && layout->rowGoesOn(row.back().block)) {
        const QTextBlock next = row.back().block.next();
        layout->blockBoundingRect(next);
        row.push_back({next, 0});
    }
    return row;
}

} // namespace

bool ExactPlainText::goAlongSharedRows(bool toStart, bool toEnd, bool down, bool selecting) {
    const WrappedPiecesLayout* layout = WrappedPiecesLayout::of(editor_);
    if (!layout)
        return false;
    QTextCursor cursor = editor_->textCursor();
    const QTextBlock block = cursor.block();
    layout->blockBoundingRect(block);
    const QTextLayout* rows = block.layout();
    if (!rows || rows->lineCount() == 0)
        return false;
    const QTextLine line = rows->lineForTextPosition(cursor.positionInBlock());
    if (!line.isValid())
        return false;
    const std::vector<RowPart> here = shownRow(layout, block, line.lineNumber());
    const auto mode = selecting ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    if (toStart || toEnd) {
        if (here.size() < 2)
            return false;
        const RowPart& part = toStart ? here.front() : here.back();
        const QTextLine row = part.row();
        int position = part.block.position() + row.textStart() + (toStart ? 0 : row.textLength());
        // End on a row the line goes on from stops before the space it wrapped at.
        const bool lastRow = part.last() && !continuesLine(part.block.blockNumber());
        if (toEnd && !lastRow && row.textLength() > 0 &&
            part.block.text().at(row.textStart() + row.textLength() - 1).isSpace())
            --position;
        cursor.setPosition(position, mode);
        editor_->setTextCursor(cursor);
        return true;
    }
    std::vector<RowPart> to;
    if (down) {
        const RowPart& part = here.back();
        if (!part.last()) {
            to = shownRow(layout, part.block, part.line + 1);
        } else {
            const QTextBlock next = part.block.next();
            if (!next.isValid())
                return false;
            layout->blockBoundingRect(next);
            to = shownRow(layout, next, 0);
        }
    } else {
        const RowPart& part = here.front();
        if (part.line > 0) {
            to = shownRow(layout, part.block, part.line - 1);
        } else {
            const QTextBlock before = part.block.previous();
            if (!before.isValid())
                return false;
            layout->blockBoundingRect(before);
            to = shownRow(layout, before, std::max(0, before.layout()->lineCount() - 1));
        }
    }
    if (here.size() < 2 && to.size() < 2)
        return false;
    // The column kept by the keys before, else the caret's own on the row held whole: a tab on a piece's
    // part of a row is measured from where that part starts.
    int x = cursor.verticalMovementX();
    if (x < 0 || std::abs(qRound(line.cursorToX(cursor.positionInBlock())) - x) <= 1) {
        const RowPart& first = here.front();
        int along = cursor.position() - first.block.position() - first.row().textStart();
        for (QTextBlock at = first.block; at != block && at.isValid(); at = at.next())
            --along;
        x = onRow(first.block, first.row().textStart(), first.row().textLength(), -1,
                  [along](const QTextLine& row) { return qRound(row.cursorToX(along)); });
    }
    const RowPart& head = to.front();
    const int start = head.row().textStart();
    const int along = alongRow(head.block, start, x, head.row().textLength(), -1);
    if (along < 0)
        return false;
    QTextBlock at = head.block;
    int offset = start + along;
    while (offset > at.length() - 1 && continuesLine(at.blockNumber()) && at.next().isValid()) {
        offset -= at.length() - 1;
        at = at.next();
    }
    cursor.setPosition(at.position() + std::min(offset, at.length() - 1), mode);
    cursor.setVerticalMovementX(x);
    editor_->setTextCursor(cursor);
    return true;
}
