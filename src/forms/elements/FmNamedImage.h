#pragma once

#include <QImage>
#include <QString>

// An image a row names while its form is built off the main thread. The image lookups belong to the
// main thread, so the name is kept and looked up there when a cell first needs the image.
struct FmNamedImage {
    // Themed: the user's image theme; Bundle: the plain bundle image; Template: the bundle image drawn
    // in the cell's tint colour.
    enum class Kind { Themed, Bundle, Template };

    QString name;
    Kind kind = Kind::Themed;

    bool isEmpty() const { return name.isEmpty(); }
    // Main thread only; null when there is no such image.
    QImage resolve() const;
};
