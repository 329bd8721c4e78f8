#pragma once

#include <QVariantList>

// Lists of numbers made from plain integer arrays (column widths).
class Numbers {
public:
    Numbers() = delete;

    // The values in order; a null array gives an empty list.
    static QVariantList createNSNumberArray(const qint32* values, qsizetype length);
};
