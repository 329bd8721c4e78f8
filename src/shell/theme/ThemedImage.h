#pragma once

#include "shell/theme/StretchableImage.h"

#include <QColor>
#include <QImage>
#include <QMargins>
#include <QSizeF>
#include <QString>
#include <array>

// Finds the colour variant of an icon for the chosen theme colours, recolours black or red masters in
// the accent colour when no variant exists, tints shapes and makes solid, resized and stretchable
// images. Images come from the bundle (":/icons/<name>.png", drawn at scale 2) through a cache by
// name; every tinted or composed result is a new image. An image's size in points is its
// deviceIndependentSize. Main thread only.
class ThemedImage {
public:
    // The bundle image of that name; null when there is none.
    static QImage imageNamed(const QString& name);
    static bool hasImageNamed(const QString& name) { return !imageNamed(name).isNull(); }
    // Extra images in front of the bundle (tests supply colour variants this way).
    static void addImageForTesting(const QString& name, const QImage& image);
    static void removeImagesForTesting();

    // Lookup.
    static QImage themedimageNamed(const QString& name);
    static QImage barthemedimageNamed(const QString& name);
    static QImage themedimageNamed1(const QString& name);
    static QImage themedimageNamed1(const QString& name, const QColor& color);

    // Tinting and compositing. The named picture, or its black master, in one colour.
    static QImage maskImage(const QString& name, const QColor& color);
    static QImage maskUIImage(const QImage& image, const QColor& color);
    static QImage maskImageWithWhite(const QString& name, const QColor& color);
    static QImage drawImages(const QImage& image, const QImage& image2);
    static QImage replaceColor(const QColor& color, const QImage& image, float tolerance);
    // bounds: minimum and maximum of red, green and blue (0 to 255), in that order.
    static QImage maskColor(const QImage& image, const std::array<double, 6>& bounds, const QColor& color);

    // Making and sizing.
    static QImage imageWithColor(const QColor& color, const QSizeF& size);
    static QImage resizeImage(const QImage& image, const QSizeF& size);
    static QImage resizeImageNamed(const QString& name, const QSizeF& size);
    static StretchableImage resizableImageWithCapInsets2(const QImage& image, const QMargins& capInsets);

    // The bundle's scale (pixels per point) and the screen's.
    static constexpr qreal bundleScale = 2.0;
    static qreal screenScale();
};
