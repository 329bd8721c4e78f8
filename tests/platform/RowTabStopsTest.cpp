// The stop a tab goes to, worked out without a layout, is the one the toolkit's layout sends it to: just
// short of a stop, on one and past it, after other tabs or none.
#include "platform/text/RowTabStops.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>
#include <gtest/gtest.h>

namespace row_tab_stops {

// Where the toolkit lays out the end of `text`'s last tab in `font`, with stops every `distance` pixels.
qreal laidOutAfterLastTab(const QString& text, const QFont& font, qreal distance) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTabStopDistance(distance);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100'000);
    layout.endLayout();
    return line.cursorToX(int(text.lastIndexOf(u'\t')) + 1);
}

TEST(RowTabStopsTest, aTabGoesToTheStopTheToolkitSendsItTo) {
    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const qreal advance = QFontMetricsF(font).horizontalAdvance(u'a');
    // Stops `beyond` pixels past a run of letters: a tab after the run falls that far short of a stop.
    for (const int letters : {1, 5, 11}) {
        for (const qreal beyond : {0.0, 1.0 / 64, 0.125, 0.5, 1.0, 3.0}) {
            const qreal distance = letters * advance + beyond;
            for (const int tabsBefore : {0, 3}) {
                SCOPED_TRACE(testing::Message() << letters << " letters, stops " << beyond << " beyond, "
                                                << tabsBefore << " tabs before");
                const QString text =
                    QString(tabsBefore, u'\t') + QString(letters, u'a') + QStringLiteral("\tb");
                EXPECT_EQ(nextTabStop(tabsBefore * distance + letters * advance, distance),
                          laidOutAfterLastTab(text, font, distance));
            }
        }
    }
}

} // namespace row_tab_stops
