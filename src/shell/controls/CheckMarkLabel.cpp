#include "shell/controls/CheckMarkLabel.h"

#include "core/settings/Preferences.h"
#include "platform/ui/ViewTag.h"
#include "shell/controls/ThemedLabelStyle.h"
#include "shell/theme/Theme.h"

CheckMarkLabel::CheckMarkLabel(QWidget* parent) : ShrinkingLabel(parent) {
    const auto theme = Theme::current();
    styleLabel(this, theme->MetroRowLabelBackColor(), theme->MetroRowLabelForeColor(),
               theme->MetroRowLabelFont());
    setAdjustsFontSizeToFitWidth(Preferences().autofitfont());
    setViewTag(this, 5000);
}

void CheckMarkLabel::setChecked(bool checked) {
    checked_ = checked;
    setText(checked ? QStringLiteral("\u2705") : QStringLiteral("\u2B1C"));
}
