#include "shell/controls/MetroLabel.h"

#include "platform/ui/ViewTag.h"
#include "shell/theme/ThemeColors.h"

MetroLabel::MetroLabel(QWidget* parent) : QLabel(parent) {
    setViewTag(this, Tag);
    setFont(ThemeColors::MetroRowLabelFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, ThemeColors::MetroRowLabelForeColor());
    setPalette(palette);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}
