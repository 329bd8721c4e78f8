#pragma once

#include <QColor>
#include <QList>
#include <QString>

// What Debian's python3-pil reads from a PNG file (read_png.py beside this file).
struct PilPicture {
    // Empty when Pillow read the file; else why not.
    QString failure;
    QString format;
    int width = 0;
    int height = 0;
    QString mode;
    int colours = 0;
    // Per colour asked for: the pixels near it.
    QList<int> counts;
};

// The interpreter that carries python3-pil, or empty when Pillow is missing.
QString pilPython();
PilPicture readWithPil(const QString& path, const QList<QColor>& colours);
