#include "platform/text/WrappedPiecesLayout.h"

#include "platform/text/ExactPlainText.h"
#include "platform/text/RowTabStops.h"

#include <QFontMetrics>
#include <QHashFunctions>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace {

// How far back along a line the pieces are laid out to find the row a piece starts on: past that, a piece
// is taken to start a row of its own.
constexpr int kPiecesBack = 512;

// The formats of `layout` with their ends moved back off the second unit of a character of two. The toolkit
// shapes the text on each side of a format's end apart: one ending between a character's units (a colour set
// before the text changed) draws two halves, wider, and ends the row elsewhere than the line held whole.
void keepFormatsOnWholeCharacters(QTextLayout* layout, const QString& text) {
    QList<QTextLayout::FormatRange> formats = layout->formats();
    const auto whole = [&](int at) {
        return at > 0 && at < text.size() && text.at(at).isLowSurrogate() && text.at(at - 1).isHighSurrogate()
                   ? at - 1
                   : at;
    };
    bool moved = false;
    for (QTextLayout::FormatRange& range : formats) {
        const int start = whole(range.start);
        const int end = whole(range.start + range.length);
        moved = moved || start != range.start || end - start != range.length;
        range.start = start;
        range.length = end - start;
    }
    if (!moved)
        return;
    formats.removeIf([](const QTextLayout::FormatRange& range) { return range.length <= 0; });
    layout->setFormats(formats);
}

} // namespace

WrappedPiecesLayout::WrappedPiecesLayout(QTextDocument* document, QPlainTextEdit* editor)
    : JoinedRowsLayout(document, editor), editor_(editor), blocks_(document->blockCount()) {}

namespace {

// The y `block`'s top stands at in `editor`'s viewport.
qreal topInView(const QPlainTextEdit* editor, const QTextBlock& block) {
    struct View : QPlainTextEdit {
        static qreal top(const QPlainTextEdit* of, const QTextBlock& block) {
            return (of->*&View::blockBoundingGeometry)(block).top() + (of->*&View::contentOffset)().y();
        }
    };
    return View::top(editor, block);
}

} // namespace

QTextCursor WrappedPiecesLayout::aboveRaisedRows(const QPlainTextEdit* editor, const QPoint& point, qreal x,
                                                 const QTextCursor& found) const {
    const QTextBlock block = found.block();
    const QTextBlock before = block.previous();
    const QTextLayout* rows = block.layout();
    if (raised(block) <= 0 || !before.isValid() || !rows || rows->lineCount() == 0)
        return found;
    const qreal y = point.y() - topInView(editor, block);
    if (y >= rows->lineAt(0).naturalTextRect().top())
        return found;
    // Over the bottom of the row before, which ends in the block before, as the toolkit finds a point there.
    const qreal in = y + blockBoundingRect(before).height();
    const QTextLayout* above = before.layout();
    int offset = 0;
    for (int each = 0; above && each < above->lineCount(); ++each) {
        const QTextLine row = above->lineAt(each);
        const QRectF shown = row.naturalTextRect();
        if (shown.top() > in) {
            offset = std::min(offset, row.textStart());
        } else if (shown.bottom() <= in) {
            offset = std::max(offset, row.textStart() + row.textLength());
        } else {
            offset = row.xToCursor(x, editor->overwriteMode() ? QTextLine::CursorOnCharacter
                                                              : QTextLine::CursorBetweenCharacters);
            break;
        }
    }
    QTextCursor cursor(found);
    cursor.setPosition(before.position() + offset);
    return cursor;
}

const WrappedPiecesLayout* WrappedPiecesLayout::of(const QPlainTextEdit* editor) {
    return editor ? qobject_cast<const WrappedPiecesLayout*>(editor->document()->documentLayout()) : nullptr;
}

const ExactPlainText* WrappedPiecesLayout::exact() const {
    return editor_ ? ExactPlainText::of(editor_) : nullptr;
}

bool WrappedPiecesLayout::wraps() const {
    return editor_ && editor_->lineWrapMode() != QPlainTextEdit::NoWrap &&
           editor_->wordWrapMode() != QTextOption::NoWrap && rowWidth() > 0;
}

bool WrappedPiecesLayout::inPieces(int block) const {
    const ExactPlainText* pieces = exact();
    // Nothing is laid out by seams the text has not taken in yet: what would be is kept as current.
    return pieces && pieces->seamCount() > 0 && !pieces->takingIn() &&
           (pieces->continuesLine(block) || pieces->continuesLine(block - 1));
}

qreal WrappedPiecesLayout::rowWidth() const {
    // The editor lays rows out as wide as its view.
    return editor_ ? editor_->viewport()->width() : 0;
}

qreal WrappedPiecesLayout::available() const {
    const QTextDocument* text = document();
    qreal width = rowWidth() - 2 * text->documentMargin();
    if (text->defaultTextOption().flags() & QTextOption::AddSpaceForLineAndParagraphSeparators)
        width -= QFontMetrics(text->defaultFont()).horizontalAdvance(QChar(0x21B5));
    return width;
}

QRectF WrappedPiecesLayout::blockBoundingRect(const QTextBlock& block) const {
    QRectF bounds = JoinedRowsLayout::blockBoundingRect(block);
    if (inBase_ || !block.isValid() || !wraps() || !inPieces(block.blockNumber()))
        return bounds;
    makeUpTo(block);
    const int number = block.blockNumber();
    const Piece& piece = pieces_[number];
    const QTextLayout* layout = block.layout();
    if (piece.made && layout && layout->lineCount() > 0) {
        bounds = JoinedRowsLayout::blockBoundingRect(block);
        // The last row, shared, is the next piece's.
        if (piece.shared)
            bounds.setHeight(layout->lineAt(layout->lineCount() - 1).y());
    }
    // The next piece's top stands in its last row.
    if (size_t(number + 1) < pieces_.size() && exact()->continuesLine(number))
        bounds.setHeight(std::max<qreal>(0, bounds.height() - pieces_[number + 1].raised));
    return bounds;
}

bool WrappedPiecesLayout::raise(const QTextBlock& piece, int pixels) {
    const int number =
        piece.isValid() && pixels > 0 && wraps() && inPieces(piece.blockNumber()) ? piece.blockNumber() : -1;
    if (!anyRaised_ && number < 0)
        return false;
    if (size_t(number + 1) > pieces_.size())
        pieces_.resize(document()->blockCount());
    bool moved = false;
    const auto shift = [&](int at, int to) {
        Piece& each = pieces_[at];
        const int by = to - each.raised;
        if (by == 0)
            return;
        moved = true;
        each.raised = to;
        QTextLayout* layout = document()->findBlockByNumber(at).layout();
        if (!each.made || !layout)
            return;
        const bool held = shapeOf(layout) == each.shape;
        for (int row = 0; row < layout->lineCount(); ++row) {
            QTextLine line = layout->lineAt(row);
            line.setPosition(line.position() + QPointF(0, by));
        }
        if (held)
            each.shape = shapeOf(layout);
    };
    for (int each = 0; anyRaised_ && each < int(pieces_.size()); ++each)
        if (each != number)
            shift(each, 0);
    anyRaised_ = number >= 0;
    if (number >= 0 && size_t(number) < pieces_.size())
        shift(number, pixels);
    return moved;
}

int WrappedPiecesLayout::raised(const QTextBlock& block) const {
    const int number = block.isValid() ? block.blockNumber() : -1;
    return number >= 0 && size_t(number) < pieces_.size() ? pieces_[number].raised : 0;
}

bool WrappedPiecesLayout::continuesRow(const QTextBlock& block) const {
    if (!block.isValid() || !wraps() || !inPieces(block.blockNumber()) ||
        !exact()->continuesLine(block.blockNumber() - 1))
        return false;
    makeUpTo(block);
    const Piece& before = pieces_[block.blockNumber() - 1];
    return before.made && before.shared;
}

std::optional<QTextOption> WrappedPiecesLayout::firstRowDrawnWith(const QTextBlock& block) const {
    if (!continuesRow(block))
        return std::nullopt;
    const Piece& piece = pieces_[block.blockNumber()];
    return piece.made ? piece.firstRow : std::nullopt;
}

bool WrappedPiecesLayout::rowGoesOn(const QTextBlock& block) const {
    if (!block.isValid() || !wraps() || !inPieces(block.blockNumber()) ||
        !exact()->continuesLine(block.blockNumber()))
        return false;
    makeUpTo(block);
    const Piece& piece = pieces_[block.blockNumber()];
    return piece.made && piece.shared;
}

QTextCursor WrappedPiecesLayout::cursorAt(const QPlainTextEdit* editor, const QPoint& point) {
    QTextCursor cursor = JoinedRowsLayout::cursorAt(editor, point);
    const WrappedPiecesLayout* layout = of(editor);
    if (!layout || !layout->wraps())
        return cursor;
    // The toolkit finds a point on a shared row in the piece that holds the row's height, the last one on
    // it: left of where that piece starts on the row, the point is over a piece before it.
    const qreal x = JoinedRowsLayout::contentX(editor, point.x());
    cursor = layout->aboveRaisedRows(editor, point, x, cursor);
    for (QTextBlock block = cursor.block(); layout->continuesRow(block); block = block.previous()) {
        const QTextLine first = block.layout()->lineAt(0);
        const QTextLine row = block.layout()->lineForTextPosition(cursor.position() - block.position());
        if (row.lineNumber() != 0 || x >= first.x())
            break;
        const QTextBlock before = block.previous();
        const QTextLine last = before.layout()->lineAt(before.layout()->lineCount() - 1);
        // On a character in overwrite mode, as the toolkit's own hit test finds it.
        cursor.setPosition(before.position() + last.xToCursor(x, editor->overwriteMode()
                                                                     ? QTextLine::CursorOnCharacter
                                                                     : QTextLine::CursorBetweenCharacters));
    }
    // Right of a row that ends at a seam the toolkit finds the piece's end, as right of a line's last row;
    // the line held whole has a row after it, and the place goes before the row's last character.
    const QTextBlock block = cursor.block();
    const int end = block.length() - 1;
    const QTextLayout* rows = block.layout();
    if (end < 1 || cursor.positionInBlock() != end || !rows || rows->lineCount() == 0 ||
        !layout->inPieces(block.blockNumber()) || !layout->exact()->continuesLine(block.blockNumber()) ||
        layout->rowGoesOn(block))
        return cursor;
    const QTextLine row = rows->lineAt(rows->lineCount() - 1);
    if (row.textLength() > 0 && x - row.x() > 0 && x - row.x() >= row.naturalTextWidth())
        cursor.setPosition(block.position() + rows->previousCursorPosition(end));
    return cursor;
}

int WrappedPiecesLayout::rowEnd(const QTextBlock& piece, int longest) const {
    if (!piece.isValid() || !wraps() || !inPieces(piece.blockNumber()))
        return -1;
    makeUpTo(piece);
    const Piece& made = pieces_[piece.blockNumber()];
    const QTextLayout* layout = piece.layout();
    if (!made.made || !layout || layout->lineCount() == 0)
        return -1;
    const int length = piece.length() - 1;
    if (!made.shared)
        return length;
    return made.out.rowLength > longest ? -1 : length + made.out.rowLength - made.out.before;
}

void WrappedPiecesLayout::makeUpTo(const QTextBlock& block) const {
    const ExactPlainText* pieces = exact();
    const int number = block.blockNumber();
    if (pieces_.size() < size_t(document()->blockCount()))
        pieces_.resize(document()->blockCount());
    const qreal width = available();
    const auto current = [&](int at) {
        return pieces_[at].checked == change_ && holds(document()->findBlockByNumber(at), width);
    };
    if (current(number))
        return;
    // Back to a piece checked since the last change, the line's first, or as far as is looked.
    QTextBlock first = block;
    int steps = 0;
    while (pieces->continuesLine(first.blockNumber() - 1) && steps < kPiecesBack &&
           !current(first.blockNumber() - 1)) {
        first = first.previous();
        ++steps;
    }
    for (QTextBlock at = first; at.isValid(); at = at.next()) {
        const int each = at.blockNumber();
        Piece& piece = pieces_[each];
        Entry in;
        if (pieces->continuesLine(each - 1)) {
            const Piece& before = pieces_[each - 1];
            if (at != first || current(each - 1))
                in = before.shared ? before.out : Entry{};
            else if (piece.made)
                in = piece.in;
        }
        if (!holds(at, width) || !(piece.in == in))
            make(at, in);
        piece.checked = change_;
        if (each == number)
            break;
    }
}

size_t WrappedPiecesLayout::shapeOf(const QTextLayout* layout) {
    size_t shape = size_t(layout->lineCount()) + 1;
    for (int each = 0; each < layout->lineCount(); ++each) {
        const QTextLine line = layout->lineAt(each);
        shape = qHashMulti(shape, line.textStart(), line.textLength(), qRound(line.x() * 64),
                           qRound(line.y() * 64));
    }
    return shape;
}

bool WrappedPiecesLayout::holds(const QTextBlock& block, qreal width) const {
    const Piece& piece = pieces_[block.blockNumber()];
    const QTextLayout* layout = block.layout();
    // The plain layout lays a block out again after a relayout cleared it, at the same width too.
    return piece.made && piece.width == width && layout && layout->lineCount() > 0 &&
           shapeOf(layout) == piece.shape;
}

int WrappedPiecesLayout::wholeRowLength(const QTextBlock& from, int offset) const {
    const ExactPlainText* pieces = exact();
    const QTextDocument* text = document();
    const QString rest = from.text().mid(offset);
    for (qsizetype reach = rest.size() + 512;; reach *= 2) {
        QString line = rest;
        bool cut = false;
        for (QTextBlock next = from; pieces->continuesLine(next.blockNumber());) {
            next = next.next();
            if (!next.isValid())
                break;
            line += next.text();
            if (line.size() >= reach) {
                cut = line.size() > reach || pieces->continuesLine(next.blockNumber());
                line.truncate(reach);
                break;
            }
        }
        QTextLayout row(line, text->defaultFont());
        row.setTextOption(text->defaultTextOption());
        row.beginLayout();
        for (int each = 0; each < 2; ++each) {
            QTextLine made = row.createLine();
            if (!made.isValid())
                break;
            made.setLeadingIncluded(true);
            made.setLineWidth(available());
        }
        row.endLayout();
        const int length = row.lineCount() > 0 ? row.lineAt(0).textLength() : 0;
        if (!cut || length < line.size())
            return length;
    }
}

void WrappedPiecesLayout::holdExactly(QTextLine& line, int length, qreal room) const {
    const int start = line.textStart();
    if (line.textLength() == length)
        return;
    // Laid out long enough to hold them, then as wide as they are: the line breaks after them.
    line.setLineWidth(std::max<qreal>(room, 1) * 64);
    const qreal to = line.cursorToX(start + length) - line.x();
    line.setLineWidth(to + 0.5);
    if (line.textLength() == length || to <= 0)
        return;
    // A row of white space alone (a piece starting with the spaces a row of its line ends in) takes the
    // word after it on, unless the spaces are wider than the row: then it ends after them, as the line's
    // row does where its spaces hang past the edge.
    line.setLineWidth(std::min(to, room) - 1.0 / 64);
    if (line.textLength() != length)
        line.setLineWidth(to + 0.5);
}

void WrappedPiecesLayout::make(const QTextBlock& block, const Entry& in) const {
    QTextLayout* layout = block.layout();
    const QTextDocument* text = document();
    const int number = block.blockNumber();
    Piece& piece = pieces_[number];
    const Entry was = piece.out;
    const bool wasShared = piece.shared;
    const qreal margin = text->documentMargin();
    const qreal room = available();
    const int length = block.length() - 1;
    Entry out;
    bool shared = false;
    // Laid out with `option`; with `placed`, the first row put where it goes on its row before it is laid
    // out, so that the toolkit measures its tabs from the row's start as it breaks it.
    // With `firstRow`, the first row laid out with that option and the others with `option`.
    const auto layOut = [&](const QTextOption& option, bool placed,
                            const std::optional<QTextOption>& firstRow = std::nullopt) {
        layout->setTextOption(firstRow.value_or(option));
        out = {};
        shared = false;
        qreal height = piece.raised;
        layout->beginLayout();
        for (;;) {
            QTextLine line = layout->createLine();
            if (!line.isValid())
                break;
            line.setLeadingIncluded(true);
            const bool entered = line.lineNumber() == 0 && in.entered;
            const qreal x = entered ? in.x : 0;
            line.setPosition(QPointF(placed ? x : 0, height));
            line.setLineWidth(room - x);
            const int start = line.textStart();
            int rowLength = -1;
            int before = 0;
            if (entered) {
                rowLength = in.rowLength;
                before = in.before;
            } else if (length > 0 && start + line.textLength() >= length) {
                // The row that reaches the piece's end ends where the line's does, which the text after the
                // seam may take on or end earlier.
                rowLength = wholeRowLength(block, start);
            }
            if (rowLength > before) {
                const int here = std::min(rowLength - before, length - start);
                holdExactly(line, here, room - x);
                if (start + here >= length && rowLength > before + here) {
                    shared = true;
                    out = {true, x + line.cursorToX(length) - line.x(), before + here, rowLength};
                }
            }
            line.setPosition(QPointF(margin + x, height));
            if (firstRow && line.lineNumber() == 0)
                layout->setTextOption(option);
            height += line.height();
            if (line.leading() < 0)
                height += std::ceil(line.leading());
        }
        layout->endLayout();
    };
    keepFormatsOnWholeCharacters(layout, block.text());
    layOut(text->defaultTextOption(), true);
    // The toolkit draws and hits a tab measured from where its row's text starts: where the first row goes
    // on along another, its tabs are given the row's stops. They are the whole block's, so they hold those
    // of the rows after it too, as far as they reach; where they leave out white space hanging at the first
    // row's end, that row is laid out with the row's own, and the editor draws it with them.
    const Stops stops = tabsOnRowGoingOn(block, in);
    if (!stops.block.tabs().isEmpty())
        layOut(stops.block, false, stops.firstRow);
    piece.firstRow = stops.firstRow;
    piece.made = true;
    piece.width = room;
    piece.in = in;
    piece.out = out;
    piece.shared = shared;
    piece.shape = shapeOf(layout);
    const int rows = std::max(0, layout->lineCount() - (shared ? 1 : 0));
    if (block.lineCount() != rows) {
        QTextBlock(block).setLineCount(rows);
        sizeChangedLater();
    }
    if ((!(was == out) || wasShared != shared) && size_t(number + 1) < pieces_.size()) {
        pieces_[number + 1].checked = 0;
        sizeChangedLater();
    }
}

WrappedPiecesLayout::Stops WrappedPiecesLayout::tabsOnRowGoingOn(const QTextBlock& block,
                                                                 const Entry& in) const {
    const QTextOption option = document()->defaultTextOption();
    QTextLayout* layout = block.layout();
    if (!in.entered || layout->lineCount() == 0)
        return {option, std::nullopt};
    const QString text = block.text();
    const QTextLine first = layout->lineAt(0);
    const int firstEnd = first.textStart() + first.textLength();
    const qsizetype tab = firstEnd > 0 ? text.lastIndexOf(u'\t', firstEnd - 1) : -1;
    if (tab < 0)
        return {option, std::nullopt};
    // The row's stops as far as the first row's tabs can reach, each going at most a stop further than the
    // document's take it.
    const qreal distance = tabDistance(option);
    const qreal reach =
        first.cursorToX(firstEnd) - first.x() + QStringView(text).left(firstEnd).count(u'\t') * distance;
    QTextOption rowStops = tabsFromRowStart(option, text, in.x, reach);
    if (rowStops.tabs().isEmpty())
        return {option, std::nullopt};
    // A stop that the row held whole passes a tab on from is left out, so that the tab goes on to the next.
    layout->setTextOption(rowStops);
    const QString firstRow = text.left(firstEnd);
    for (qreal passed; (passed = stopPassedOnRow(first, firstRow, rowStops, in.x)) >= 0;) {
        rowStops = withoutStop(rowStops, passed);
        layout->setTextOption(rowStops);
    }
    // Where each tab is to start and end, from its own row's text start: on the first row at the row's
    // stops; on the rows after, at the document's, as far as the first row's stops reach. White space
    // hanging at a row's end moves nothing, but shows when selected.
    struct Place {
        int row;
        int at;
        qreal start;
        qreal end;
        bool hanging;
    };
    std::vector<Place> places;
    const auto measure = [&](int row, qsizetype at) {
        const QTextLine line = layout->lineAt(row);
        int shown = line.textStart() + line.textLength();
        while (shown > line.textStart() && text.at(shown - 1).isSpace())
            --shown;
        places.push_back({row, int(at), line.cursorToX(int(at)) - line.x(),
                          line.cursorToX(int(at) + 1) - line.x(), at >= shown});
    };
    for (qsizetype at = text.indexOf(u'\t'); at >= 0 && at <= tab; at = text.indexOf(u'\t', at + 1))
        measure(0, at);
    const qreal last = places.back().end;
    layout->setTextOption(option);
    for (int row = 1; row < layout->lineCount(); ++row) {
        const QTextLine line = layout->lineAt(row);
        const int end = line.textStart() + line.textLength();
        for (qsizetype at = text.indexOf(u'\t', line.textStart()); at >= 0 && at < end;
             at = text.indexOf(u'\t', at + 1)) {
            measure(row, at);
            if (places.back().start >= last) {
                places.pop_back();
                break;
            }
        }
    }
    // One set of stops serves all the rows where each tab goes to the first stop past it: a stop only where
    // a tab is to end. Where a tab of one row is to end past where one of another row starts and is to end
    // elsewhere, no set does: then the tabs that show are placed, and failing that the rows after the first
    // keep the document's stops. White space hanging at the first row's end moves nothing and shows only
    // where selected: a set may leave it out, that row then laid out and drawn with the row's own stops.
    const auto serving = [&](const auto& placed) -> std::optional<QTextOption> {
        QList<qreal> ends;
        for (const Place& place : places)
            if (placed(place))
                ends.append(place.end);
        if (ends.isEmpty())
            return std::nullopt;
        const QTextOption stops = tabsAt(option, text, ends);
        layout->setTextOption(stops);
        const bool served = std::all_of(places.begin(), places.end(), [&](const Place& place) {
            const QTextLine line = layout->lineAt(place.row);
            return !placed(place) || line.cursorToX(place.at + 1) - line.x() == place.end;
        });
        layout->setTextOption(option);
        return served ? std::optional(stops) : std::nullopt;
    };
    if (const auto stops = serving([](const Place&) { return true; }))
        return {*stops, std::nullopt};
    if (const auto stops = serving([](const Place& place) { return !place.hanging || place.row > 0; }))
        return {*stops, rowStops};
    if (const auto stops = serving([](const Place& place) { return !place.hanging; }))
        return {*stops, rowStops};
    return {option, std::nullopt};
}

void WrappedPiecesLayout::documentChanged(int from, int removed, int added) {
    inBase_ = true;
    JoinedRowsLayout::documentChanged(from, removed, added);
    inBase_ = false;
    ++change_;
    const QTextDocument* text = document();
    const int count = text->blockCount();
    const int first = text->findBlock(from).blockNumber();
    const QTextBlock lastBlock = text->findBlock(std::min(from + added, text->characterCount() - 1));
    const int last = lastBlock.isValid() ? lastBlock.blockNumber() : count - 1;
    const int grown = count - blocks_;
    blocks_ = count;
    // A text without long lines keeps nothing here.
    if (!exact() || exact()->seamCount() == 0) {
        pieces_.clear();
        anyRaised_ = false;
        return;
    }
    const int at = std::clamp(first, 0, int(pieces_.size()));
    if (grown > 0)
        pieces_.insert(pieces_.begin() + at, size_t(grown), Piece{});
    else if (grown < 0)
        pieces_.erase(pieces_.begin() + at, pieces_.begin() + std::min(int(pieces_.size()), at - grown));
    pieces_.resize(count);
    // The pieces changed, and those before whose last row the change may take on or end earlier: back to
    // where that row starts.
    int back = first - 1;
    while (back > 0 && pieces_[back].in.entered)
        --back;
    for (int each = std::max(back, 0); each <= std::min(last + 1, count - 1); ++each)
        pieces_[each].made = false;
}
