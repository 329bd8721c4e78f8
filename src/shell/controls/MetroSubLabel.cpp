#include "shell/controls/MetroSubLabel.h"

#include "core/settings/Preferences.h"
#include "shell/controls/ThemedLabelStyle.h"
#include "shell/theme/Theme.h"

MetroSubLabel::MetroSubLabel(QWidget* parent) : ShrinkingLabel(parent) {
    const auto theme = Theme::current();
    styleLabel(this, theme->MetroRowLabelBackColor(), theme->MetroRowSubLabelColor(), theme->RowLabelFont());
    setMinimumFontSize(9);
    setAdjustsFontSizeToFitWidth(Preferences().autofitfont());
}
