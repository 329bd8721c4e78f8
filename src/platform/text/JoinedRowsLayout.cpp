#include "platform/text/JoinedRowsLayout.h"

#include "platform/text/ExactPlainText.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <optional>
#include <utility>

JoinedRowsLayout::JoinedRowsLayout(QTextDocument* document, QPlainTextEdit* editor)
    : QPlainTextDocumentLayout(document), editor_(editor) {
    // Laid out anew as a whole (a new width or font): every piece counts a line until counted again.
    connect(this, &QAbstractTextDocumentLayout::update, this, [this] {
        if (!changing_)
            recount();
    });
}

void JoinedRowsLayout::follow(const ExactPlainText* exact) {
    exact_ = exact;
    // Heard after the pieces have taken the change in.
    connect(document(), &QTextDocument::contentsChange, this, &JoinedRowsLayout::seamsMoved);
    seamsMoved();
}

bool JoinedRowsLayout::joins() const {
    return exact_ && editor_ && exact_->seamCount() > 0 &&
           (editor_->lineWrapMode() == QPlainTextEdit::NoWrap ||
            editor_->wordWrapMode() == QTextOption::NoWrap);
}

bool JoinedRowsLayout::goesOn(int block) const {
    return exact_->continuesLine(block);
}

std::pair<QTextBlock, int> JoinedRowsLayout::headOf(QTextBlock block, int number) const {
    while (goesOn(number - 1) && block.previous().isValid()) {
        block = block.previous();
        --number;
    }
    return {block, number};
}

bool JoinedRowsLayout::joinedAt(const QTextBlock& block, int number) const {
    if (number < int(places_.size()) && places_[number].generation == generation_)
        return places_[number].joined;
    const auto [head, headNumber] = headOf(block, number);
    // A piece with a line separator in it shows more than one row: its line's pieces stay rows of their own.
    // Read from the text, so that nothing is laid out to know it.
    bool joined = true;
    int lastNumber = headNumber;
    for (QTextBlock piece = head;;) {
        joined = joined && !piece.text().contains(QChar::LineSeparator);
        piece = piece.next();
        if (!goesOn(lastNumber) || !piece.isValid())
            break;
        ++lastNumber;
    }
    if (int(places_.size()) <= lastNumber)
        places_.resize(std::max<size_t>(lastNumber + 1, 2 * places_.size()));
    for (int each = headNumber; each <= lastNumber; ++each)
        places_[each] = {0, joined, false, generation_};
    return joined;
}

std::optional<JoinedRowsLayout::Place> JoinedRowsLayout::placeOf(const QTextBlock& block, int number) const {
    const bool joined = joinedAt(block, number);
    if (places_[number].placed || !joined)
        return places_[number];
    // Laying a piece out may ask for bounds again: those asked then are answered unjoined.
    if (placing_)
        return std::nullopt;
    placing_ = true;
    auto [head, each] = headOf(block, number);
    qreal x = document()->documentMargin();
    for (QTextBlock piece = head; piece.isValid() && each < int(places_.size());
         piece = piece.next(), ++each) {
        ensureBlockLayout(piece);
        places_[each] = {x, joined, true, generation_};
        if (piece.layout()->lineCount() > 0)
            x += piece.layout()->lineAt(0).naturalTextWidth();
        if (!goesOn(each))
            break;
    }
    placing_ = false;
    return places_[number];
}

bool JoinedRowsLayout::countRow(const QTextBlock& block, int number, bool joined) const {
    QTextBlock counted = block;
    if (joined && goesOn(number - 1)) {
        if (joinedAt(block, number)) {
            if (block.lineCount() == 0)
                return false;
            counted.setLineCount(0);
            return true;
        }
    }
    if (block.lineCount() != 0 || !block.isVisible())
        return false;
    const QTextLayout* layout = block.layout();
    counted.setLineCount(std::max(1, layout ? layout->lineCount() : 0));
    return true;
}

QRectF JoinedRowsLayout::blockBoundingRect(const QTextBlock& block) const {
    QRectF bounds = QPlainTextDocumentLayout::blockBoundingRect(block);
    if (!block.isValid() || !joins())
        return bounds;
    const int number = block.blockNumber();
    const bool after = goesOn(number);
    const bool before = goesOn(number - 1);
    if (!after && !before)
        return bounds;
    const std::optional<Place> place = placeOf(block, number);
    QTextLayout* layout = block.layout();
    if (!place || !place->joined || !layout || layout->lineCount() != 1) {
        if (countRow(block, number, true))
            sizeChangedLater();
        return bounds;
    }
    if (before && block.lineCount() != 0) {
        QTextBlock counted = block;
        counted.setLineCount(0);
        sizeChangedLater();
    }
    QTextLine row = layout->lineAt(0);
    const qreal x = place->x;
    if (row.x() != x)
        row.setPosition(QPointF(x, row.y()));
    const qreal right = x + row.naturalTextWidth();
    bounds.setWidth(right + document()->documentMargin());
    if (!after && !placing_ && bounds.width() > widest_) {
        widest_ = bounds.width();
        sizeChangedLater();
    }
    // The piece under the point told holds the row's height, else the last one.
    const bool holds = hitX_ >= 0 ? (hitX_ < right || !after) && (hitX_ >= x || !before) : !after;
    if (!holds)
        bounds.setHeight(0);
    // Off the stretch being painted: above it, so not drawn, and still no higher.
    if (paintTo_ >= paintFrom_ && (x > paintTo_ || right < paintFrom_))
        bounds.moveTop(-1e9);
    return bounds;
}

bool JoinedRowsLayout::reaches(const QTextBlock& block, qreal from, qreal to) const {
    if (!block.isValid() || !joins())
        return true;
    const int number = block.blockNumber();
    if (!goesOn(number) && !goesOn(number - 1))
        return true;
    const std::optional<Place> place = placeOf(block, number);
    const QTextLayout* layout = block.layout();
    if (!place || !place->joined || !layout || layout->lineCount() != 1)
        return true;
    return place->x <= to && place->x + layout->lineAt(0).naturalTextWidth() >= from;
}

QSizeF JoinedRowsLayout::documentSize() const {
    const QSizeF size = QPlainTextDocumentLayout::documentSize();
    if (!joins())
        return size;
    return QSizeF(std::max(size.width(), widest_), size.height());
}

void JoinedRowsLayout::setPaintSpan(qreal from, qreal to) {
    paintFrom_ = from;
    paintTo_ = to;
}

void JoinedRowsLayout::documentChanged(int from, int removed, int added) {
    ++generation_;
    // A text put in whole is as wide as its own rows.
    if (from == 0 && added >= document()->characterCount())
        widest_ = 0;
    changing_ = true;
    QPlainTextDocumentLayout::documentChanged(from, removed, added);
    changing_ = false;
    // Placed again: the toolkit asks for a changed piece's bounds before laying it out anew.
    ++generation_;
    if (!joins())
        return;
    // The pieces laid out anew count a line each again.
    const QTextDocument* text = document();
    QTextBlock block = text->findBlock(from);
    const QTextBlock last = text->findBlock(std::min(from + added, text->characterCount() - 1));
    bool changed = false;
    for (int number = block.blockNumber(); block.isValid(); block = block.next(), ++number) {
        changed = countRow(block, number, true) || changed;
        if (block == last)
            break;
    }
    if (changed)
        sizeChangedLater();
}

void JoinedRowsLayout::seamsMoved() {
    ++generation_;
    recount();
}

void JoinedRowsLayout::recount() {
    if (!exact_)
        return;
    const bool joined = joins();
    const bool was = std::exchange(joined_, joined);
    const QTextDocument* text = document();
    // Where rows are joined a block is a line unless a seam is before it; once they are not, the pieces
    // count their own rows again.
    if (joined ? text->lineCount() == text->blockCount() - exact_->seamCount() : !was)
        return;
    bool changed = false;
    int number = 0;
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next(), ++number)
        changed = countRow(block, number, joined) || changed;
    if (changed)
        sizeChangedLater();
}

void JoinedRowsLayout::sizeChangedLater() const {
    if (sizeQueued_)
        return;
    sizeQueued_ = true;
    auto* self = const_cast<JoinedRowsLayout*>(this);
    QMetaObject::invokeMethod(
        self,
        [self] {
            self->sizeQueued_ = false;
            emit self->documentSizeChanged(self->documentSize());
        },
        Qt::QueuedConnection);
}

qreal JoinedRowsLayout::contentX(const QPlainTextEdit* editor, qreal x) {
    const QScrollBar* bar = editor->horizontalScrollBar();
    return x + (editor->isRightToLeft() ? bar->maximum() - bar->value() : bar->value());
}

void JoinedRowsLayout::atX(const QPlainTextEdit* editor, qreal x, const std::function<void()>& handle) {
    auto* joined = qobject_cast<JoinedRowsLayout*>(editor->document()->documentLayout());
    if (!joined) {
        handle();
        return;
    }
    const qreal was = std::exchange(joined->hitX_, contentX(editor, x));
    handle();
    joined->hitX_ = was;
}

QTextCursor JoinedRowsLayout::cursorAt(const QPlainTextEdit* editor, const QPoint& point) {
    QTextCursor cursor;
    atX(editor, point.x(), [&] { cursor = editor->cursorForPosition(point); });
    return cursor;
}
