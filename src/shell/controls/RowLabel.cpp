#include "shell/controls/RowLabel.h"

#include "shell/theme/ThemeColors.h"

RowLabel::RowLabel(QWidget* parent) : QLabel(parent) {
    setFont(ThemeColors::RowLabelFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, ThemeColors::RowLabelForeColor());
    setPalette(palette);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setContentsMargins(3, 0, 3, 0);
}
