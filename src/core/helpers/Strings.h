#pragma once

#include <QString>
#include <QVariant>

// Any value as cell text.
class Strings {
public:
    Strings() = delete;

    // Nothing gives "", a text itself, a number its decimal text, a list or a map its compact JSON (as the
    // row detail shows it), anything else its own text form.
    static QString getString(const QVariant& value);

    // A list or a map (or their JSON forms) as compact JSON; a null text for any other value.
    static QString jsonText(const QVariant& value);

    // The text with every unpaired surrogate (half of a character that lost its other half, such as the
    // JSON escape \ud800 alone) replaced by U+FFFD, so files that must hold well-formed text accept it.
    static QString withValidSurrogates(const QString& text);
    static bool hasUnpairedSurrogate(QStringView text);
};
