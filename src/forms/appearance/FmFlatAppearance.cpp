/*
 * Sets the colours, fonts and alignments of the flat look. The constructor runs this class's
 * setDefaults after the base's, and newInstance gives copy() an object that starts from the same
 * values. The base's header and footer methods are kept.
 */
#include "forms/appearance/FmFlatAppearance.h"

#include "shell/theme/ThemeFonts.h"

namespace {

const QColor kLightGrey = QColor::fromRgbF(2.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f);

// The desktop's stand-ins for the preferred body and headline text styles.
QFont bodyFont() {
    return ThemeFonts::fontWithName(ThemeFonts::family(), 17);
}

// The same size as the body font, only heavier.
QFont headlineFont() {
    QFont font = bodyFont();
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

FmFlatAppearance::FmFlatAppearance() {
    FmFlatAppearance::setDefaults();
}

FmAppearancePtr FmFlatAppearance::newInstance() const {
    return std::make_shared<FmFlatAppearance>();
}

void FmFlatAppearance::setDefaults() {
    FmAppearance::setDefaults();
    labelColorDisabled = kLightGrey;
    actionColorDisabled = kLightGrey;
    entryTextColorDisabled = kLightGrey;
    valueColorDisabled = kLightGrey;
    labelColorEnabled = Qt::black;
    actionColorEnabled = Qt::black;
    // The section fonts and the title colour are deliberately left unset, so a reader has to test
    // the optional before using it.
    sectionTitleFont.reset();
    sectionTitleColor = QColor();
    sectionFooterFont.reset();
    sectionTitleShadowColor = Qt::transparent;
    sectionFooterColor = QColor::fromRgbF(0.2417f, 0.5295f, 0.9396f);
    labelAlignment = Left;
    entryAlignment = Left;
    buttonAlignment = Left;
    backgroundColorEnabled = Qt::white;
    backgroundColorDisabled = Qt::white;
    entryTextColorEnabled = QColor::fromRgbF(0.243f, 0.306f, 0.435f);
    valueColorEnabled = QColor::fromRgbF(0.1653f, 0.2532f, 0.4543f);
    valueAlignment = Right;
    toolbarStyle = 0;
    toolbarTranslucent = true;
    cellBorderWidth = 14;
    // These three fonts last until applyFormStyle replaces them with the theme's.
    valueFont = bodyFont();
    entryFont = bodyFont();
    labelFont = headlineFont();
}
