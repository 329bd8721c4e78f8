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

void RowHeaderLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    QPainter painter(this);
    // A hairline is still drawn one pixel high, so thin borders stay visible.
    const qreal width = qMax<qreal>(borderWidth_, 1.0);
    painter.fillRect(QRectF(0, height() - width, this->width(), width), borderColor_);
}
