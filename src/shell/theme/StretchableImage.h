#pragma once

#include <QImage>
#include <QMargins>

class QPainter;
class QRect;

// An image drawn at any size: its corners (the cap insets, in points) keep their size and the middle
// stretches, as bar and button backgrounds need.
class StretchableImage {
public:
    StretchableImage() = default;
    StretchableImage(const QImage& image, const QMargins& capInsets) : image_(image), caps_(capInsets) {}

    bool isNull() const { return image_.isNull(); }
    const QImage& image() const { return image_; }
    QMargins capInsets() const { return caps_; }
    // The image's size in points.
    QSizeF size() const;

    void draw(QPainter* painter, const QRect& target) const;
    // The image drawn into a new image of that size (points, same scale).
    QImage rendered(const QSize& size) const;

private:
    QImage image_;
    QMargins caps_;
};
