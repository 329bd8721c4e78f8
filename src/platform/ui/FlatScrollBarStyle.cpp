#include "platform/ui/FlatScrollBarStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace {

// Qt's raster engine splits a fill of more than about 96 lines across its thread pool; for a narrow bar the
// hand-off costs far more than the fill, so tall areas are filled in bands below that height.
constexpr int kFillBand = 64;

void fillInBands(QPainter* painter, const QRect& area, const QColor& color) {
    for (int y = area.top(); y <= area.bottom(); y += kFillBand)
        painter->fillRect(QRect(area.left(), y, area.width(), std::min(kFillBand, area.bottom() + 1 - y)),
                          color);
}

} // namespace

// Over the application's own style rather than the desktop's, so sizes and hit areas match other bars.
FlatScrollBarStyle::FlatScrollBarStyle()
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

FlatScrollBarStyle* FlatScrollBarStyle::shared() {
    static QPointer<FlatScrollBarStyle> style;
    if (!style) {
        style = new FlatScrollBarStyle;
        style->setParent(qApp);
    }
    return style;
}

void FlatScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                            QPainter* painter, const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QPalette& palette = bar->palette;
    const bool enabled = bar->state & State_Enabled;
    // Button, as the base style's groove: a view's window brush may be a picture with no colour of its own.
    fillInBands(painter, bar->rect, palette.color(QPalette::Button).darker(104));

    const QRect handle = subControlRect(control, bar, SC_ScrollBarSlider, widget);
    if (enabled && bar->maximum > bar->minimum && handle.isValid()) {
        const bool pressed = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
        const bool hovered = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_MouseOver);
        const QColor color = pressed   ? palette.color(QPalette::Dark)
                             : hovered ? palette.color(QPalette::Mid).darker(110)
                                       : palette.color(QPalette::Mid);
        fillInBands(painter, handle.adjusted(2, 2, -2, -2), color);
    }

    // The arrows keep their places; each is drawn as the base style's plain arrow.
    const bool vertical = bar->orientation == Qt::Vertical;
    const struct {
        SubControl part;
        PrimitiveElement arrow;
    } arrows[] = {
        {SC_ScrollBarSubLine, vertical ? PE_IndicatorArrowUp : PE_IndicatorArrowLeft},
        {SC_ScrollBarAddLine, vertical ? PE_IndicatorArrowDown : PE_IndicatorArrowRight},
    };
    for (const auto& [part, arrow] : arrows) {
        const QRect area = subControlRect(control, bar, part, widget);
        if (!area.isValid())
            continue;
        QStyleOption arrowOption(*bar);
        arrowOption.rect = area.adjusted(3, 3, -3, -3);
        arrowOption.state = bar->state & State_Enabled;
        if ((bar->activeSubControls & part) && (bar->state & State_Sunken))
            arrowOption.state |= State_Sunken;
        drawPrimitive(arrow, &arrowOption, painter, widget);
    }
}
