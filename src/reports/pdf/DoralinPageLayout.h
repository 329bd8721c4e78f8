#pragma once

#include "reports/pdf/DoralinSectionDocument.h"
#include "reports/pdf/DoralinTemplate.h"

#include <QSizeF>
#include <QVector>
#include <memory>

class QPainter;
class QTextTable;
class QThread;

// The three parts of one rendered page laid out on a page: the header at the top, the footer at the
// bottom, each with 20 points of inset and 20 points of space, and the content between them.
class DoralinPageLayout {
public:
    static constexpr qreal Inset = 20;

    DoralinPageLayout(const DoralinRenderedPage& page, QSizeF pageSize);
    ~DoralinPageLayout();

    // Why a part could not be laid out (an image it names); empty when all went well.
    QString error() const;

    qreal headerHeight() const { return header_->height() + Inset; }
    qreal footerHeight() const { return footer_->height() + Inset; }
    // The height left for the content; at or below zero when the header and footer fill the page.
    qreal contentSpace() const;
    qreal contentHeight() const { return content_->height(); }
    // Whether the content, or the first items shown (showFirst), fits its space.
    bool fits() const;

    // How tall the content would be with only the first count of the page's items, read from where the
    // item rows of the content's largest table start; -1 when the content has no such rows.
    qreal contentHeightFor(qsizetype count) const;
    // Shows only the first count items when the rows after them can simply be left undrawn: the table
    // ends the content and has no border below. False when a fresh layout is needed.
    bool showFirst(qsizetype count);

    // The number of items the page was rendered with.
    qsizetype listLength() const { return listLength_; }

    // Where a content taller than its space is cut between two pages: the lowest point at or above
    // `limit`, and below `from`, that no line of the content crosses; `limit` itself when one line alone
    // is taller than the space.
    qreal contentBreak(qreal from, qreal limit) const;
    // Draws only the content between top and bottom, at the top of the content's space: one page of a
    // content that goes on over several.
    void showSlice(qreal top, qreal bottom);

    // Hands the parts to another thread, for a layout made on the pool.
    void moveToThread(QThread* thread);

    // Draws the page at the painter's origin; the content is cut at its space.
    void draw(QPainter* painter) const;

private:
    // Draws the slice of the content, each of its lines once.
    void drawSlice(QPainter* painter, qreal width) const;
    qreal rowTop(int row) const;
    qreal rowBottom(int row) const;
    bool tableEndsContent() const;

    QSizeF pageSize_;
    std::unique_ptr<DoralinSectionDocument> header_;
    std::unique_ptr<DoralinSectionDocument> content_;
    std::unique_ptr<DoralinSectionDocument> footer_;
    QTextTable* table_ = nullptr;
    // The table row of the first item, the number of items, and where a row after the last would start.
    int firstItemRow_ = 0;
    qsizetype items_ = 0;
    qreal itemsEnd_ = 0;
    // Where the content is cut when only the first items are shown; -1 shows it all.
    qreal shownHeight_ = -1;
    qsizetype shownItems_ = -1;
    qsizetype listLength_ = 0;
    // The part of the content drawn on this page when it goes on over several; top -1 draws from the start.
    qreal sliceTop_ = -1;
    qreal sliceBottom_ = -1;
};
