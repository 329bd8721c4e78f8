/*
 * Finds icons by name and builds recoloured, merged or resized copies of them. Lookups end in
 * imageNamed, which asks the test images, then the cache, then the resources. The theme lookups
 * try a name with the preference's suffix first, and themedimageNamed1 composes a picture from a
 * black or red master when no finished one exists. A null image means "nothing there" throughout
 * and is handed on by the drawing methods, so calls can be chained without checks between them.
 */
#include "shell/theme/ThemedImage.h"

#include "core/settings/Preferences.h"
#include "shell/theme/Theme.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QScreen>
#include <algorithm>

// Stays outside the unnamed namespace because Q_INIT_RESOURCE cannot be used inside one. The
// static local makes the registration run once, on the first call.
static void registerIconResources() {
    // The icons live in this static library; their resource must be registered by hand.
    static const bool registered = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {
// Keyed by the full name including any suffix, so "add" and "addBlack" are separate entries.
// Nothing removes entries.
QHash<QString, QImage>& bundleCache() {
    static QHash<QString, QImage> cache;
    return cache;
}

// Kept apart from the cache so that an added image wins even over a name already cached as a miss,
// and clearing brings the bundle's answer back.
QHash<QString, QImage>& testImages() {
    static QHash<QString, QImage> images;
    return images;
}

// A new transparent image of that size in points at the scale given.
QImage newCanvas(const QSizeF& points, qreal scale) {
    // Rounds to whole pixels: 10.3 points at scale 2 give 20.6, so 21 pixels. A side that rounds
    // to 0 makes the result null, which callers test before they paint.
    const QSize pixels = (points * scale).toSize();
    if (pixels.isEmpty())
        return QImage();
    QImage canvas(pixels, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, painters on this canvas work in points. The fill is needed because a new
    // QImage starts with undefined pixels.
    canvas.setDevicePixelRatio(scale);
    canvas.fill(Qt::transparent);
    return canvas;
}
} // namespace

qreal ThemedImage::screenScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

QImage ThemedImage::imageNamed(const QString& name) {
    if (name.isEmpty())
        return QImage();
    if (const auto found = testImages().constFind(name); found != testImages().constEnd())
        return *found;
    auto& cache = bundleCache();
    if (const auto found = cache.constFind(name); found != cache.constEnd())
        return *found;
    // Must come before the path is tested, or the icons would seem to be missing and be cached as
    // such.
    registerIconResources();
    // A file of 48 by 48 pixels becomes an image of 24 by 24 points through bundleScale. A file
    // that fails to load leaves the image null and counts as a miss.
    const QString path = QStringLiteral(":/icons/%1.png").arg(name);
    QImage image;
    if (QFile::exists(path) && image.load(path))
        image.setDevicePixelRatio(bundleScale);
    // Misses are cached too: callers ask for variants that mostly do not exist.
    cache.insert(name, image);
    return image;
}

void ThemedImage::addImageForTesting(const QString& name, const QImage& image) {
    testImages().insert(name, image);
}

void ThemedImage::removeImagesForTesting() {
    testImages().clear();
}

// With the suffix "Blue", "add" is sought as "addBlue", then "add", "addBlack", "addRed" and
// finally "unknownBlack". An empty suffix goes straight on to themedimageNamed1, which tries the
// plain name itself.
QImage ThemedImage::themedimageNamed(const QString& name) {
    const QString accent = Preferences().imagetheme();
    const QImage variant = imageNamed(name + accent);
    if (!accent.isEmpty() && !variant.isNull())
        return variant;
    return themedimageNamed1(name);
}

// Unlike themedimageNamed this never composes from a master: without a variant or a plain image
// the result is null.
QImage ThemedImage::barthemedimageNamed(const QString& name) {
    const QString bar = Preferences().bartheme();
    if (!bar.isEmpty()) {
        if (QImage variant = imageNamed(name + bar); !variant.isNull())
            return variant;
    }
    return imageNamed(name);
}

QImage ThemedImage::themedimageNamed1(const QString& name) {
    return themedimageNamed1(name, Theme::current()->imageColor());
}

// A plain image is returned as it is and the colour is ignored. Otherwise the first master found
// is used, with "unknownBlack" standing in for names that have none.
QImage ThemedImage::themedimageNamed1(const QString& name, const QColor& color) {
    if (QImage plain = imageNamed(name); !plain.isNull())
        return plain;
    const QString candidates[] = {name + QStringLiteral("Black"), name + QStringLiteral("Red"),
                                  QStringLiteral("unknownBlack")};
    for (const QString& master : candidates) {
        const QImage base = imageNamed(master);
        if (base.isNull())
            continue;
        // The master's dark parts become a layer in the colour, which is then laid over the master
        // itself, so pale details of the master remain visible.
        const QImage cut = maskImageWithWhite(master, color);
        const QImage tinted = maskUIImage(cut, color);
        return drawImages(base, tinted);
    }
    return QImage();
}

QImage ThemedImage::maskImage(const QString& name, const QColor& color) {
    // A picture kept only as a black master is tinted whole just the same.
    const QImage plain = imageNamed(name);
    // The check for an empty name keeps it from being looked up as "Black". Red masters and
    // "unknownBlack" are not tried here.
    return maskUIImage(plain.isNull() && !name.isEmpty() ? imageNamed(name + QStringLiteral("Black")) : plain,
                       color);
}

QImage ThemedImage::maskUIImage(const QImage& image, const QColor& color) {
    if (image.isNull())
        return QImage();
    QImage out = newCanvas(image.deviceIndependentSize(), image.devicePixelRatio());
    if (out.isNull())
        return out;
    // The image has to be drawn first, as source-atop paints only where something already lies. A
    // translucent colour mixes with the image's own.
    QPainter painter(&out);
    painter.drawImage(QRectF(QPointF(0, 0), image.deviceIndependentSize()), image);
    // Source-atop keeps the image's coverage and opacity and replaces its colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(QRectF(QPointF(0, 0), image.deviceIndependentSize()), color);
    painter.end();
    return out;
}

QImage ThemedImage::maskImageWithWhite(const QString& name, const QColor& color) {
    const QImage image = imageNamed(name);
    if (image.isNull())
        return QImage();
    const qreal scale = image.devicePixelRatio();
    const QSizeF points = image.deviceIndependentSize();
    // The master on white: its transparent ground turns white and blocks the colour.
    QImage white = newCanvas(points, scale);
    if (white.isNull())
        return white;
    white.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are read below.
        QPainter painter(&white);
        painter.drawImage(QRectF(QPointF(0, 0), points), image);
    }
    // Not premultiplied, so each pixel can hold the full colour beside any alpha; the conversion
    // at the end does the multiplying.
    QImage out(white.size(), QImage::Format_ARGB32);
    const QRgb fill = color.rgb();
    const int alphaOfColor = color.alpha();
    for (int y = 0; y < white.height(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(white.constScanLine(y));
        auto* target = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < white.width(); ++x) {
            // The darkest channel decides, so black and red masters both count as ink.
            const int ink = 255 - std::min({qRed(source[x]), qGreen(source[x]), qBlue(source[x])});
            // Ink becomes opacity, scaled by the colour's own alpha. A grey of 200 has ink 55, and
            // with a colour alpha of 128 gives 55 * 128 / 255 = 27. Pure red has a lowest channel
            // of 0 and so full ink, white has none.
            target[x] = qRgba(qRed(fill), qGreen(fill), qBlue(fill), ink * alphaOfColor / 255);
        }
    }
    out.setDevicePixelRatio(scale);
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The first image sets size and scale; the second is stretched over the same area. Without a
// second image the result is a copy of the first.
QImage ThemedImage::drawImages(const QImage& image, const QImage& image2) {
    if (image.isNull())
        return QImage();
    QImage out = newCanvas(image.deviceIndependentSize(), image.devicePixelRatio());
    if (out.isNull())
        return out;
    QPainter painter(&out);
    const QRectF area(QPointF(0, 0), image.deviceIndependentSize());
    painter.drawImage(area, image);
    if (!image2.isNull())
        painter.drawImage(area, image2);
    painter.end();
    return out;
}

// Makes pixels near the colour fully transparent. The tolerance is the width of the whole window:
// 20 around a channel of 100 accepts 90 to 110, and around 250 accepts 240 to 255. All three
// channels must fit.
QImage ThemedImage::replaceColor(const QColor& color, const QImage& image, float tolerance) {
    if (image.isNull())
        return QImage();
    // This format stores red, green, blue, alpha as bytes in that order on every platform, which
    // the indexing by channel below relies on.
    QImage bitmap(image.size(), QImage::Format_RGBA8888_Premultiplied);
    bitmap.fill(0);
    {
        QPainter painter(&bitmap);
        painter.drawImage(QRect(QPoint(0, 0), image.size()), image);
    }
    const QColor rgb = color.toRgb();
    const float half = tolerance * 0.5f;
    const float values[3] = {rgb.redF() * 255.0f, rgb.greenF() * 255.0f, rgb.blueF() * 255.0f};
    float low[3], high[3];
    for (int c = 0; c < 3; ++c) {
        low[c] = std::max(0.0f, values[c] - half);
        high[c] = std::min(values[c] + half, 255.0f);
    }
    for (int y = 0; y < bitmap.height(); ++y) {
        uchar* pixel = bitmap.scanLine(y);
        for (int x = 0; x < bitmap.width(); ++x, pixel += 4) {
            bool inside = true;
            for (int c = 0; c < 3 && inside; ++c)
                inside = pixel[c] >= low[c] && pixel[c] <= high[c];
            if (inside)
                std::fill(pixel, pixel + 4, uchar(0));
        }
    }
    return bitmap;
}

// Cuts out the pixels within the bounds, limits included, and lays the rest over a solid ground,
// so the colour shows in the holes and through parts that were transparent before.
QImage ThemedImage::maskColor(const QImage& image, const std::array<double, 6>& bounds, const QColor& color) {
    if (image.isNull())
        return QImage();
    QImage copy = image.convertToFormat(QImage::Format_ARGB32);
    // At ratio 1 the copy covers the ground pixel for pixel; at 2 it would be drawn at half the
    // size.
    copy.setDevicePixelRatio(1);
    for (int y = 0; y < copy.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(copy.scanLine(y));
        for (int x = 0; x < copy.width(); ++x) {
            const QRgb p = line[x];
            if (qRed(p) >= bounds[0] && qRed(p) <= bounds[1] && qGreen(p) >= bounds[2] &&
                qGreen(p) <= bounds[3] && qBlue(p) >= bounds[4] && qBlue(p) <= bounds[5])
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(color);
    QPainter painter(&out);
    painter.drawImage(0, 0, copy);
    painter.end();
    return out;
}

QImage ThemedImage::imageWithColor(const QColor& color, const QSizeF& size) {
    QImage out = newCanvas(size, screenScale());
    if (!out.isNull())
        out.fill(color);
    return out;
}

// Stretches to exactly the size given without keeping the proportions, at the screen's scale and
// not the image's own.
QImage ThemedImage::resizeImage(const QImage& image, const QSizeF& size) {
    if (image.isNull())
        return QImage();
    QImage out = newCanvas(size, screenScale());
    if (out.isNull())
        return out;
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), size), image);
    painter.end();
    return out;
}

QImage ThemedImage::resizeImageNamed(const QString& name, const QSizeF& size) {
    return resizeImage(imageNamed(name), size);
}

StretchableImage ThemedImage::resizableImageWithCapInsets2(const QImage& image, const QMargins& capInsets) {
    return StretchableImage(image, capInsets);
}
