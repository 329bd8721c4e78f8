#include "shell/controls/MetroLabel.h"

#include "core/settings/Preferences.h"
#include "platform/ui/ViewTag.h"
#include "shell/controls/ThemedLabelStyle.h"
#include "shell/theme/Theme.h"

MetroLabel::MetroLabel(QWidget* parent) : ShrinkingLabel(parent) {
    const auto theme = Theme::current();
    styleLabel(this, theme->MetroRowLabelBackColor(), theme->MetroRowLabelForeColor(),
               theme->MetroRowLabelFont());
    setMinimumFontSize(10);
    setAdjustsFontSizeToFitWidth(Preferences().autofitfont());
    setViewTag(this, 3000);
}
