#pragma once

#include <QtGlobal>

// A row of a form's table: the visible section and the visible row within it.
struct FmIndexPath {
    qint64 section = 0;
    qint64 row = 0;

    friend bool operator==(const FmIndexPath&, const FmIndexPath&) = default;
};

// What the form model answers when a thing is not in the list asked about.
inline constexpr qint64 FmNotFound = -1;
