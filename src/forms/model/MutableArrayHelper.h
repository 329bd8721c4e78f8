#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The two list operations the form toolkit adds to the platform's mutable array.
class MutableArrayHelper {
public:
    MutableArrayHelper() = delete;

    // Nothing when the indexes are equal or the first is outside the list; else the item leaves its
    // place and goes in at the second index, or at the end when that is at or past the new count.
    template <typename T> static void moveObjectFromIndex(QList<T>& list, qsizetype from, qsizetype to) {
        if (from == to || from < 0 || from >= list.size())
            return;
        T item = list.takeAt(from);
        if (to >= list.size())
            list.append(std::move(item));
        else
            list.insert(qMax<qsizetype>(0, to), std::move(item));
    }

    // The items as text, joined with no separator.
    static QString concatStrings(const QStringList& items) { return items.join(QString()); }
    static QString concatStrings(const QVariantList& items);
};
