#pragma once

#include <QString>

// Trims a stretch cut from a longer text to whole characters: the low half of a pair whose high half lies
// before the stretch, and the high half of one whose low half lies after it, are left out. from and to are
// the stretch's bounds in the longer text, of length units, and move past what is left out.
inline void keepWholeCharacters(QString& stretch, int& from, int& to, int length) {
    if (from > 0 && !stretch.isEmpty() && stretch.front().isLowSurrogate()) {
        stretch.remove(0, 1);
        ++from;
    }
    if (to < length && !stretch.isEmpty() && stretch.back().isHighSurrogate()) {
        stretch.chop(1);
        --to;
    }
}
