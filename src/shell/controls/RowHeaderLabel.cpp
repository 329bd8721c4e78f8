/*
 * Paints the whole label itself: the shortened title first, then the bottom border over it.
 * Colours, font and border are read from the theme once, in the constructor.
 */
#include "shell/controls/RowHeaderLabel.h"

#include "shell/controls/ThemedLabelStyle.h"
#include "shell/theme/Theme.h"

#include <QPainter>

RowHeaderLabel::RowHeaderLabel(QWidget* parent) : QLabel(parent) {
    const auto theme = Theme::current();
    styleLabel(this, theme->RowLabelHeaderBackColor(), theme->RowLabelHeaderForeColor(),
               theme->RowLabelHeaderFont());
    borderColor_ = theme->RowBorderColor();
    borderWidth_ = theme->RowBorderWidth();
}

QRect RowHeaderLabel::textArea() const {
    return contentsRect().adjusted(TextInset, 0, -TextInset, 0);
}

// A label 8 wide without margins has 8 - 2 * 4 = 0 left for its title and shows none.
QString RowHeaderLabel::shownText() const {
    const int width = textArea().width();
    return width > 0 ? fontMetrics().elidedText(text(), Qt::ElideRight, width) : QString();
}

void RowHeaderLabel::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    const QString shown = shownText();
    if (!shown.isEmpty()) {
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(textArea(), static_cast<int>(alignment()), shown);
    }
    // A hairline is still drawn one pixel high, so thin borders stay visible.
    const qreal width = qMax<qreal>(borderWidth_, 1.0);
    // For a border of 0.5 in a label 30 high, the line starts at 29 and is 1 high.
    painter.fillRect(QRectF(0, height() - width, this->width(), width), borderColor_);
}
