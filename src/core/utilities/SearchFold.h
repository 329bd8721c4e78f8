#pragma once

#include <QString>

// The containment test of the on-device searches: ignoring case and diacritics, so "É" finds "e".
class SearchFold {
public:
    SearchFold() = delete;

    // Case-folded, with combining marks dropped.
    static QString folded(const QString& text);
    // True when the text contains the needle; an empty needle finds nothing.
    static bool contains(const QString& text, const QString& needle);
};
