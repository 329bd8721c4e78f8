#include "platform/text/ExactPlainText.h"

#include "platform/text/JoinedRowsLayout.h"
#include "platform/text/PageKeys.h"
#include "platform/text/WrappedPiecesLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

// PageUp and PageDown on text with lines in pieces: the toolkit moves by blocks, which are pieces here.

std::vector<ExactPlainText::ShownRow> ExactPlainText::rowsOfLine(const QTextBlock& first, qreal* height,
                                                                 const QTextBlock* last) const {
    // Read as the rows are put: a piece that goes on along the row before it starts no row.
    std::vector<ShownRow> rows;
    const QAbstractTextDocumentLayout* layout = editor_->document()->documentLayout();
    qreal top = 0;
    for (QTextBlock piece = first; piece.isValid(); piece = piece.next()) {
        const qreal pieceHeight = layout->blockBoundingRect(piece).height();
        const QTextLayout* shown = piece.layout();
        for (int row = 0; shown && row < shown->lineCount(); ++row) {
            const QTextLine line = shown->lineAt(row);
            const qreal y = top + line.y();
            const qreal textBottom = y + line.naturalTextRect().height();
            if (rows.empty() || y > rows.back().top + 0.5)
                rows.push_back({y, textBottom});
            else
                rows.back().textBottom = std::max(rows.back().textBottom, textBottom);
        }
        top += pieceHeight;
        if (!continuesLine(piece.blockNumber()) || (last && piece == *last))
            break;
    }
    if (rows.empty())
        rows.push_back({0, top});
    *height = top;
    return rows;
}

void ExactPlainText::keepScrollRange() {
    // Also once the last seam is gone, the range the pieces had put right.
    if (!editor_ || !editor_->isVisible() || editor_->centerOnScroll() ||
        (lines_.seamCount() == 0 && !rangeKept_))
        return;
    rangeKept_ = lines_.seamCount() > 0;
    const QTextDocument* document = editor_->document();
    // Rows counted from the last line back, as long as they fit the view, the last that does not fit
    // counted from its first row that shows.
    const qreal room = editor_->viewport()->rect().height() - document->documentMargin() - 1;
    qreal y = 0;
    int fromBottom = 0;
    for (QTextBlock block = document->lastBlock(); block.isValid();) {
        const QTextBlock first = piecesOfLine(block).first;
        qreal height = 0;
        const std::vector<ShownRow> rows = rowsOfLine(first, &height);
        y += int(height);
        if (y > room) {
            int row = 0;
            while (row < int(rows.size()) && rows[row].top < y - room)
                ++row;
            fromBottom += int(rows.size()) - row;
            break;
        }
        fromBottom += int(rows.size());
        block = first.previous();
    }
    const int most = std::max(0, document->lineCount() - fromBottom);
    QScrollBar* bar = editor_->verticalScrollBar();
    if (bar->maximum() != most)
        bar->setRange(0, most);
}

void ExactPlainText::showCaretRow() {
    // Across, as the toolkit keeps it in view; up and down by the user's rows, which the toolkit counts by
    // pieces: the fewest rows that show the caret's row whole, its text's own height read from where the rows
    // stand before the view's whole pixels.
    QScrollBar* bar = editor_->verticalScrollBar();
    const int value = bar->value();
    // Put back, the view stands as it came.
    noteScroll();
    const bool down = scrolledDown_;
    editor_->ensureCursorVisible();
    bar->setValue(value);
    noteScroll(down);
    const int height = editor_->viewport()->rect().height();
    const QTextCursor caret = editor_->textCursor();
    const QTextLine row = caret.block().layout()
                              ? caret.block().layout()->lineForTextPosition(caret.positionInBlock())
                              : QTextLine();
    const qreal textHeight = row.isValid() ? row.naturalTextRect().height() : 0;
    const auto caretTop = [&] {
        return JoinedRowsLayout::cursorRect(editor_, caret).top() + rowsLowerOnWholeLines() + pixelsRounded();
    };
    for (; caretTop() + textHeight > height && bar->value() < bar->maximum(); noteScroll())
        bar->setValue(bar->value() + 1);
    for (; caretTop() < 0 && bar->value() > 0; noteScroll())
        bar->setValue(bar->value() - 1);
}

void ExactPlainText::showCaretOnSharedRow() {
    const WrappedPiecesLayout* layout = WrappedPiecesLayout::of(editor_);
    if (!layout || lines_.seamCount() == 0)
        return;
    const QTextBlock block = editor_->textCursor().block();
    if (layout->blockBoundingRect(block).height() > 0 || !layout->rowGoesOn(block))
        return;
    showCaretRow();
}

qreal ExactPlainText::shownTop(qreal textBottom) const {
    return scrolledDown_ ? std::floor(textBottom) : std::ceil(textBottom);
}

qreal ExactPlainText::pixelsRounded() const {
    const int value = editor_->verticalScrollBar()->value();
    const QTextBlock top = piecesOfLine(editor_->document()->findBlockByLineNumber(value)).first;
    const int topRow = value - top.firstLineNumber();
    if (!top.isValid() || topRow <= 0)
        return 0;
    qreal height = 0;
    const std::vector<ShownRow> rows = rowsOfLine(top, &height);
    if (topRow > int(rows.size()))
        return 0;
    const qreal textBottom = rows[topRow - 1].textBottom;
    return shownTop(textBottom) - textBottom;
}

void ExactPlainText::noteScroll() {
    const int value = editor_->verticalScrollBar()->value();
    noteScroll(value != scrolledTo_ ? value > scrolledTo_ : scrolledDown_);
}

void ExactPlainText::noteScroll(bool down) {
    scrolledTo_ = editor_->verticalScrollBar()->value();
    scrolledDown_ = down;
    standTopRows();
}

void ExactPlainText::standTopRows() {
    auto* layout = qobject_cast<WrappedPiecesLayout*>(editor_->document()->documentLayout());
    const QTextBlock top = editor_->document()->findBlockByLineNumber(editor_->verticalScrollBar()->value());
    if (layout && layout->raise(top, topRowsLower()))
        editor_->viewport()->update();
}

int ExactPlainText::rowsLowerOnWholeLines() const {
    const WrappedPiecesLayout* layout = WrappedPiecesLayout::of(editor_);
    const QTextBlock top = editor_->document()->findBlockByLineNumber(editor_->verticalScrollBar()->value());
    return topRowsLower() - (layout ? layout->raised(top) : 0);
}

int ExactPlainText::topRowsLower() const {
    const int value = editor_->verticalScrollBar()->value();
    const QTextBlock top = editor_->document()->findBlockByLineNumber(value);
    if (value == 0 || !top.isValid() || top.firstLineNumber() != value ||
        !continuesLine(top.blockNumber() - 1))
        return 0;
    // The row before is read from the pieces just before: a row a piece goes on along ends in it.
    QTextBlock from = top.previous();
    if (continuesLine(from.blockNumber() - 1))
        from = from.previous();
    qreal height = 0;
    const std::vector<ShownRow> rows = rowsOfLine(from, &height, &top);
    const QTextLayout* shown = top.layout();
    if (!shown || shown->lineCount() == 0)
        return 0;
    const qreal rowTop = height - editor_->document()->documentLayout()->blockBoundingRect(top).height() +
                         shown->lineAt(0).y();
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const ShownRow& each) { return std::abs(each.top - rowTop) < 0.5; });
    if (row == rows.begin() || row == rows.end())
        return 0;
    return std::max(0, int(std::lround(rowTop - shownTop(std::prev(row)->textBottom))));
}

qreal ExactPlainText::rowsShift() const {
    const int value = editor_->verticalScrollBar()->value();
    const QTextDocument* document = editor_->document();
    const QTextBlock top = piecesOfLine(document->findBlockByLineNumber(value)).first;
    if (!top.isValid())
        return 0;
    qreal height = 0;
    const std::vector<ShownRow> rows = rowsOfLine(top, &height);
    const int topRow = std::clamp(value - top.firstLineNumber(), 0, int(rows.size()) - 1);
    // On the lines held whole the top row stands below the view's top by what the row before's text
    // bottom was taken to a whole pixel by; a line's first row at the view's top.
    const qreal wanted = topRow > 0   ? rows[topRow].top - shownTop(rows[topRow - 1].textBottom)
                         : value == 0 ? document->documentMargin()
                                      : 0;
    QTextCursor row(editor_->document());
    row.setPosition(documentPosition(topRowStart()));
    return wanted - JoinedRowsLayout::cursorRect(editor_, row).top();
}

bool ExactPlainText::goByPage(const QKeyEvent* key) {
    const std::optional<PageKey> page = pageKeyOf(key);
    if (!page)
        return false;
    const bool selecting = page->selecting;
    const bool down = page->down;
    // Without a caret to move the toolkit scrolls alone, by rows, which are the user's here.
    if (!editor_ || lines_.seamCount() == 0 ||
        !(editor_->textInteractionFlags() & (Qt::TextSelectableByKeyboard | Qt::TextEditable)))
        return false;
    const QTextDocument* document = editor_->document();
    QScrollBar* bar = editor_->verticalScrollBar();
    showCaretRow();
    // Read as on the lines held whole.
    const auto caretY = [this] {
        return JoinedRowsLayout::cursorRect(editor_, editor_->textCursor()).top() + rowsShift();
    };
    const qreal caretWas = pageYKept_ ? pageY_ : caretY();
    qreal lastY = caretWas;

    // The view's top row, and the user's line that holds it, with the rows the scroll bar counts.
    const int value = bar->value();
    const QTextBlock top = piecesOfLine(document->findBlockByLineNumber(value)).first;
    qreal height = 0;
    std::vector<ShownRow> rows = rowsOfLine(top, &height);
    const int topRow = std::clamp(value - top.firstLineNumber(), 0, int(rows.size()) - 1);
    // Where the top line's top shows in the view: at the text's bottom of the row before, in whole pixels.
    const qreal offset = topRow > 0   ? -shownTop(rows[topRow - 1].textBottom)
                         : value == 0 ? document->documentMargin()
                                      : 0;
    const qreal viewHeight = editor_->viewport()->rect().height();
    QTextBlock line = top;
    int newTop = value;
    if (down) {
        const qreal bottom = viewHeight - offset;
        // Whole lines that fit go by; the next starts the page at its first row whose text does not fit.
        qreal h = 0;
        bool atEnd = false;
        while (h + height <= bottom) {
            const QTextBlock next = piecesOfLine(line).second.next();
            if (!next.isValid()) {
                // All the rest shows: the caret goes to the last row.
                atEnd = true;
                lastY = std::numeric_limits<qreal>::max();
                break;
            }
            h += height;
            line = next;
            rows = rowsOfLine(line, &height);
        }
        if (!atEnd) {
            int row = 0;
            while (row < int(rows.size()) - 1 && rows[row].textBottom <= bottom - h)
                ++row;
            newTop = line.firstLineNumber() + row;
        }
    } else {
        const qreal pageTop = -offset - viewHeight;
        qreal h = 0;
        while (h >= pageTop) {
            const QTextBlock before = line.previous();
            if (!before.isValid()) {
                // Already at the top: the caret goes to the first row.
                if (value == 0)
                    lastY = std::numeric_limits<qreal>::lowest();
                break;
            }
            line = piecesOfLine(before).first;
            rows = rowsOfLine(line, &height);
            h -= height;
        }
        int row = 0;
        while (row < int(rows.size()) && rows[row].top < pageTop - h)
            ++row;
        // No row of that line starts on the page: the page starts with the next line, unless that is the
        // view's top line, where it starts with this line's last row, as the toolkit has it.
        const QTextBlock next = piecesOfLine(line).second.next();
        if (row == int(rows.size()) && line != top && next != top) {
            line = next;
            row = 0;
        } else if (row == int(rows.size())) {
            row = line != top ? row - 1 : 0;
        }
        newTop = line.firstLineNumber() + row;
    }
    bar->setValue(newTop);
    noteScroll();
    newTop = bar->value();
    const bool pageDown = scrolledDown_;

    // The caret goes a row at a time, by the keys' own moves, until it passes the y it had in the view.
    QKeyEvent step(QEvent::KeyPress, down ? Qt::Key_Down : Qt::Key_Up,
                   selecting ? Qt::ShiftModifier : Qt::NoModifier);
    // No row beyond the first or the last: the keys would go on to the text's start or end.
    QTextCursor edge(editor_->document());
    edge.movePosition(down ? QTextCursor::End : QTextCursor::Start);
    for (;;) {
        const QTextCursor before = editor_->textCursor();
        if (caretY() == JoinedRowsLayout::cursorRect(editor_, edge).top() + rowsShift())
            break;
        // Sent accepted, as the window system sends a key: one left unaccepted goes on to the widgets around
        // the editor, where a scrolling page would take it.
        step.accept();
        QCoreApplication::sendEvent(editor_, &step);
        // Each step keeps the caret in view: the page's view is put back.
        bar->setValue(newTop);
        noteScroll(pageDown);
        const QTextCursor after = editor_->textCursor();
        if (after.position() == before.position() && after.anchor() == before.anchor())
            break;
        const qreal y = caretY();
        if (down ? y >= lastY : y <= lastY)
            break;
    }
    // The caret set where the page ends part way down its row: the row is brought into view.
    showCaretRow();
    pageY_ = caretWas;
    pageYKept_ = true;
    return true;
}
