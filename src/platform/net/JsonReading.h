#pragma once

#include <QByteArray>
#include <QJsonDocument>

// Reading a peer's JSON text without losing its numbers.
namespace JsonReading {

// Qt's reading of the text, except that a number a double would show as another number (1e400, which Qt
// refuses; 18446744073709551616; -0) is read as a string that holds the number as written.
QJsonDocument document(const QByteArray& text, QJsonParseError* error);

// Qt's reading of the text; only when Qt refuses one of its numbers, the reading above.
QJsonDocument documentRefusingNoNumber(const QByteArray& text, QJsonParseError* error);

// Whether the text is one JSON value that is neither an object nor a list (a string, a number, true, false,
// null): valid JSON that Qt's reader refuses as a document.
bool isScalar(const QByteArray& text);

} // namespace JsonReading
