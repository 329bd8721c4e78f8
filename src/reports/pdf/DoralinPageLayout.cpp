#include "reports/pdf/DoralinPageLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextFrame>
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

DoralinPageLayout::DoralinPageLayout(const DoralinRenderedPage& page, QSizeF pageSize, QPaintDevice* device)
    : pageSize_(pageSize) {
    const qreal width = pageSize.width() - 2 * Inset;
    header_ = std::make_unique<DoralinSectionDocument>(page.header, width, device);
    content_ = std::make_unique<DoralinSectionDocument>(page.content, width, device);
    footer_ = std::make_unique<DoralinSectionDocument>(page.footer, width, device);
    findItemRows(page.listLength);
}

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

void DoralinPageLayout::findItemRows(qsizetype items) {
    QTextTable* table = largestTable(content_->rootFrame(), nullptr);
    if (!table || items < 2 || table->rows() < items)
        return;
    QAbstractTextDocumentLayout* layout = content_->documentLayout();
    QVector<qreal> bottoms;
    for (int row = table->rows() - int(items); row < table->rows(); ++row) {
        qreal top = std::numeric_limits<qreal>::max();
        qreal bottom = 0;
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            if (!cell.isValid() || cell.row() != row)
                continue;
            top = qMin(top, layout->blockBoundingRect(cell.firstCursorPosition().block()).top());
            bottom = qMax(bottom, layout->blockBoundingRect(cell.lastCursorPosition().block()).bottom());
        }
        itemTops_.append(top);
        bottoms.append(bottom);
    }
    // Rows are spaced alike: a row after the last would start as far below it as the last starts below
    // the one before.
    const qsizetype last = itemTops_.size() - 1;
    itemTops_.append(bottoms[last] + (itemTops_[last] - bottoms[last - 1]));
}

qreal DoralinPageLayout::contentHeightFor(qsizetype count) const {
    if (itemTops_.isEmpty() || count < 1)
        return -1;
    const qsizetype items = itemTops_.size() - 1;
    if (count >= items)
        return contentHeight();
    return contentHeight() - (itemTops_[items] - itemTops_[count]);
}

void DoralinPageLayout::draw(QPainter* painter) const {
    const qreal width = pageSize_.width() - 2 * Inset;
    painter->save();
    painter->translate(Inset, Inset);
    header_->drawContents(painter, QRectF(0, 0, width, headerHeight()));
    painter->restore();

    painter->save();
    painter->translate(Inset, Inset + headerHeight());
    content_->drawContents(painter, QRectF(0, 0, width, qMax<qreal>(contentSpace(), 0)));
    painter->restore();

    painter->save();
    painter->translate(Inset, pageSize_.height() - Inset - footer_->height());
    footer_->drawContents(painter, QRectF(0, 0, width, footer_->height()));
    painter->restore();
}
