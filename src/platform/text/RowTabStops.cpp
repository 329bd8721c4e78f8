#include "platform/text/RowTabStops.h"

#include <QGlyphRun>
#include <QTextLine>

#include <algorithm>
#include <cmath>

namespace {

// The toolkit measures in 64ths of a pixel.
qreal toFixed(qreal x) {
    return std::round(x * 64) / 64;
}

qint64 in64ths(qreal x) {
    return std::llround(x * 64);
}

// A stop's distance as the toolkit takes it: in 64ths of a pixel, cut short.
qint64 stepOf(qreal distance) {
    return std::max<qint64>(1, qint64(distance * 64));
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
    // The toolkit rounds x divided by the distance to a 64th: a tab less than a 128th of the distance short
    // of a stop goes on to the next one.
    const qint64 step = stepOf(distance);
    const qint64 at = std::max<qint64>(0, in64ths(x));
    const qint64 passed = (at * 64 + step / 2) / step / 64;
    return qreal((passed + 1) * step) / 64;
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

qreal stopPassedOnRow(const QTextLine& line, const QString& text, const QTextOption& option, qreal x) {
    const QList<QTextOption::Tab> stops = option.tabs();
    if (stops.isEmpty())
        return -1;
    const qreal distance = tabDistance(option);
    const qreal from = toFixed(x);
    auto taking = stops.cbegin();
    // The stop that took the tabs that start at `before` (from the text's start), if the row passes it.
    const auto passed = [&](qreal before) -> qreal {
        before = toFixed(before);
        while (taking != stops.cend() && taking->position <= before)
            ++taking;
        if (taking == stops.cend() || taking->position >= nextTabStop(from + before, distance) - from)
            return -1;
        return taking->position;
    };
    // The runs of glyphs leave the tabs out: where one starts past where the one before ends, tabs went
    // from there. Read at once, where each tab's own place would take a pass over the row.
    qreal end = 0;
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QRectF bounds = run.boundingRect().translated(-line.x(), 0);
        if (toFixed(bounds.left()) > toFixed(end)) {
            if (const qreal stop = passed(end); stop >= 0)
                return stop;
        }
        end = std::max(end, bounds.right());
    }
    return text.endsWith(u'\t') ? passed(end) : -1;
}

QTextOption withoutStop(const QTextOption& option, qreal at) {
    QList<QTextOption::Tab> stops = option.tabs();
    stops.removeIf([at](const QTextOption::Tab& stop) { return toFixed(stop.position) == toFixed(at); });
    QTextOption kept = option;
    kept.setTabs(stops);
    return kept;
}
