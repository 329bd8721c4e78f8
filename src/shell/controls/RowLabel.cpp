/*
 * Draws a cell's text, leaving rich text and text that fits to QLabel and painting only an
 * overlong value itself, with an ellipsis.
 */
#include "shell/controls/RowLabel.h"

#include "shell/controls/RowHeaderLabel.h"
#include "shell/controls/ThemedLabelStyle.h"
#include "shell/theme/Theme.h"

#include <QPainter>

RowLabel::RowLabel(QWidget* parent) : QLabel(parent) {
    const auto theme = Theme::current();
    styleLabel(this, theme->RowLabelBackColor(), theme->RowLabelForeColor(), theme->RowLabelFont());
    // In line with its column's title.
    setIndent(RowHeaderLabel::TextInset);
}

void RowLabel::paintEvent(QPaintEvent* event) {
    // The indent comes off both sides: a cell 100 wide without margins holds 92 of text.
    const QRect area = contentsRect().adjusted(indent(), 0, -indent(), 0);
    if (textFormat() == Qt::RichText || fontMetrics().horizontalAdvance(text()) <= area.width()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    // A cell narrower than its two indents would give a negative width, hence the lower bound of
    // 0.
    painter.drawText(area, static_cast<int>(alignment()),
                     fontMetrics().elidedText(text(), Qt::ElideRight, qMax(0, area.width())));
}
