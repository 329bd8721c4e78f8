/*
 * Keeps the chart looks in one constant table, built at the first lookup, and hands out pointers
 * into it. A caller finds a theme by name, puts it on a chart with apply() and asks sliceColor()
 * for the colour of each slice. The table copies the name constants, so the first lookup must come
 * after they are initialised.
 */
#include "charts/ChartTheme.h"

#include <QChart>
#include <QLegend>
#include <QLinearGradient>

const QString ChartTheme::Slate = QStringLiteral("Slate");
const QString ChartTheme::DarkGradients = QStringLiteral("Dark Gradients");
const QString ChartTheme::PlainBlack = QStringLiteral("Plain Black");
const QString ChartTheme::PlainWhite = QStringLiteral("Plain White");
const QString ChartTheme::Stocks = QStringLiteral("Stocks");

namespace {

// Top to bottom over the item it fills.
QBrush verticalGradient(const QColor& top, const QColor& bottom) {
    // In object mode the coordinates 0 to 1 span the filled item, so one brush fits items of any
    // size.
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return QBrush(gradient);
}

QList<QColor> themeSlicePalette() {
    return {QColor(230, 85, 13),   QColor(49, 130, 189),  QColor(49, 163, 84),   QColor(117, 107, 177),
            QColor(253, 174, 107), QColor(158, 202, 225), QColor(161, 217, 155), QColor(188, 189, 220)};
}

const QList<ChartTheme>& themeTable() {
    // Each row follows the field order of the class: name, background, plot area, title, label,
    // line, slices. A field added in between shifts the values after it.
    static const QList<ChartTheme> themes{
        {ChartTheme::Slate,
         verticalGradient(QColor::fromRgbF(0.70f, 0.73f, 0.80f), QColor::fromRgbF(0.43f, 0.51f, 0.63f)),
         Qt::NoBrush, QColor(20, 20, 40), QColor(20, 20, 40), QColor(40, 40, 60), themeSlicePalette()},
        {ChartTheme::DarkGradients,
         verticalGradient(QColor::fromRgbF(0.3f, 0.3f, 0.3f), QColor::fromRgbF(0.1f, 0.1f, 0.1f)),
         verticalGradient(QColor::fromRgbF(0.25f, 0.25f, 0.25f), QColor::fromRgbF(0.15f, 0.15f, 0.15f)),
         Qt::white, Qt::white, QColor(190, 190, 190), themeSlicePalette()},
        {ChartTheme::PlainBlack, QBrush(Qt::black), Qt::NoBrush, Qt::white, Qt::white, Qt::white,
         themeSlicePalette()},
        {ChartTheme::PlainWhite, QBrush(Qt::white), Qt::NoBrush, Qt::black, Qt::black, Qt::black,
         themeSlicePalette()},
        {ChartTheme::Stocks, verticalGradient(QColor(0, 0, 0), QColor(0, 0, 60)),
         verticalGradient(QColor(20, 20, 70), QColor(0, 0, 20)), Qt::white, Qt::white, QColor(200, 200, 255),
         themeSlicePalette()},
    };
    return themes;
}

} // namespace

// The match is exact, case included. The pointer stays valid until the program ends and is not the
// caller's to delete.
const ChartTheme* ChartTheme::named(const QString& name) {
    for (const ChartTheme& theme : themeTable())
        if (theme.name == name)
            return &theme;
    return nullptr;
}

// Told apart by its address, not by its fields, which are all defaults.
const ChartTheme* ChartTheme::nullMarker() {
    static const ChartTheme marker;
    return &marker;
}

void ChartTheme::apply(QChart* chart) const {
    if (!chart)
        return;
    chart->setBackgroundBrush(background);
    chart->setBackgroundPen(Qt::NoPen);
    chart->setBackgroundRoundness(0);
    chart->setPlotAreaBackgroundBrush(plotAreaBackground);
    // Without a brush the plot area is hidden and the chart's own background shows through.
    chart->setPlotAreaBackgroundVisible(plotAreaBackground.style() != Qt::NoBrush);
    chart->setTitleBrush(titleColor);
    chart->legend()->setLabelColor(labelColor);
}

// Indexes past the end start over: with eight colours, index 9 gives the colour of index 1. The
// index must not be negative, as its remainder would be negative too.
QColor ChartTheme::sliceColor(qsizetype index) const {
    if (slicePalette.isEmpty())
        return Qt::gray;
    return slicePalette.at(index % slicePalette.size());
}
