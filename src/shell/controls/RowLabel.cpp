#include "shell/controls/RowLabel.h"

#include "shell/controls/RowHeaderLabel.h"
#include "shell/controls/ThemedLabelStyle.h"
#include "shell/theme/Theme.h"

RowLabel::RowLabel(QWidget* parent) : QLabel(parent) {
    const auto theme = Theme::current();
    styleLabel(this, theme->RowLabelBackColor(), theme->RowLabelForeColor(), theme->RowLabelFont());
    // In line with its column's title.
    setIndent(RowHeaderLabel::TextInset);
}
