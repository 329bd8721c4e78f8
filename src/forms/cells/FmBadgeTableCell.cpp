/*
 * Draws a badge row: a label paints a filled capsule behind its own text, and the cell places that
 * label at the right end on each layout pass. The cell measures the text and hands the frame to
 * the label, which widens it for the round ends; the title is then narrowed if the two come too
 * close.
 */
#include "forms/cells/FmBadgeTableCell.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

FmBadgeLabel::FmBadgeLabel(QWidget* parent) : QLabel(parent) {
    resize(100, 20);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    setAutoFillBackground(false);
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(14);
    setFont(bold);
    setAlignment(Qt::AlignCenter);
}

void FmBadgeLabel::setBadgeColor(const QColor& color) {
    badgeColor_ = color;
    update();
}

void FmBadgeLabel::setFrame(const QRect& frame) {
    const int side = frame.height() / 3;
    setGeometry(frame.adjusted(-side, 0, side, 0));
}

void FmBadgeLabel::paintEvent(QPaintEvent* event) {
    {
        // The painter must end with this block, because QLabel's own painting opens another one on
        // the same widget.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area = rect();
        const double radius = area.height() / 2;
        QPainterPath capsule;
        capsule.addRoundedRect(area, radius, radius);
        painter.fillPath(capsule, badgeColor_);
    }
    QLabel::paintEvent(event);
}

FmBadgeTableCell::FmBadgeTableCell(QWidget* parent)
    : FmTableViewCell(QStringLiteral("FenmarchformBadgeElement"), parent),
      badge_(new FmBadgeLabel(contentView())) {
    setSelectionStyle(SelectionStyle::None);
}

QColor FmBadgeTableCell::tintColor() const {
    return palette().color(QPalette::Highlight);
}

void FmBadgeTableCell::layoutSubviews() {
    FmTableViewCell::layoutSubviews();
    const int contentWidth = contentView()->width();
    const int contentHeight = contentView()->height();
    const QSize size = QFontMetrics(badge_->font()).size(Qt::TextSingleLine, badge_->text());
    // In a 320 by 44 content view, a 24 by 16 text gets x 286 and y 15; setFrame then widens it by
    // 5 on both sides, to span 281 to 315.
    badge_->setFrame(QRect(contentWidth - size.width() - 10, (contentHeight - size.height()) / 2 + 1,
                           size.width(), size.height()));
    QLabel* title = textLabel();
    if (size.width() + 40 + title->width() > contentWidth)
        title->resize(qMax(0, title->width() - size.width()), title->height());
}
