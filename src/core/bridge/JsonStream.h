#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <string>
#include <string_view>

// A pull reader over UTF-8 JSON text, for reading large documents straight into records. Every reading call
// returns false on a syntax error, which it records with its offset; later calls then do nothing.
// The text must outlive the stream.
class JsonStream {
public:
    explicit JsonStream(const QByteArray& data)
        : begin_(data.constData()), p_(begin_), end_(begin_ + data.size()) {}

    bool failed() const { return what_ != nullptr; }
    const char* what() const { return what_; }
    qsizetype offset() const { return offset_; }

    char peek();
    bool atEnd() { return peek() == '\0' && p_ >= end_; }

    bool syntax(const char* what);

    // Members of an object: true with the key when one follows, false at the closing brace or on an error.
    // The key stays valid until the next call.
    bool beginObject(bool* first);
    bool nextMember(std::string_view* key, bool* first);

    bool beginArray(bool* first);
    bool nextElement(bool* first);

    bool readNull() { return literal("null"); }

    bool readString(QString* out);

    // A number: whole numbers that fit stay integers, the rest are doubles.
    bool readNumber(QVariant* out);

    // Any value. A null gives an invalid variant at the top and a null variant inside lists and maps,
    // as Qt's own JSON conversion does.
    bool readValue(QVariant* out, int depth, bool nested);

    // Checks a value without keeping it.
    bool skipValue(int depth = 0);

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    // Whether a value of any kind starts with this character.
    static bool isValueStart(char c) {
        return c == '{' || c == '[' || c == '"' || c == 't' || c == 'f' || c == 'n' || c == '-' || isDigit(c);
    }

private:
    bool expect(char c, const char* what);

    bool literal(const char* word);

    bool digits();

    // The end of the plain run of a string: its closing quote, an escape or a control character.
    const char* scanPlain(const char* q) const;

    // A key as raw bytes; keys with escapes are decoded into a scratch buffer.
    bool readKey(std::string_view* key);

    bool readEscaped(const char* start, QString* out);

    const char* begin_;
    const char* p_;
    const char* end_;
    const char* what_ = nullptr;
    qsizetype offset_ = 0;
    std::string scratch_;
};
