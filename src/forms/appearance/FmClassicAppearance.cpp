/*
 * Builds section headers and footers for grouped tables as wrapped, shadowed labels, and works out
 * the heights they need. Widths start from the table's frame: a margin chosen by that width, plus
 * 8, is taken off each side, and the text is measured in the rest. The header builder asks
 * heightForHeaderInSection for its height, while the footer builder measures its own text and
 * stores the view on the section. When a section reports a view of its own, the height methods
 * measure that view and ignore the text.
 */
#include "forms/appearance/FmClassicAppearance.h"

#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"
#include "forms/model/FmTableViewProtocol.h"
#include "shell/theme/ThemeFonts.h"

#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QWidget>
#include <QtMath>

namespace {

const QColor kSlate = QColor::fromRgbF(0.298039f, 0.337255f, 0.423529f);
const QColor kLightGrey = QColor::fromRgbF(2.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f);

// Bold is asked for by adding "-Bold" to the theme's family name, not by setting a weight on the
// font.
QFont systemFont(double size, bool bold = false) {
    return ThemeFonts::fontWithName(ThemeFonts::family() + (bold ? QStringLiteral("-Bold") : QString()),
                                    size);
}

// Measures the text wrapped at word breaks. Callers subtract insets from a table width that may be
// 0, so the width is held at 1 or more; the large height only gives the lines room to run down.
double textHeight(const QString& text, const QFont& font, double width) {
    return QFontMetricsF(font)
        .boundingRect(QRectF(0, 0, qMax(1.0, width), 20000), Qt::TextWordWrap, text)
        .height();
}

double viewHeight(QWidget* view) {
    return view->testAttribute(Qt::WA_Resized) ? view->height() : view->sizeHint().height();
}

// With no blur and an offset of one pixel down, the shadow is a sharp second copy of the text. The
// label takes ownership of the effect.
void addShadow(QLabel* label, const QColor& color) {
    auto* shadow = new QGraphicsDropShadowEffect(label);
    shadow->setBlurRadius(0);
    shadow->setOffset(0, 1);
    shadow->setColor(color);
    label->setGraphicsEffect(shadow);
}

// The parent owns the label, so deleting the section's view deletes it too. The colour goes on a
// copy of the palette, which has to be set back to take effect.
QLabel* makeLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

FmClassicAppearance::FmClassicAppearance() {
    FmClassicAppearance::setDefaults();
}

FmAppearancePtr FmClassicAppearance::newInstance() const {
    return std::make_shared<FmClassicAppearance>();
}

void FmClassicAppearance::setDefaults() {
    FmAppearance::setDefaults();
    labelColorEnabled = Qt::black;
    actionColorEnabled = Qt::black;
    labelColorDisabled = kLightGrey;
    actionColorDisabled = kLightGrey;
    sectionTitleFont = systemFont(16, true);
    sectionTitleShadowColor = Qt::white;
    sectionTitleColor = kSlate;
    sectionFooterColor = kSlate;
    sectionFooterFont = systemFont(14);
    labelFont = systemFont(15, true);
    labelAlignment = Left;
    backgroundColorDisabled = QColor::fromRgbF(0.9605f, 0.9605f, 0.9605f);
    backgroundColorEnabled = Qt::white;
    entryTextColorEnabled = Qt::black;
    entryTextColorDisabled = kLightGrey;
    entryAlignment = Left;
    entryFont = systemFont(15);
    buttonAlignment = Center;
    valueColorEnabled = QColor::fromRgbF(0.1653f, 0.2532f, 0.4543f);
    valueColorDisabled = kLightGrey;
    valueFont = systemFont(15);
    valueAlignment = Right;
    toolbarStyle = 1;
    toolbarTranslucent = true;
    cellBorderWidth = 20;
}

// The fallback counts only after the font has been cleared: setDefaults gives bold 16, a reset
// gives plain 17.
QFont FmClassicAppearance::titleFont() const {
    return sectionTitleFont.value_or(systemFont(17));
}

QFont FmClassicAppearance::footerFont() const {
    return sectionFooterFont.value_or(systemFont(14));
}

// The margin goes by width: 20 gives 10, 320 gives 10, 600 gives 36. From 400 up it is 6 percent
// held between 31 and 45, so 400 gives 31 (not 24) and 800 gives 45 (not 48). A missing table
// counts as width 0.
double FmClassicAppearance::currentGroupedTableViewMarginForTableView(FmTableViewProtocol* tableView) const {
    const double width = tableView ? tableView->frameWidth() : 0;
    if (width <= 20)
        return width - 10;
    if (width < 400)
        return 10;
    return qBound(31.0, width * 0.06, 45.0);
}

QWidget* FmClassicAppearance::buildHeaderForSection(FmSection& section, FmTableViewProtocol* tableView,
                                                    qint64 index) {
    // The title font is dereferenced below, so an appearance whose font was cleared builds no
    // header, just like a table that is not grouped.
    if (!tableView || !tableView->isGroupedStyle() || !sectionTitleFont)
        return nullptr;
    const double width = tableView->frameWidth();
    const double inset = currentGroupedTableViewMarginForTableView(tableView) + 8;
    // The height may be -1 (a title in an ungrouped root, with no footer) or 0 (no title), so the
    // sizes made from it are held at 0 or more.
    const double height = heightForHeaderInSection(section, tableView, index);
    auto* view = new QWidget;
    view->resize(qRound(width), qRound(qMax(0.0, height)));
    QLabel* label = makeLabel(section.title(), *sectionTitleFont, sectionTitleColor, view);
    label->setGeometry(qRound(inset), 8, qRound(width - 2 * inset), qRound(qMax(0.0, height - 4)));
    addShadow(label, sectionTitleShadowColor);
    return view;
}

QWidget* FmClassicAppearance::buildFooterForSection(FmSection& section, FmTableViewProtocol* tableView,
                                                    qint64 index) {
    Q_UNUSED(index);
    if (!tableView || !tableView->isGroupedStyle() || !sectionFooterFont || section.footer().isEmpty())
        return nullptr;
    const double width = tableView->frameWidth();
    const double inset = currentGroupedTableViewMarginForTableView(tableView) + 8;
    // A 320 wide table has a margin of 10 and so an inset of 18, which leaves 284 for the text.
    const double textWidth = width - 2 * inset;
    const double height = textHeight(section.footer(), *sectionFooterFont, textWidth);
    auto* view = new QWidget;
    view->resize(qRound(width), qCeil(height));
    QLabel* label = makeLabel(section.footer(), *sectionFooterFont, sectionFooterColor, view);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(qRound(inset), 5, qRound(textWidth), qCeil(height));
    addShadow(label, Qt::white);
    section.setFooterView(view);
    return nullptr;
}

// The cases run in order: the section's own view, no title, a grouped root, a section that also
// has a footer. A title that meets none of them gets -1, so the table sizes it.
double FmClassicAppearance::heightForHeaderInSection(FmSection& section, FmTableViewProtocol* tableView,
                                                     qint64 index) {
    Q_UNUSED(index);
    if (section.hasHeaderView())
        return viewHeight(section.headerView());
    if (section.title().isEmpty())
        return 0;
    const double width = tableView ? tableView->frameWidth() : 0;
    const FmRootElement* root = section.rootElement();
    if (root && root->grouped()) {
        // The inset here is the total for both sides: at 320 wide the title wraps at 280 in a
        // grouped table and at 300 in another.
        const double inset = tableView && tableView->isGroupedStyle() ? 40 : 20;
        return textHeight(section.title(), titleFont(), width - inset) + 24;
    }
    if (!section.footer().isEmpty()) {
        const double inset = currentGroupedTableViewMarginForTableView(tableView) + 8;
        return textHeight(section.title(), titleFont(), width - 2 * inset) + 22;
    }
    return -1;
}

// An empty footer answers -1, where an empty title answers 0. Text is wrapped at the same width
// the footer builder uses, with 22 added for the space around it.
double FmClassicAppearance::heightForFooterInSection(FmSection& section, FmTableViewProtocol* tableView,
                                                     qint64 index) {
    Q_UNUSED(index);
    if (section.hasFooterView())
        return viewHeight(section.footerView());
    if (section.footer().isEmpty())
        return -1;
    const double width = tableView ? tableView->frameWidth() : 0;
    const double inset = currentGroupedTableViewMarginForTableView(tableView) + 8;
    return textHeight(section.footer(), footerFont(), width - 2 * inset) + 22;
}
