#pragma once

#include <QHashFunctions>
#include <QtGlobal>

// A row of a table: its section and its row within the section.
struct IndexPath {
    qint64 section = 0;
    qint64 row = 0;

    friend bool operator==(const IndexPath&, const IndexPath&) = default;
    friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

inline size_t qHash(const IndexPath& path, size_t seed = 0) {
    return qHashMulti(seed, path.section, path.row);
}
