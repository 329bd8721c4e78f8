#include "shell/controls/RowHeaderLabel.h"

#include "shell/theme/ThemeColors.h"

#include <QMouseEvent>
#include <QPainter>

RowHeaderLabel::RowHeaderLabel(QWidget* parent) : QLabel(parent) {
    setFont(ThemeColors::RowLabelHeaderFont());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, ThemeColors::RowLabelHeaderForeColor());
    palette.setColor(QPalette::Window, ThemeColors::RowLabelHeaderBackColor());
    setPalette(palette);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setContentsMargins(3, 0, 3, 0);
}

void RowHeaderLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(ThemeColors::RowBorderColor(), 1));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void RowHeaderLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit touched();
    event->accept();
}
