#pragma once

#include <QString>

// Small text operations used across the application. Ranges are clamped to the text, so short or empty
// input gives a shorter or empty result, never a read past the end.
class StringHelper {
public:
    StringHelper() = delete;

    static QString UrlEncode(const QString& text);
    static QString ExtSubStringStartFrom(const QString& text, qsizetype start, qsizetype length);
    static QString Left(const QString& text, qsizetype count);
    static QString Right(const QString& text, qsizetype count);
    // False for an empty other text, as nothing is found in that case.
    static bool ExtContains(const QString& text, const QString& other);
};
