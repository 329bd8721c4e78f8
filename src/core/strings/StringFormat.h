#pragma once

#include <QString>
#include <QVariantList>

// Fills printf-style formats as the string tables write them: "%@" for any value, the numeric
// conversions (%d, %ld, %lu, %.2f, %x ...), "%%", and positional forms such as "%2$@" that let a
// translation reorder its arguments. A placeholder without an argument becomes empty text.
class StringFormat {
public:
    StringFormat() = delete;

    static QString fill(const QString& format, const QVariantList& arguments);
};
