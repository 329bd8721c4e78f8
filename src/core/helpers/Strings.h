#pragma once

#include <QString>
#include <QVariant>

// Any value as cell text.
class Strings {
public:
    Strings() = delete;

    // Nothing gives "", a text itself, a number its decimal text, anything else its own text form.
    static QString getString(const QVariant& value);
};
