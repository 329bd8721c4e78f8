#pragma once

#include <QBrush>
#include <QColor>

class QRandomGenerator;

// The charts' random category colours and fills.
class ChartColors {
public:
    ChartColors() = delete;

    // Hue (a mod 256) / 256, saturation 0.5 + (b mod 128) / 256, brightness 0.5 + (c mod 128) / 256.
    static QColor colorFrom(quint32 a, quint32 b, quint32 c);
    // colorFrom three random numbers.
    static QColor randomColor();
    // A gradient from the colour at the left of what it fills to black at the right.
    static QBrush gradientToBlack(const QColor& color);
    static QBrush randomFill() { return gradientToBlack(randomColor()); }
    // Tests draw the random numbers from their own seeded generator; null goes back to the global one.
    static void setGeneratorForTesting(QRandomGenerator* generator);
};
