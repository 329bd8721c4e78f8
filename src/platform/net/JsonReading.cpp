/*
 * Looks through JSON text for numbers outside strings that a double would change, and puts quotes
 * around each so that Qt's parser delivers it as a string. Text with no such number goes to Qt
 * unaltered. The more lenient reading asks Qt first and comes here only after an illegal number,
 * and the check for a single value wraps its text in a list to use the same path.
 */
#include "platform/net/JsonReading.h"

#include "platform/net/JsonNumber.h"

#include <QJsonArray>
#include <cstring>
#include <vector>

namespace JsonReading {
namespace {

struct Span {
    qsizetype at = 0;
    qsizetype size = 0;
};

bool startsNumber(char c) {
    return c == '-' || (c >= '0' && c <= '9');
}

bool inNumber(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The end of the string whose opening quote is at p: past its closing quote, or end when it has none.
const char* pastString(const char* p, const char* end) {
    const char* q = p + 1;
    while ((q = static_cast<const char*>(std::memchr(q, '"', size_t(end - q))))) {
        // An even run of backslashes before the quote is made of escaped pairs, so the quote
        // closes the string; an odd run escapes the quote. With two backslashes the difference is
        // 2 and the string ends here; with one the search goes on.
        const char* backslash = q;
        while (backslash > p + 1 && backslash[-1] == '\\')
            --backslash;
        if ((q - backslash) % 2 == 0)
            return q + 1;
        ++q;
    }
    return end;
}

// The numbers outside strings that a double would show as another number.
std::vector<Span> numbersKeptAsWritten(const QByteArray& text) {
    std::vector<Span> spans;
    const char* const begin = text.constData();
    const char* const end = begin + text.size();
    for (const char* p = begin; p < end;) {
        if (*p == '"') {
            p = pastString(p, end);
        } else if (startsNumber(*p)) {
            const char* q = p;
            // The run is taken whole, so 1-2 is one piece that readNumber turns down, and it stays
            // unquoted for Qt to judge.
            while (q < end && inNumber(*q))
                ++q;
            JsonNumber::Number number;
            if (JsonNumber::readNumber(std::string_view(p, size_t(q - p)), &number) && number.written)
                spans.push_back({p - begin, q - p});
            p = q;
        } else {
            ++p;
        }
    }
    return spans;
}

} // namespace

QJsonDocument document(const QByteArray& text, QJsonParseError* error) {
    const std::vector<Span> spans = numbersKeptAsWritten(text);
    if (spans.empty())
        return QJsonDocument::fromJson(text, error);
    QByteArray quoted;
    quoted.reserve(text.size() + 2 * qsizetype(spans.size()));
    qsizetype from = 0;
    for (const Span& span : spans) {
        quoted.append(text.constData() + from, span.at - from).append('"');
        quoted.append(text.constData() + span.at, span.size).append('"');
        from = span.at + span.size;
    }
    quoted.append(text.constData() + from, text.size() - from);
    const QJsonDocument read = QJsonDocument::fromJson(quoted, error);
    if (error && error->error != QJsonParseError::NoError) {
        // The offset in the text as received: two quotes were added around each number before it.
        int added = 0;
        // Adding the quotes so far makes span.at a position in the quoted text. For [1e400,x] an
        // error at 9, the x, lies past the span at 1, so 2 is taken off and 7 is reported.
        for (const Span& span : spans)
            if (span.at + added < error->offset)
                added += 2;
        error->offset = qMax(0, error->offset - added);
    }
    return read;
}

QJsonDocument documentRefusingNoNumber(const QByteArray& text, QJsonParseError* error) {
    QJsonParseError qtError;
    QJsonDocument read = QJsonDocument::fromJson(text, &qtError);
    if (qtError.error == QJsonParseError::IllegalNumber)
        read = document(text, &qtError);
    if (error)
        *error = qtError;
    return read;
}

bool isScalar(const QByteArray& text) {
    const QByteArray trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith('{') || trimmed.startsWith('['))
        return false;
    QJsonParseError error;
    const QJsonDocument wrapped = document('[' + trimmed + ']', &error);
    // The size matters because 1,2 is also valid once wrapped, but as two values.
    return error.error == QJsonParseError::NoError && wrapped.array().size() == 1;
}

} // namespace JsonReading
