#include "reports/pdf/DoralinPageLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

namespace {

QTextTable* largestTable(QTextFrame* frame, QTextTable* best) {
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            if (!best || table->rows() > best->rows())
                best = table;
        }
        best = largestTable(child, best);
    }
    return best;
}

} // namespace

DoralinPageLayout::DoralinPageLayout(const DoralinRenderedPage& page, QSizeF pageSize)
    : pageSize_(pageSize), listLength_(page.listLength) {
    const qreal width = pageSize.width() - 2 * Inset;
    header_ = std::make_unique<DoralinSectionDocument>(page.header, width);
    content_ = std::make_unique<DoralinSectionDocument>(page.content, width);
    footer_ = std::make_unique<DoralinSectionDocument>(page.footer, width);

    // The page's items are the last rows of the content's largest table, one row each.
    QTextTable* table = largestTable(content_->rootFrame(), nullptr);
    if (!table || page.listLength < 2 || table->rows() < page.listLength)
        return;
    table_ = table;
    items_ = page.listLength;
    firstItemRow_ = table->rows() - int(items_);
    // Rows are spaced alike: a row after the last starts as far below it as the last below the one before.
    const int last = table->rows() - 1;
    itemsEnd_ = rowBottom(last) + (rowTop(last) - rowBottom(last - 1));
}

DoralinPageLayout::~DoralinPageLayout() = default;

QString DoralinPageLayout::error() const {
    for (const auto* part : {header_.get(), content_.get(), footer_.get()}) {
        if (!part->error().isEmpty())
            return part->error();
    }
    return {};
}

qreal DoralinPageLayout::contentSpace() const {
    return pageSize_.height() - 2 * Inset - headerHeight() - footerHeight();
}

bool DoralinPageLayout::fits() const {
    return (shownItems_ < 0 ? contentHeight() : contentHeightFor(shownItems_)) <= contentSpace();
}

qreal DoralinPageLayout::rowTop(int row) const {
    const QTextTableCell cell = table_->cellAt(row, 0);
    return content_->documentLayout()->blockBoundingRect(cell.firstCursorPosition().block()).top();
}

qreal DoralinPageLayout::rowBottom(int row) const {
    QAbstractTextDocumentLayout* layout = content_->documentLayout();
    qreal bottom = 0;
    for (int column = 0; column < table_->columns(); ++column) {
        const QTextTableCell cell = table_->cellAt(row, column);
        if (cell.isValid())
            bottom = qMax(bottom, layout->blockBoundingRect(cell.lastCursorPosition().block()).bottom());
    }
    return bottom;
}

qreal DoralinPageLayout::contentHeightFor(qsizetype count) const {
    if (!table_ || count < 1)
        return -1;
    if (count >= items_)
        return contentHeight();
    return contentHeight() - (itemsEnd_ - rowTop(firstItemRow_ + int(count)));
}

bool DoralinPageLayout::tableEndsContent() const {
    if (table_->format().border() > 0)
        return false;
    const QTextTableCellFormat cell = table_->cellAt(firstItemRow_, 0).format().toTableCellFormat();
    if (cell.topBorder() > 0 || cell.bottomBorder() > 0)
        return false;
    // Nothing but empty blocks after the table.
    for (QTextBlock block = content_->findBlock(table_->lastPosition() + 1); block.isValid();
         block = block.next()) {
        if (!block.text().trimmed().isEmpty())
            return false;
    }
    return true;
}

bool DoralinPageLayout::showFirst(qsizetype count) {
    if (!table_ || count < 1 || count >= items_ || !tableEndsContent())
        return false;
    const QTextTableCell next = table_->cellAt(firstItemRow_ + int(count), 0);
    const QTextTableCellFormat format = next.format().toTableCellFormat();
    const qreal padding = format.hasProperty(QTextFormat::TableCellTopPadding)
                              ? format.topPadding()
                              : table_->format().cellPadding();
    // Half a point short of the next row, so none of it is drawn (not even clipped, which text tools
    // would still read).
    shownHeight_ = rowTop(firstItemRow_ + int(count)) - padding - 0.5;
    shownItems_ = count;
    return true;
}

qreal DoralinPageLayout::contentBreak(qreal from, qreal limit) const {
    // Every line of the content, table cells included, as its top and bottom in the content.
    QList<QPair<qreal, qreal>> lines;
    QAbstractTextDocumentLayout* layout = content_->documentLayout();
    for (QTextBlock block = content_->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* text = block.layout();
        if (!text || text->lineCount() == 0)
            continue;
        const qreal top = layout->blockBoundingRect(block).top();
        for (int i = 0; i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            lines.append({top + line.y(), top + line.y() + line.height()});
        }
    }
    // Lines of cells side by side need not line up: moving above one may cross another.
    constexpr qreal slack = 0.01;
    qreal cut = limit;
    for (bool moved = true; moved;) {
        moved = false;
        for (const auto& [top, bottom] : std::as_const(lines)) {
            if (top < cut - slack && bottom > cut + slack) {
                cut = top;
                moved = true;
            }
        }
    }
    return cut > from + slack ? cut : limit;
}

void DoralinPageLayout::showSlice(qreal top, qreal bottom) {
    sliceTop_ = top;
    sliceBottom_ = bottom;
}

// Qt draws a paragraph from the line before the first one inside the clip, leaving that line to the
// clip; a PDF keeps its text all the same, so the line the page before ended with would be read twice.
// Paragraphs going on over the top of the slice are drawn line by line here instead.
void DoralinPageLayout::drawSlice(QPainter* painter, qreal width) const {
    constexpr qreal slack = 0.01;
    // Half a point inside the slice, so lines ending or starting at its edges are not drawn at all.
    const QRectF slice(0, sliceTop_ + 0.5, width, qMax<qreal>(sliceBottom_ - sliceTop_ - 1, 0));
    QAbstractTextDocumentLayout* layout = content_->documentLayout();
    QList<QTextBlock> across;
    for (QTextBlock block = content_->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* text = block.layout();
        if (!block.isVisible() || !text || text->lineCount() < 2)
            continue;
        const qreal top = layout->blockBoundingRect(block).top();
        const QTextLine last = text->lineAt(text->lineCount() - 1);
        if (top < sliceTop_ - slack && top + last.y() + last.height() > sliceTop_ + slack)
            across.append(block);
    }
    for (QTextBlock& block : across)
        block.setVisible(false);
    painter->save();
    painter->setClipRect(slice, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = slice;
    layout->draw(painter, context);
    for (QTextBlock& block : across) {
        block.setVisible(true);
        const QTextLayout* text = block.layout();
        const QPointF origin = layout->blockBoundingRect(block).topLeft();
        for (int i = 0; i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            const qreal lineTop = origin.y() + line.y();
            // The slice's own lines; a line taller than a page (a picture) on every page it crosses.
            const bool starts = lineTop >= sliceTop_ - slack && lineTop < sliceBottom_ - slack;
            const bool crosses = line.height() > sliceBottom_ - sliceTop_ && lineTop < sliceBottom_ &&
                                 lineTop + line.height() > sliceTop_;
            if (starts || crosses)
                line.draw(painter, origin);
        }
    }
    painter->restore();
}

void DoralinPageLayout::moveToThread(QThread* thread) {
    header_->moveToThread(thread);
    content_->moveToThread(thread);
    footer_->moveToThread(thread);
}

void DoralinPageLayout::draw(QPainter* painter) const {
    const qreal width = pageSize_.width() - 2 * Inset;
    painter->save();
    painter->translate(Inset, Inset);
    header_->drawContents(painter, QRectF(0, 0, width, headerHeight()));
    painter->restore();

    painter->save();
    if (sliceTop_ >= 0) {
        painter->translate(Inset, Inset + headerHeight() - sliceTop_);
        drawSlice(painter, width);
    } else {
        qreal contentCut = qMax<qreal>(contentSpace(), 0);
        if (shownHeight_ >= 0)
            contentCut = qMin(contentCut, shownHeight_);
        painter->translate(Inset, Inset + headerHeight());
        content_->drawContents(painter, QRectF(0, 0, width, contentCut));
    }
    painter->restore();

    painter->save();
    painter->translate(Inset, pageSize_.height() - Inset - footer_->height());
    footer_->drawContents(painter, QRectF(0, 0, width, footer_->height()));
    painter->restore();
}
