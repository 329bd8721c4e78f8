/*
 * Makes category fills from random numbers: randomColor draws three, colorFrom maps them to a
 * colour, and gradientToBlack turns a colour into a brush.
 */
#include "charts/ChartColors.h"

#include <QLinearGradient>
#include <QRandomGenerator>

namespace {
QRandomGenerator* chartTestGenerator = nullptr;
} // namespace

QColor ChartColors::colorFrom(quint32 a, quint32 b, quint32 c) {
    return QColor::fromHsvF(float(a % 256) / 256.0f, 0.5f + float(b % 128) / 256.0f,
                            0.5f + float(c % 128) / 256.0f, 1.0f);
}

QColor ChartColors::randomColor() {
    QRandomGenerator* generator = chartTestGenerator ? chartTestGenerator : QRandomGenerator::global();
    // Separate statements fix the order of the draws. As call arguments their order would be
    // unspecified, and a seeded generator could give other colours.
    const quint32 a = generator->generate();
    const quint32 b = generator->generate();
    const quint32 c = generator->generate();
    return colorFrom(a, b, c);
}

QBrush ChartColors::gradientToBlack(const QColor& color) {
    QLinearGradient gradient(0, 0, 1, 0);
    // Coordinates become fractions of the filled shape; without this the gradient would be one
    // unit wide.
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, color);
    gradient.setColorAt(1, Qt::black);
    return QBrush(gradient);
}

void ChartColors::setGeneratorForTesting(QRandomGenerator* generator) {
    chartTestGenerator = generator;
}
