#include "platform/text/RowTabStops.h"

#include <algorithm>
#include <cmath>

namespace {

// The toolkit measures in 64ths of a pixel.
qreal toFixed(qreal x) {
    return std::round(x * 64) / 64;
}

} // namespace

qreal tabDistance(const QTextOption& option) {
    const qreal distance = option.tabStopDistance();
    return distance > 0 ? distance : 80;
}

bool onTabStop(qreal x, qreal distance) {
    const qreal at = toFixed(x);
    return toFixed(at - std::floor(at / distance) * distance) == 0;
}

qreal nextTabStop(qreal x, qreal distance) {
    return (std::floor(toFixed(x) / distance) + 1) * distance;
}

QTextOption tabsFromRowStart(const QTextOption& option, const QString& text, qreal x, qreal reach) {
    const qreal distance = tabDistance(option);
    if (!option.tabs().isEmpty() || onTabStop(x, distance))
        return option;
    const qreal from = toFixed(x);
    QList<qreal> stops;
    const qreal first = std::floor(from / distance) + 1;
    for (qreal k = first; k * distance - from <= reach + distance; ++k)
        stops.append(k * distance - from);
    return tabsAt(option, text, stops);
}

QTextOption tabsAt(const QTextOption& option, const QString& text, QList<qreal> stops) {
    for (qreal& x : stops)
        x = toFixed(x);
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    // The toolkit measures the text after a left stop's tab to the end for each tab, and sets it aside: a
    // stop aligning on a character the text does not hold goes to the same place without it.
    const QChar none(0xFFFF);
    const QTextOption::TabType type = text.contains(none) ? QTextOption::LeftTab : QTextOption::DelimiterTab;
    QList<QTextOption::Tab> tabs;
    tabs.reserve(stops.size());
    for (const qreal x : stops)
        tabs.append(QTextOption::Tab(x, type, none));
    QTextOption set = option;
    set.setTabs(tabs);
    return set;
}
