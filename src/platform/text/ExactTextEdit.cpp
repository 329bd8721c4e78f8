#include "platform/text/ExactTextEdit.h"

#include "platform/text/ExactPlainText.h"
#include "platform/text/JoinedRowsLayout.h"
#include "platform/text/WholeCharacters.h"
#include "platform/text/WrappedPiecesLayout.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QtWidgets/private/qwidgettextcontrol_p.h>
#include <QtWidgets/private/qwidgettextcontrol_p_p.h>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

ExactTextEdit::ExactTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
    auto* document = new QTextDocument(this);
    document->setDocumentLayout(new WrappedPiecesLayout(document, this));
    setDocument(document);
    connect(this, &QPlainTextEdit::updateRequest, this, &ExactTextEdit::seatViewOnWholePixel);
    // In overwrite mode a caret at a seam stands before the next piece's first character, the one a key
    // types over and the caret is drawn on, as on the line held whole.
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const ExactPlainText* exact = ExactPlainText::of(this);
        QTextCursor caret = textCursor();
        if (!exact || !overwriteMode() || caret.hasSelection() || !caret.atBlockEnd() || exact->midEdit() ||
            !exact->continuesLine(caret.blockNumber()) || caret.block().next().length() <= 1)
            return;
        caret.setPosition(caret.position() + 1);
        crossingSeam_ = true;
        setTextCursor(caret);
        crossingSeam_ = false;
    });
}

void ExactTextEdit::seatViewOnWholePixel() {
    // The toolkit keeps the fraction of a pixel a scroll over rows of such heights left, and never drops
    // it: rows a font makes whole pixels high have such heights in pieces only while they are cut again.
    // The rows are drawn at whole pixels, but points are read with the fraction.
    const ExactPlainText* exact = ExactPlainText::of(this);
    const QTextLayout* rows = firstVisibleBlock().layout();
    if (!exact || exact->seamCount() == 0 || !rows || rows->lineCount() == 0)
        return;
    const qreal height = rows->lineAt(0).height();
    const qreal offset = contentOffset().y();
    if (height != std::round(height) || offset == std::round(offset))
        return;
    // A view whose updates are off takes its top row afresh, without a fraction: stepped away and back
    // there, quietly, so that nothing that follows the scroll bar takes it for a scroll.
    QScrollBar* bar = verticalScrollBar();
    const int row = bar->value();
    if (bar->maximum() == 0)
        return;
    const bool updates = viewport()->updatesEnabled();
    viewport()->setUpdatesEnabled(false);
    for (const int to : {row < bar->maximum() ? row + 1 : row - 1, row}) {
        {
            const QSignalBlocker quiet(bar);
            bar->setValue(to);
        }
        scrollContentsBy(0, 0);
    }
    viewport()->setUpdatesEnabled(updates);
    viewport()->update();
}

void ExactTextEdit::doSetTextCursor(const QTextCursor& cursor) {
    if (ExactPlainText* exact = ExactPlainText::of(this); exact && !crossingSeam_)
        exact->forgetStepCaret();
    // The toolkit scrolls to the caret before it tells it moved: along a joined row, to where the row held
    // whole puts it.
    if (auto* joined = qobject_cast<JoinedRowsLayout*>(document()->documentLayout()))
        joined->measureExactlyBefore(cursor.block());
    QPlainTextEdit::doSetTextCursor(cursor);
}

void ExactTextEdit::atPoint(const QPointF& point, const std::function<void()>& handle) {
    JoinedRowsLayout::atX(this, point.x(), handle);
}

void ExactTextEdit::mousePressEvent(QMouseEvent* event) {
    const bool triple =
        event->button() == Qt::LeftButton && doubleClicked_.isValid() &&
        !doubleClicked_.hasExpired(QApplication::doubleClickInterval()) &&
        (event->position() - doubleClickAt_).manhattanLength() < QApplication::startDragDistance();
    doubleClicked_.invalidate();
    wordFrom_ = wordTo_ = -1;
    atPoint(event->position(), [this, event] { QPlainTextEdit::mousePressEvent(event); });
    landOnSharedRow(event->position());
    if (triple)
        selectWholeLine();
}

void ExactTextEdit::selectWholeLine() {
    ExactPlainText* exact = ExactPlainText::of(this);
    QTextCursor selection = textCursor();
    if (!exact || !selection.hasSelection())
        return;
    // The toolkit selects the block clicked on and the line end after it.
    const QTextBlock clicked = document()->findBlock(selection.selectionStart());
    if (selection.selectionStart() != clicked.position())
        return;
    const auto [first, last] = exact->piecesOfLine(clicked);
    const int end = last.position() + last.length() - (last.next().isValid() ? 0 : 1);
    if (first.position() == selection.selectionStart() && end == selection.selectionEnd())
        return;
    selection.setPosition(first.position());
    selection.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(selection);
}

void ExactTextEdit::mouseMoveEvent(QMouseEvent* event) {
    const QTextCursor before = textCursor();
    atPoint(event->position(), [this, event] { QPlainTextEdit::mouseMoveEvent(event); });
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if (wordFrom_ >= 0)
        selectWordsTo(event->position(), before);
    else
        landOnSharedRow(event->position());
}

void ExactTextEdit::selectWordsTo(const QPointF& point, const QTextCursor& before) {
    const ExactPlainText* exact = ExactPlainText::of(this);
    if (!exact)
        return;
    const auto at = [&](int real) {
        QTextCursor cursor(document());
        cursor.setPosition(exact->documentPosition(real));
        return cursor;
    };
    const auto select = [&](QTextCursor selection, int caret) {
        selection.setPosition(exact->documentPosition(caret), QTextCursor::KeepAnchor);
        if (selection.anchor() != textCursor().anchor() || selection.position() != textCursor().position())
            setTextCursor(selection);
    };
    const int under = exact->realPosition(WrappedPiecesLayout::cursorAt(this, point.toPoint()).position());
    if (under >= wordFrom_ && under <= wordTo_) {
        select(at(wordFrom_), wordTo_);
        return;
    }
    // The word under the mouse counts only where it lies on one row and under the mouse's x.
    const std::optional<std::pair<int, int>> word = exact->wordAlong(under);
    const QTextCursor start = word ? at(word->first) : QTextCursor();
    const QTextCursor end = word ? at(word->second) : QTextCursor();
    const auto xOf = [this](const QTextCursor& cursor) {
        const QTextLine row = cursor.block().layout()->lineForTextPosition(cursor.positionInBlock());
        return contentOffset().x() + row.cursorToX(cursor.positionInBlock());
    };
    if (!word || word->first == word->second ||
        JoinedRowsLayout::cursorRect(this, start).top() != JoinedRowsLayout::cursorRect(this, end).top() ||
        point.x() < xOf(start) || point.x() > xOf(end)) {
        select(before, exact->realPosition(before.position()));
        return;
    }
    // From the double-clicked word's far end, as the toolkit keeps it whichever way the mouse goes.
    select(at(under < wordTo_ ? wordTo_ : wordFrom_),
           point.x() - xOf(start) < xOf(end) - point.x() ? word->first : word->second);
}

void ExactTextEdit::landOnSharedRow(const QPointF& point) {
    const QTextCursor found = JoinedRowsLayout::cursorAt(this, point.toPoint());
    const QTextCursor shown = WrappedPiecesLayout::cursorAt(this, point.toPoint());
    QTextCursor cursor = textCursor();
    const ExactPlainText* exact = ExactPlainText::of(this);
    if (!exact || shown.position() == found.position() ||
        exact->realPosition(cursor.position()) != exact->realPosition(found.position()))
        return;
    cursor.setPosition(shown.position(),
                       cursor.hasSelection() ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    setTextCursor(cursor);
}

void ExactTextEdit::selectWordOnSharedRow(const QPointF& point) {
    const QTextCursor found = JoinedRowsLayout::cursorAt(this, point.toPoint());
    const QTextCursor shown = WrappedPiecesLayout::cursorAt(this, point.toPoint());
    const QTextCursor selected = textCursor();
    if (shown.position() == found.position() || !(textInteractionFlags() & Qt::TextSelectableByMouse) ||
        found.position() < selected.selectionStart() || found.position() > selected.selectionEnd())
        return;
    QTextCursor word = shown;
    word.select(QTextCursor::WordUnderCursor);
    setTextCursor(word);
}

void ExactTextEdit::mouseReleaseEvent(QMouseEvent* event) {
    wordFrom_ = wordTo_ = -1;
    atPoint(event->position(), [this, event] { QPlainTextEdit::mouseReleaseEvent(event); });
}

void ExactTextEdit::dragMoveEvent(QDragMoveEvent* event) {
    atPoint(event->position(), [this, event] { QPlainTextEdit::dragMoveEvent(event); });
    markDropAtRowShown(event->position().toPoint());
}

void ExactTextEdit::markDropAtRowShown(const QPoint& point) {
    auto* control = findChild<QWidgetTextControl*>(QString(), Qt::FindDirectChildrenOnly);
    if (!control || !ExactPlainText::of(this))
        return;
    // The toolkit keeps the marker's place to itself, found by its own hit test.
    QTextCursor& marker =
        static_cast<QWidgetTextControlPrivate*>(QObjectPrivate::get(control))->dndFeedbackCursor;
    if (marker.isNull())
        return;
    const QTextCursor shown = WrappedPiecesLayout::cursorAt(this, point);
    if (shown.position() == marker.position())
        return;
    marker.setPosition(shown.position());
    viewport()->update();
}

void ExactTextEdit::contextMenuEvent(QContextMenuEvent* event) {
    const QList<QMenu*> before = findChildren<QMenu*>();
    atPoint(event->pos(), [this, event] { QPlainTextEdit::contextMenuEvent(event); });
    for (QMenu* menu : findChildren<QMenu*>()) {
        if (!before.contains(menu))
            holdRowOverMenuEdits(menu);
    }
}

void ExactTextEdit::holdRowOverMenuEdits(QMenu* menu) {
    auto* control = findChild<QWidgetTextControl*>(QString(), Qt::FindDirectChildrenOnly);
    if (!control)
        return;
    // Each item's edit as the toolkit's own slot makes it, Delete's where the text can be edited; neither
    // brings the caret into view after it.
    const std::pair<QString, std::function<void()>> edits[] = {
        {QStringLiteral("edit-cut"), [this] { cut(); }},
        {QStringLiteral("edit-delete"),
         [this] {
             if (textInteractionFlags() & Qt::TextEditable)
                 textCursor().removeSelectedText();
         }},
    };
    for (const auto& [item, edit] : edits) {
        QAction* action = menu->findChild<QAction*>(item, Qt::FindDirectChildrenOnly);
        if (!action || !disconnect(action, &QAction::triggered, control, nullptr))
            continue;
        connect(action, &QAction::triggered, this, [this, edit] {
            const ExactPlainText::HoldRowOverEdit held(ExactPlainText::of(this), false);
            edit();
        });
    }
}

void ExactTextEdit::paintEvent(QPaintEvent* event) {
    auto* joined = qobject_cast<JoinedRowsLayout*>(document()->documentLayout());
    if (!joined) {
        QPlainTextEdit::paintEvent(event);
        return;
    }
    // A row of pieces is drawn where it is shown: a line of millions of characters would else draw whole.
    const QRect exposed = event->rect();
    const qreal reach = fontMetrics().maxWidth();
    joined->setPaintSpan(JoinedRowsLayout::contentX(this, exposed.left()) - reach,
                         JoinedRowsLayout::contentX(this, exposed.right()) + reach);
    paintFirstRowsApart(event);
    paintSeamsInSelections(exposed);
    paintPieceEndsInSelections(exposed);
    joined->setPaintSpan(0, -1);
    paintSharedRowHead();
    paintRowAboveTop();
}

void ExactTextEdit::paintFirstRowsApart(QPaintEvent* event) {
    const WrappedPiecesLayout* wrapped = WrappedPiecesLayout::of(this);
    const QRect exposed = event->rect();
    // The rows in view that a piece's first row, drawn with an option of its own, goes on along.
    struct Band {
        int top = 0;
        int bottom = 0;
        std::vector<std::pair<QTextLayout*, QTextOption>> drawnWith;
    };
    std::vector<Band> bands;
    QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); wrapped && block.isValid() && offset.y() <= exposed.bottom();
         block = block.next()) {
        const QRectF bounds = blockBoundingRect(block);
        if (const std::optional<QTextOption> option = wrapped->firstRowDrawnWith(block)) {
            const QTextLine first = block.layout()->lineAt(0);
            const int top = int(std::floor(offset.y() + first.y()));
            const int bottom = int(std::ceil(offset.y() + first.y() + first.height())) - 1;
            if (bands.empty() || bands.back().top != top)
                bands.push_back({top, bottom, {}});
            bands.back().drawnWith.emplace_back(block.layout(), *option);
        }
        offset.ry() += bounds.height();
    }
    if (bands.empty()) {
        QPlainTextEdit::paintEvent(event);
        return;
    }
    // The toolkit draws a block's rows with one option: each such row is drawn on its own with the option
    // switched, the rest around them as they are.
    int from = exposed.top();
    const auto paintTo = [&](int to) {
        if (to >= from) {
            QPaintEvent part(
                QRect(exposed.left(), from, exposed.width(), to - from + 1).intersected(exposed));
            QPlainTextEdit::paintEvent(&part);
        }
        from = std::max(from, to + 1);
    };
    for (Band& band : bands) {
        if (band.bottom < from || band.top > exposed.bottom())
            continue;
        paintTo(band.top - 1);
        std::vector<QTextOption> kept;
        for (auto& [layout, option] : band.drawnWith) {
            kept.push_back(layout->textOption());
            layout->setTextOption(option);
        }
        paintTo(band.bottom);
        for (size_t each = 0; each < kept.size(); ++each)
            band.drawnWith[each].first->setTextOption(kept[each]);
    }
    paintTo(exposed.bottom());
}

void ExactTextEdit::paintSeamsInSelections(const QRect& exposed) {
    const ExactPlainText* exact = ExactPlainText::of(this);
    if (!exact || exact->seamCount() == 0 ||
        (lineWrapMode() != QPlainTextEdit::NoWrap && wordWrapMode() != QTextOption::NoWrap))
        return;
    const QAbstractTextDocumentLayout::PaintContext context = getPaintContext();
    // What the toolkit draws inverted, in its order: the selections with colours of their own and, in
    // overwrite mode, the character after the caret.
    struct Inverted {
        int start;
        int end;
        QBrush fill;
        QBrush text;
    };
    std::vector<Inverted> inverted;
    for (const QAbstractTextDocumentLayout::Selection& selection : context.selections)
        if (selection.cursor.hasSelection() && selection.format.background().style() != Qt::NoBrush &&
            selection.format.foreground().style() != Qt::NoBrush)
            inverted.push_back({selection.cursor.selectionStart(), selection.cursor.selectionEnd(),
                                selection.format.background(), selection.format.foreground()});
    const bool caretShown = context.cursorPosition >= 0 &&
                            (!isReadOnly() || (textInteractionFlags() & Qt::TextSelectableByKeyboard));
    const QTextBlock caretPiece = caretShown ? document()->findBlock(context.cursorPosition) : QTextBlock();
    // The caret is a bar but in overwrite mode before a character of its piece.
    const bool bar =
        caretPiece.isValid() &&
        (!overwriteMode() || context.cursorPosition == caretPiece.position() + caretPiece.length() - 1);
    if (caretPiece.isValid() && !bar)
        inverted.push_back(
            {context.cursorPosition, context.cursorPosition + 1, palette().text(), palette().base()});
    // How far a glyph's ink reaches past its advance.
    const QFontMetricsF metrics(document()->defaultFont());
    const int reach =
        int(std::ceil(std::max({-metrics.minLeftBearing(), -metrics.minRightBearing(), qreal(0)}))) + 1;
    // The pieces of the row under way that are drawn, one after another.
    std::vector<QTextBlock> row;
    QPainter painter(viewport());
    const QPointF offset = contentOffset();
    painter.setBrushOrigin(offset);
    painter.setPen(Qt::NoPen);
    const auto* joined = qobject_cast<const JoinedRowsLayout*>(document()->documentLayout());
    const auto paintRow = [&](qreal top) {
        // Glyphs coloured by formats of their own are drawn as the toolkit draws them.
        if (row.empty() || std::any_of(row.begin(), row.end(), [](const QTextBlock& piece) {
                return !piece.layout()->formats().isEmpty();
            })) {
            row.clear();
            return;
        }
        // As high as the line held whole, its baseline as low: a piece drawn in a font of its own may reach
        // higher or lower alone.
        JoinedRowsLayout::Reach whole = JoinedRowsLayout::Reach::of(row.front().layout()->lineAt(0));
        if (joined)
            whole.take(joined->rowReach(row.front()));
        const qreal height = whole.height();
        // How far a piece's row is drawn lower to stand on the row's baseline.
        const auto lowered = [&](const QTextLine& line) { return whole.ascent - line.ascent(); };
        // The glyphs of the row's pieces about `area` drawn with `text`, within the clip set.
        const auto drawGlyphs = [&](const QRect& area, const QBrush& text) {
            painter.setPen(QPen(text, 0));
            for (const QTextBlock& piece : row) {
                const QTextLine line = piece.layout()->lineAt(0);
                if (offset.x() + line.x() - reach < area.right() + 1 &&
                    offset.x() + line.x() + line.naturalTextWidth() + reach > area.left())
                    line.draw(&painter, QPointF(offset.x(), top + lowered(line)));
            }
            painter.setPen(Qt::NoPen);
        };
        // The x of a place on the row as on the line held whole, from far left to far right of the pieces
        // drawn.
        const auto xAt = [&](int position) {
            constexpr qreal far = 1e9;
            if (position < row.front().position())
                return -far;
            const QTextBlock& piece =
                *(std::upper_bound(row.begin(), row.end(), position,
                                   [](int at, const QTextBlock& each) { return at < each.position(); }) -
                  1);
            const QTextLine line = piece.layout()->lineAt(0);
            if (position < piece.position() + piece.length())
                return offset.x() + line.cursorToX(position - piece.position());
            // The line's own end, marked where selected on the line held whole too.
            return exact->continuesLine(piece.blockNumber())
                       ? far
                       : offset.x() + line.x() + line.naturalTextWidth() + height / 4;
        };
        // As the toolkit fills a stretch of a row: out to whole pixels.
        const auto filled = [&](const Inverted& range) {
            const qreal left = xAt(range.start);
            return QRectF(left, top, xAt(range.end) - left, height).toAlignedRect();
        };
        const qreal caretX = bar ? xAt(context.cursorPosition) : -1e9;
        // The caret bar as high as the row, where the toolkit draws it as high as its piece's own row: drawn
        // from the row's top, and below that again up from the row's foot. It inverts what it is drawn over,
        // so no pixel is drawn twice.
        const auto drawCaret = [&] {
            const QTextLine line = caretPiece.layout()->lineAt(0);
            const int position = context.cursorPosition - caretPiece.position();
            painter.setPen(context.palette.text().color());
            caretPiece.layout()->drawCursor(&painter, QPointF(offset.x(), top), position, cursorWidth());
            const qreal shorter = whole.ascent + whole.descent - line.ascent() - line.descent();
            if (shorter > 0) {
                painter.save();
                const int below = int(std::ceil(top + line.ascent() + line.descent() - 0.5));
                painter.setClipRect(QRect(0, below, viewport()->width(), viewport()->height()),
                                    Qt::IntersectClip);
                caretPiece.layout()->drawCursor(&painter, QPointF(offset.x(), top + shorter), position,
                                                cursorWidth());
                painter.restore();
            }
            painter.setPen(Qt::NoPen);
        };
        // The stretch of the row from x `from` to `to` drawn again as on the line held whole, where a
        // selection or the caret reaches it unless `always`: the background, each inverted stretch filled
        // and its glyphs drawn over it, the other glyphs, and the caret on top.
        const auto redraw = [&](qreal from, qreal to, bool always) {
            const QRect band = QRectF(from, top, to - from, height)
                                   .toAlignedRect()
                                   .intersected(viewport()->rect())
                                   .intersected(exposed);
            if (band.isEmpty())
                return;
            const bool caretInBand = caretX > band.left() - cursorWidth() && caretX < band.right() + 1;
            const bool touched =
                caretInBand || std::any_of(inverted.begin(), inverted.end(), [&](const Inverted& range) {
                    return filled(range).intersects(band);
                });
            if (!touched && !always)
                return;
            painter.setClipRect(band);
            painter.fillRect(band, viewport()->palette().brush(viewport()->backgroundRole()));
            QPainterPath done;
            for (const Inverted& range : inverted) {
                QPainterPath region;
                region.addRect(filled(range));
                painter.setClipRect(band);
                painter.setBrush(range.fill);
                painter.drawPath(region);
                painter.setClipPath(region, Qt::IntersectClip);
                drawGlyphs(band, range.text);
                done += region;
            }
            QPainterPath rest;
            rest.addRect(band);
            painter.setClipPath(rest - done);
            drawGlyphs(band, context.palette.text());
            painter.setClipRect(band);
            if (caretInBand)
                drawCaret();
            painter.setClipping(false);
        };
        // The toolkit draws a piece by its own row: one less high or on a higher baseline than the row is
        // drawn again, lowered onto the row's baseline as the toolkit draws it, each inverted stretch
        // filled above and under it to the row's top and bottom.
        std::vector<bool> apart(row.size(), false);
        for (size_t each = 0; each < row.size(); ++each) {
            const QTextBlock& piece = row[each];
            const QTextLine line = piece.layout()->lineAt(0);
            if (line.height() >= height && lowered(line) <= 0)
                continue;
            apart[each] = true;
            const qreal left = offset.x() + line.x();
            const bool goesOn = each + 1 < row.size() && piece.next() == row[each + 1];
            const qreal right = goesOn ? offset.x() + row[each + 1].layout()->lineAt(0).x()
                                       : left + line.naturalTextWidth() + height / 4;
            const QRect band =
                QRectF(std::floor(left) - reach, top, std::ceil(right) - std::floor(left) + 2 * reach, height)
                    .toAlignedRect()
                    .intersected(viewport()->rect())
                    .intersected(exposed);
            if (band.isEmpty())
                continue;
            const qreal y = top + lowered(line);
            const QRect own = QRectF(left, y, right - left, line.height()).toAlignedRect();
            const QRect above(band.left(), band.top(), band.width(), own.top() - band.top());
            const QRect under(band.left(), own.bottom() + 1, band.width(), band.bottom() - own.bottom());
            painter.setClipRect(band);
            painter.fillRect(band, viewport()->palette().brush(viewport()->backgroundRole()));
            // Its part of each inverted stretch, the line end marked only where the line ends.
            const int end =
                piece.position() + piece.length() - (exact->continuesLine(piece.blockNumber()) ? 1 : 0);
            QList<QTextLayout::FormatRange> formats;
            for (const Inverted& range : inverted) {
                const int from = std::max(range.start, piece.position());
                const int to = std::min(range.end, end);
                if (to <= from)
                    continue;
                QTextLayout::FormatRange format{from - piece.position(), to - from, {}};
                format.format.setBackground(range.fill);
                format.format.setForeground(range.text);
                formats.append(format);
                for (const QRect& rest : {above, under})
                    if (const QRect part = filled(range).intersected(rest); !part.isEmpty())
                        painter.fillRect(part, range.fill);
            }
            painter.setPen(context.palette.text().color());
            piece.layout()->draw(&painter, QPointF(offset.x(), y), formats, band);
            painter.setPen(Qt::NoPen);
            if (caretPiece == piece && caretX > band.left() - cursorWidth() && caretX < band.right() + 1)
                drawCaret();
            painter.setClipping(false);
        }
        // The toolkit fills and clips each piece's selection by the piece's own extent: about each seam a
        // selection or the caret reaches, or beside a piece drawn again, the band drawn again. It marks a
        // selected line end by a quarter of the row's height past the piece before, over the start of the
        // piece after: the band reaches past it.
        for (size_t each = 1; each < row.size(); ++each) {
            if (row[each - 1].next() != row[each])
                continue;
            const qreal seam = offset.x() + row[each].layout()->lineAt(0).x();
            redraw(std::floor(seam) - reach, std::ceil(seam + height / 4) + reach,
                   apart[each - 1] || apart[each]);
        }
        row.clear();
    };
    QTextBlock block = firstVisibleBlock();
    int number = block.blockNumber();
    qreal top = offset.y();
    for (; block.isValid() && top <= exposed.bottom(); block = block.next(), ++number) {
        const QRectF bounds = blockBoundingRect(block);
        // A piece beside the stretch painted is put far above it.
        const bool drawn = block.isVisible() && bounds.top() > -1e8 && block.layout()->lineCount() == 1;
        if (drawn)
            row.push_back(block);
        if (!exact->continuesLine(number) || bounds.height() > 0)
            paintRow(top);
        top += bounds.height();
    }
    paintRow(top);
}

void ExactTextEdit::paintPieceEndsInSelections(const QRect& exposed) {
    const WrappedPiecesLayout* layout = WrappedPiecesLayout::of(this);
    const ExactPlainText* exact = ExactPlainText::of(this);
    if (!layout || !exact || exact->seamCount() == 0 || lineWrapMode() == QPlainTextEdit::NoWrap ||
        wordWrapMode() == QTextOption::NoWrap)
        return;
    const QAbstractTextDocumentLayout::PaintContext context = getPaintContext();
    const QFontMetricsF metrics(document()->defaultFont());
    const int reach =
        int(std::ceil(std::max({-metrics.minLeftBearing(), -metrics.minRightBearing(), qreal(0)}))) + 1;
    QPainter painter(viewport());
    QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid() && offset.y() <= exposed.bottom();
         block = block.next()) {
        const QPointF origin = offset;
        offset.ry() += blockBoundingRect(block).height();
        const int end = block.position() + block.length() - 1;
        if (!exact->continuesLine(block.blockNumber()) || block.layout()->lineCount() == 0 ||
            std::none_of(context.selections.begin(), context.selections.end(),
                         [end](const QAbstractTextDocumentLayout::Selection& selection) {
                             return selection.cursor.selectionStart() <= end &&
                                    selection.cursor.selectionEnd() > end;
                         }))
            continue;
        // The toolkit marks the selected end of a piece as a line end, a quarter of its last row's height
        // past it, where the line held whole goes on along that row or wraps: that row drawn again about
        // it, with each piece on it.
        const QTextLine row = block.layout()->lineAt(block.layout()->lineCount() - 1);
        const QRectF text = row.naturalTextRect().translated(origin);
        const qreal left = std::min(text.right(), origin.x() + row.cursorToX(selectedUpTo(block)));
        const QRect band =
            QRectF(std::floor(left) - reach, text.top(),
                   std::ceil(text.right() - left + text.height() / 4) + 2 * reach + 1, text.height())
                .toAlignedRect()
                .intersected(viewport()->rect())
                .intersected(exposed);
        if (band.isEmpty())
            continue;
        painter.setClipping(false);
        painter.fillRect(band, viewport()->palette().brush(viewport()->backgroundRole()));
        QTextBlock from = block;
        QPointF at = origin;
        if (block.layout()->lineCount() == 1)
            while (layout->continuesRow(from)) {
                from = from.previous();
                at.ry() -= layout->blockBoundingRect(from).height();
            }
        for (QTextBlock piece = from;; piece = piece.next()) {
            painter.setClipRect(band);
            paintBlockWithin(painter, piece, at, band);
            if (!layout->rowGoesOn(piece) || (piece != block && piece.layout()->lineCount() > 1))
                break;
            at.ry() += layout->blockBoundingRect(piece).height();
        }
    }
}

int ExactTextEdit::selectedUpTo(const QTextBlock& block) const {
    // A piece the line goes on after has no line end of its own to mark; where the line wraps after it, the
    // spaces hanging at the end of its last row show unselected, as on a row the line held whole wraps at.
    const ExactPlainText* exact = ExactPlainText::of(this);
    const WrappedPiecesLayout* layout = WrappedPiecesLayout::of(this);
    if (!exact || !exact->continuesLine(block.blockNumber()))
        return block.length();
    const QString text = block.text();
    int last = int(text.size());
    while (layout && !layout->rowGoesOn(block) && last > 0 && text.at(last - 1) == u' ')
        --last;
    return last;
}

void ExactTextEdit::paintSharedRowHead() {
    const WrappedPiecesLayout* layout = WrappedPiecesLayout::of(this);
    QTextBlock block = firstVisibleBlock();
    if (!layout || !block.isValid() || !layout->continuesRow(block))
        return;
    // The toolkit draws from the first block in view: the part of its first row that pieces before it
    // hold is drawn here, with the selection on it.
    QPainter painter(viewport());
    const QPointF offset = contentOffset();
    const QRectF row(0, offset.y(), viewport()->width(), block.layout()->lineAt(0).height());
    while (layout->continuesRow(block)) {
        block = block.previous();
        const QRectF bounds = layout->blockBoundingRect(block);
        paintBlockWithin(painter, block, QPointF(offset.x(), offset.y() - bounds.height()), row);
    }
}

void ExactTextEdit::paintRowAboveTop() {
    const WrappedPiecesLayout* layout = WrappedPiecesLayout::of(this);
    const ExactPlainText* exact = ExactPlainText::of(this);
    const QTextBlock top = firstVisibleBlock();
    if (!layout || !exact || lineWrapMode() == QPlainTextEdit::NoWrap ||
        wordWrapMode() == QTextOption::NoWrap || !top.isValid() ||
        !exact->continuesLine(top.blockNumber() - 1) || top.layout()->lineCount() == 0)
        return;
    // The toolkit draws from the first block in view: where that piece's first row stands below the view's
    // top (its rows raised), the row before it on the line reaches into view above, and is drawn here.
    const QPointF offset = contentOffset();
    const QRectF above(0, 0, viewport()->width(), offset.y() + top.layout()->lineAt(0).y());
    if (above.height() <= 0)
        return;
    QPainter painter(viewport());
    painter.setClipRect(above);
    const QTextBlock before = top.previous();
    paintBlockWithin(painter, before,
                     QPointF(offset.x(), offset.y() - layout->blockBoundingRect(before).height()), above);
}

void ExactTextEdit::paintBlockWithin(QPainter& painter, const QTextBlock& block, const QPointF& origin,
                                     const QRectF& clip) {
    const WrappedPiecesLayout* layout = WrappedPiecesLayout::of(this);
    const QAbstractTextDocumentLayout::PaintContext context = getPaintContext();
    const bool caretShown = !isReadOnly() || (textInteractionFlags() & Qt::TextSelectableByKeyboard);
    QList<QTextLayout::FormatRange> selections;
    const int last = selectedUpTo(block);
    for (const QAbstractTextDocumentLayout::Selection& selection : context.selections) {
        const int start = selection.cursor.selectionStart() - block.position();
        const int end = std::min(selection.cursor.selectionEnd() - block.position(), last);
        if (end > start && start < block.length() && end > 0)
            selections.append({start, end - start, selection.format});
    }
    // The caret too, as the toolkit draws it in the blocks in view: the context leaves it out while it
    // blinks off. In overwrite mode it is the character after it shown inverted.
    const int caret = context.cursorPosition - block.position();
    const bool onCaret = caretShown && caret >= 0 && caret < block.length();
    if (onCaret && overwriteMode() && caret < block.length() - 1) {
        QTextLayout::FormatRange inverted{caret, 1, {}};
        inverted.format.setForeground(palette().base());
        inverted.format.setBackground(palette().text());
        selections.append(inverted);
    }
    // A piece within the row is drawn with its first row's option, where it has one of its own.
    const QTextOption kept = block.layout()->textOption();
    const std::optional<QTextOption> own = layout->firstRowDrawnWith(block);
    // Or where only its first row is drawn.
    const QTextLine first = block.layout()->lineAt(0);
    if (own && first.isValid() &&
        (block.layout()->lineCount() == 1 || clip.bottom() <= origin.y() + first.y() + first.height()))
        block.layout()->setTextOption(*own);
    block.layout()->draw(&painter, origin, selections, clip);
    block.layout()->setTextOption(kept);
    if (onCaret && (!overwriteMode() || caret == block.length() - 1)) {
        painter.setClipRect(clip);
        block.layout()->drawCursor(&painter, origin, caret, cursorWidth());
        painter.setClipping(false);
    }
}

QMimeData* ExactTextEdit::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    QString text;
    if (const ExactPlainText* exact = ExactPlainText::of(this)) {
        // Read from the lines: a very long line's seams are no characters.
        text = exact->textBetween(cursor.selectionStart(), cursor.selectionEnd());
    } else {
        // The selection names each line end it spans a paragraph separator.
        text = cursor.selectedText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    }
    auto* data = new QMimeData;
    data->setText(text);
    made_ = data;
    return data;
}

void ExactTextEdit::insertFromMimeData(const QMimeData* source) {
    if (!source || source->formats().isEmpty())
        return;
    ExactPlainText* exact = ExactPlainText::of(this);
    // A paste leaves the view at the row the line held whole keeps.
    const ExactPlainText::HoldRowOverEdit held(exact);
    if (exact && !dropping_ && source->hasText() && exact->insertInPieces(source->text(), true)) {
        exact->pastedAtCaret();
        return;
    }
    if (exact && exact->midEdit() && source->hasText() && !isReadOnly()) {
        // A move by drag, its text already taken out in the same edit: the toolkit would bring the caret
        // into view now, reading lines not laid out again yet, and crash. The drop does so once it ends.
        textCursor().insertFragment(QTextDocumentFragment::fromPlainText(source->text()));
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
    if (exact && !dropping_)
        exact->pastedAtCaret();
}

bool ExactTextEdit::ownDrag(const QDropEvent* event) const {
    // The toolkit's drag comes from the viewport; where no drag manager tells the source, the data does.
    const QObject* source = event->source();
    return source == this || source == viewport() || (made_ && event->mimeData() == made_.get());
}

void ExactTextEdit::dropEvent(QDropEvent* event) {
    const ExactPlainText::HoldRowOverEdit held(ExactPlainText::of(this));
    atPoint(event->position(), [this, event] { dropAt(event); });
}

void ExactTextEdit::dropAt(QDropEvent* event) {
    ExactPlainText* exact = ExactPlainText::of(this);
    const QMimeData* data = event->mimeData();
    const bool ownMove = ownDrag(event) && event->dropAction() == Qt::MoveAction;
    if (ownMove) {
        if (!isReadOnly() && moveSelection(event))
            return;
    } else if (exact && !isReadOnly() && data && data->hasText()) {
        // Text dropped from elsewhere, or a copy of the selection, goes in as a paste does, a very long line
        // in pieces.
        const QTextCursor before = textCursor();
        const QPoint shown(horizontalScrollBar()->value(), verticalScrollBar()->value());
        setTextCursor(WrappedPiecesLayout::cursorAt(this, event->position().toPoint()));
        if (exact->insertInPieces(data->text(), true)) {
            // The drop's place marker goes as it would after the toolkit's own drop.
            QDragLeaveEvent leave;
            QPlainTextEdit::dragLeaveEvent(&leave);
            event->acceptProposedAction();
            setFocus(Qt::MouseFocusReason);
            return;
        }
        // The view the caret brought a row on goes back: the toolkit's drop reads the point in it.
        setTextCursor(before);
        horizontalScrollBar()->setValue(shown.x());
        verticalScrollBar()->setValue(shown.y());
    }
    if (exact && !isReadOnly() && data && data->hasText() && dropOnSharedRow(event))
        return;
    dropping_ = true;
    QPlainTextEdit::dropEvent(event);
    dropping_ = false;
    if (exact)
        exact->tidyPieces(true);
}

bool ExactTextEdit::dropOnSharedRow(QDropEvent* event) {
    const QPoint point = event->position().toPoint();
    const QTextCursor shown = WrappedPiecesLayout::cursorAt(this, point);
    if (shown.position() == JoinedRowsLayout::cursorAt(this, point).position())
        return false;
    // Put in as the toolkit's drop puts it, at the piece under the point rather than the last on the row.
    QDragLeaveEvent leave;
    QPlainTextEdit::dragLeaveEvent(&leave);
    setTextCursor(shown);
    QTextCursor edit(shown);
    edit.beginEditBlock();
    dropping_ = true;
    insertFromMimeData(event->mimeData());
    dropping_ = false;
    edit.endEditBlock();
    ExactPlainText::of(this)->tidyPieces(true);
    ensureCursorVisible();
    event->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
    return true;
}

bool ExactTextEdit::moveSelection(QDropEvent* event) {
    QTextCursor selection = textCursor();
    const QMimeData* data = event->mimeData();
    if (!selection.hasSelection() || !data || !data->hasText())
        return false;
    const QTextCursor insertion = WrappedPiecesLayout::cursorAt(this, event->position().toPoint());
    QDragLeaveEvent leave;
    QPlainTextEdit::dragLeaveEvent(&leave);
    // Accepted as a move: the drag, seeing this editor as its target, takes nothing out itself.
    event->setDropAction(Qt::MoveAction);
    event->accept();
    setFocus(Qt::MouseFocusReason);
    ExactPlainText* exact = ExactPlainText::of(this);
    const auto real = [exact](int position) { return exact ? exact->realPosition(position) : position; };
    const int at = real(insertion.position());
    // Let go over itself: nothing moves.
    if (at >= real(selection.selectionStart()) && at <= real(selection.selectionEnd()))
        return true;
    {
        // The caret goes to the drop unheard and before the edit, as the toolkit's own drop puts it: the
        // selection taken out is the one the drop began with, and the lines there are laid out.
        const QSignalBlocker unheard(this);
        setTextCursor(insertion);
    }
    QTextCursor edit(insertion);
    edit.beginEditBlock();
    selection.removeSelectedText();
    // Put in at the caret, which ends after it.
    textCursor().insertFragment(QTextDocumentFragment::fromPlainText(data->text()));
    edit.endEditBlock();
    if (exact)
        exact->tidyPieces(true);
    ensureCursorVisible();
    return true;
}

namespace {

// A key the toolkit puts in as text: a printable character or a tab, without Ctrl.
bool typesText(const QKeyEvent* event) {
    const QString text = event->text();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (text.isEmpty() || modifiers == Qt::ControlModifier ||
        modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return text.at(0).isPrint() || text.at(0) == u'\t';
}

} // namespace

void ExactTextEdit::keyPressEvent(QKeyEvent* event) {
    ExactPlainText* exact = ExactPlainText::of(this);
    const ExactPlainText::HoldRowOverEdit held(exact);
    if (exact && !isReadOnly() && typesText(event)) {
        exact->typeKey(event->text(), [this, event] { QPlainTextEdit::keyPressEvent(event); });
        event->accept();
        return;
    }
    if (exact && exact->deleteKey(event)) {
        event->accept();
        return;
    }
    const bool nextWord =
        event->matches(QKeySequence::MoveToNextWord) || event->matches(QKeySequence::SelectNextWord);
    const bool previousWord =
        event->matches(QKeySequence::MoveToPreviousWord) || event->matches(QKeySequence::SelectPreviousWord);
    const int revision = document()->revision();
    const QTextCursor before = textCursor();
    QPlainTextEdit::keyPressEvent(event);
    if (!exact)
        return;
    // A word a piece's edge cuts is one word: a move by words goes on past the seam inside it.
    const bool selecting =
        event->matches(QKeySequence::SelectNextWord) || event->matches(QKeySequence::SelectPreviousWord);
    for (int pieces = 0; (nextWord || previousWord) && pieces < 1024 &&
                         exact->seamInWordAt(textCursor().position(), nextWord);
         ++pieces) {
        QTextCursor cursor = textCursor();
        cursor.setPosition(cursor.position() + (nextWord ? 1 : -1),
                           selecting ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        setTextCursor(cursor);
        QPlainTextEdit::keyPressEvent(event);
    }
    if (nextWord || previousWord || event->matches(QKeySequence::MoveToNextChar) ||
        event->matches(QKeySequence::SelectNextChar) || event->matches(QKeySequence::MoveToPreviousChar) ||
        event->matches(QKeySequence::SelectPreviousChar))
        exact->caretOffRowEnd();
    exact->tidyPieces();
    // The toolkit brought the caret into view after an edit or a move, but not on a piece without a row
    // of its own.
    if (document()->revision() != revision || textCursor() != before)
        exact->showCaretOnSharedRow();
}

void ExactTextEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        doubleClicked_.start();
        doubleClickAt_ = event->position();
    }
    atPoint(event->position(), [this, event] { QPlainTextEdit::mouseDoubleClickEvent(event); });
    ExactPlainText* exact = ExactPlainText::of(this);
    if (!exact)
        return;
    if (event->button() == Qt::LeftButton)
        selectWordOnSharedRow(event->position());
    if (!textCursor().hasSelection())
        return;
    // The word selected goes on across the seams inside it.
    QTextCursor word = textCursor();
    int start = word.selectionStart();
    int end = word.selectionEnd();
    for (int pieces = 0; pieces < 1024 && exact->seamInWordAt(end, true); ++pieces) {
        QTextCursor next(document());
        next.setPosition(end + 1);
        next.movePosition(QTextCursor::EndOfWord);
        end = next.position();
    }
    for (int pieces = 0; pieces < 1024 && exact->seamInWordAt(start, false); ++pieces) {
        QTextCursor before(document());
        before.setPosition(start - 1);
        before.movePosition(QTextCursor::StartOfWord);
        start = before.position();
    }
    // A drag on from the word is followed here while the text has seams; without any, the toolkit's is right.
    if (event->button() == Qt::LeftButton && (textInteractionFlags() & Qt::TextSelectableByMouse) &&
        exact->seamCount() > 0) {
        wordFrom_ = exact->realPosition(start);
        wordTo_ = exact->realPosition(end);
    }
    if (start == word.selectionStart() && end == word.selectionEnd())
        return;
    const bool backwards = word.position() < word.anchor();
    word.setPosition(backwards ? end : start);
    word.setPosition(backwards ? start : end, QTextCursor::KeepAnchor);
    setTextCursor(word);
}

void ExactTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    ExactPlainText* exact = ExactPlainText::of(this);
    const ExactPlainText::HoldRowOverEdit held(exact);
    QPlainTextEdit::inputMethodEvent(event);
    if (exact)
        exact->tidyPieces(true);
}

QVariant ExactTextEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query != Qt::ImSurroundingText && query != Qt::ImCursorPosition && query != Qt::ImAnchorPosition)
        return QPlainTextEdit::inputMethodQuery(query);
    const QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    const int length = block.length() - 1;
    if (length <= 2 * SurroundingReach)
        return QPlainTextEdit::inputMethodQuery(query);
    // The stretch of the line around the caret, on whole characters; the caret and the anchor are told
    // within it, as Qt tells them within the line.
    const int caret = cursor.positionInBlock();
    int from = qMax(0, caret - SurroundingReach);
    int to = qMin(length, caret + SurroundingReach);
    QTextCursor stretch(block);
    stretch.setPosition(block.position() + from);
    stretch.setPosition(block.position() + to, QTextCursor::KeepAnchor);
    QString surrounding = stretch.selectedText();
    keepWholeCharacters(surrounding, from, to, length);
    switch (query) {
    case Qt::ImSurroundingText:
        return surrounding;
    case Qt::ImCursorPosition:
        return caret - from;
    default:
        return qBound(0, cursor.anchor() - block.position() - from, to - from);
    }
}
