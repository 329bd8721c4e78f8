/*
 * Lays out a table cell with a one-line title above a block of wrapped text. Each layout pass
 * settles the title first, since its height decides where the text starts and how much height is
 * left.
 */
#include "forms/cells/FmTextCell.h"

#include <QFontMetricsF>
#include <QLabel>

namespace {

constexpr double kMinimumPointSize = 9;

// The label's own font, made smaller until its text fits the width.
void shrinkToFit(QLabel* label, QFont font, int width) {
    // A font sized in pixels reports -1 here; the label then keeps the font it has.
    if (font.pointSizeF() <= 0)
        return;
    // Whole-point steps can end just below the minimum: 9.5 still exceeds 9 and becomes 8.5.
    while (font.pointSizeF() > kMinimumPointSize &&
           QFontMetricsF(font).horizontalAdvance(label->text()) > width)
        font.setPointSizeF(font.pointSizeF() - 1);
    label->setFont(font);
}

} // namespace

FmTextCell::FmTextCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(CellStyle::Subtitle, reuseIdentifier, parent) {
    detailTextLabel()->setWordWrap(true);
    detailTextLabel()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    titleFont_ = textLabel()->font();
}

void FmTextCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int width = contentView()->width() - 2 * Margin;
    const int height = contentView()->height();
    QLabel* title = textLabel();
    QLabel* text = detailTextLabel();
    int top = 10;
    if (title->text().isEmpty()) {
        title->setGeometry(Margin, 0, qMax(0, width), 0);
    } else {
        shrinkToFit(title, titleFont_, width);
        const int titleHeight = title->sizeHint().height();
        title->setGeometry(Margin, top, qMax(0, width), titleHeight);
        top += titleHeight + 4;
    }
    // With a title 20 high, the text starts at 34 and gets 56 of a 100-high row.
    text->setGeometry(Margin, top, qMax(0, width), qMax(0, height - top - 10));
}
