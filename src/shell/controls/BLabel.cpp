#include "shell/controls/BLabel.h"

#include "shell/controls/ThemedLabelStyle.h"
#include "shell/theme/Theme.h"

BLabel::BLabel(QWidget* parent) : QLabel(parent) {
    initStyle();
}

BLabel::BLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    initStyle();
}

void BLabel::initStyle() {
    const auto theme = Theme::current();
    styleLabel(this, QColor(), theme->labelColor(), theme->labelFont());
}
