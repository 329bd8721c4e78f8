/*
 * Parses JSON by recursive descent over one shared cursor, p_, which each method leaves just past
 * what it accepted. A container is walked by a begin call and then a loop on nextMember or
 * nextElement, and the caller must read or skip exactly one value per turn. These loops end with
 * false both at the closing bracket and on an error, so failed() has to be asked afterwards.
 * Errors go through syntax(), which keeps the first one, and readValue and skipValue recurse over
 * the same calls.
 */
#include "core/bridge/JsonStream.h"

#include <charconv>
#include <cstring>

namespace {

// Deeper nesting than any reply has; it stops a hostile one from exhausting the stack.
constexpr int MaxDepth = 512;

} // namespace

// Moves the cursor past white space but not past the character it returns. A NUL byte in the text
// gives '\0' just as the end does, which is why atEnd() also compares p_ with end_.
char JsonStream::peek() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
        ++p_;
    return p_ < end_ ? *p_ : '\0';
}

// The offset is taken from p_, so a caller must have the cursor on the offending place first. The
// constant false lets callers return the call directly.
bool JsonStream::syntax(const char* what) {
    if (!what_) {
        what_ = what;
        offset_ = p_ - begin_;
    }
    return false;
}

bool JsonStream::beginObject(bool* first) {
    *first = true;
    return expect('{', "object expected");
}

// The closing brace is looked for only before the comma, so {"a":1,} fails: after the comma the
// next character is } and not a quote.
bool JsonStream::nextMember(std::string_view* key, bool* first) {
    if (failed())
        return false;
    if (peek() == '}') {
        ++p_;
        return false;
    }
    if (!*first && !expect(',', "missing comma in object"))
        return false;
    *first = false;
    if (peek() != '"')
        return syntax("missing member name");
    if (!readKey(key))
        return false;
    return expect(':', "missing colon after member name");
}

bool JsonStream::beginArray(bool* first) {
    *first = true;
    return expect('[', "array expected");
}

// Consumes the separator only and leaves the cursor on the element's first character. As with
// members, [1,] is refused, because ] cannot start a value.
bool JsonStream::nextElement(bool* first) {
    if (failed())
        return false;
    if (peek() == ']') {
        ++p_;
        return false;
    }
    if (!*first && !expect(',', "missing comma in array"))
        return false;
    *first = false;
    if (!isValueStart(peek()))
        return syntax("value expected");
    return true;
}

bool JsonStream::readString(QString* out) {
    if (!expect('"', "string expected"))
        return false;
    const char* start = p_;
    const char* q = scanPlain(start);
    if (q < end_ && *q == '"') {
        *out = QString::fromUtf8(start, q - start);
        p_ = q + 1;
        return true;
    }
    // An escape, a control character or the end of the text stopped the scan; the slow path starts
    // again from the first character and sorts out which.
    return readEscaped(start, out);
}

bool JsonStream::readNumber(QVariant* out) {
    peek();
    const char* start = p_;
    if (p_ < end_ && *p_ == '-')
        ++p_;
    if (p_ >= end_ || !isDigit(*p_))
        return syntax("illegal number");
    // A leading zero stands alone: 01 reads as 0, and in a list the 1 left over then fails as a
    // missing comma.
    if (*p_ == '0')
        ++p_;
    else
        while (p_ < end_ && isDigit(*p_))
            ++p_;
    bool whole = true;
    if (p_ < end_ && *p_ == '.') {
        whole = false;
        if (!digits())
            return false;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
        whole = false;
        // Steps from the e onto the sign, since digits() passes one character before it wants a
        // digit: in 1e+5 it passes the + and reads the 5.
        if (p_ + 1 < end_ && (p_[1] == '+' || p_[1] == '-'))
            ++p_;
        if (!digits())
            return false;
    }
    if (whole) {
        qint64 integer = 0;
        // An integer beyond 64 bits, such as 9223372036854775808, fails here and falls through to
        // the double below.
        if (std::from_chars(start, p_, integer).ec == std::errc()) {
            *out = qlonglong(integer);
            return true;
        }
    }
    double number = 0;
    if (std::from_chars(start, p_, number).ec != std::errc()) {
        // Goes back so that the recorded offset is where the number starts, not where it ends.
        p_ = start;
        return syntax("number out of range");
    }
    *out = number;
    return true;
}

bool JsonStream::readValue(QVariant* out, int depth, bool nested) {
    // With the outermost value at depth 0, a value inside 512 containers is still read and one
    // inside 513 is refused.
    if (depth > MaxDepth)
        return syntax("too deeply nested");
    switch (peek()) {
    case '{': {
        QVariantMap map;
        bool first = false;
        std::string_view key;
        beginObject(&first);
        while (nextMember(&key, &first)) {
            QVariant value;
            if (!readValue(&value, depth + 1, true))
                return false;
            map.insert(QString::fromUtf8(key.data(), qsizetype(key.size())), std::move(value));
        }
        *out = std::move(map);
        return !failed();
    }
    case '[': {
        QVariantList list;
        bool first = false;
        beginArray(&first);
        while (nextElement(&first)) {
            QVariant value;
            if (!readValue(&value, depth + 1, true))
                return false;
            list.append(std::move(value));
        }
        *out = std::move(list);
        return !failed();
    }
    case '"': {
        QString text;
        if (!readString(&text))
            return false;
        *out = std::move(text);
        return true;
    }
    case 't':
        *out = true;
        return literal("true");
    case 'f':
        *out = false;
        return literal("false");
    case 'n':
        *out = nested ? QVariant::fromValue(nullptr) : QVariant();
        return literal("null");
    // Stray characters and the end of the text land here too and are reported as an illegal
    // number.
    default:
        return readNumber(out);
    }
}

bool JsonStream::skipValue(int depth) {
    if (depth > MaxDepth)
        return syntax("too deeply nested");
    switch (peek()) {
    case '{': {
        bool first = false;
        std::string_view key;
        beginObject(&first);
        while (nextMember(&key, &first)) {
            if (!skipValue(depth + 1))
                return false;
        }
        return !failed();
    }
    case '[': {
        bool first = false;
        beginArray(&first);
        while (nextElement(&first)) {
            if (!skipValue(depth + 1))
                return false;
        }
        return !failed();
    }
    case '"': {
        std::string_view ignored;
        // Going through readKey avoids building a QString for a string without escapes.
        return readKey(&ignored);
    }
    case 't':
        return literal("true");
    case 'f':
        return literal("false");
    case 'n':
        return literal("null");
    default: {
        QVariant ignored;
        return readNumber(&ignored);
    }
    }
}

bool JsonStream::expect(char c, const char* what) {
    if (peek() != c)
        return syntax(what);
    ++p_;
    return true;
}

// Skips no white space, so the cursor must already be on the word. Only the word's own length is
// compared; in [truex] the x fails at the next separator.
bool JsonStream::literal(const char* word) {
    const size_t length = std::strlen(word);
    if (size_t(end_ - p_) < length || std::memcmp(p_, word, length) != 0)
        return syntax("illegal value");
    p_ += length;
    return true;
}

bool JsonStream::digits() {
    ++p_;
    if (p_ >= end_ || !isDigit(*p_))
        return syntax("illegal number");
    while (p_ < end_ && isDigit(*p_))
        ++p_;
    return true;
}

const char* JsonStream::scanPlain(const char* q) const {
    // The cast matters where char is signed: bytes of multi-byte UTF-8 characters would be
    // negative and pass for control characters.
    while (q < end_ && *q != '"' && *q != '\\' && uchar(*q) >= 0x20)
        ++q;
    return q;
}

// A key without escapes is a view into the text itself; one with escapes is a view into scratch_,
// which the next escaped key overwrites.
bool JsonStream::readKey(std::string_view* key) {
    if (!expect('"', "string expected"))
        return false;
    const char* start = p_;
    const char* q = scanPlain(start);
    if (q < end_ && *q == '"') {
        *key = std::string_view(start, size_t(q - start));
        p_ = q + 1;
        return true;
    }
    QString decoded;
    if (!readEscaped(start, &decoded))
        return false;
    scratch_ = decoded.toStdString();
    *key = scratch_;
    return true;
}

// Copies plain runs whole, with chunk marking the start of the current one. For ab\ncd, "ab" is
// added at the backslash, then the line feed, and "cd" at the closing quote.
bool JsonStream::readEscaped(const char* start, QString* out) {
    QString text;
    p_ = start;
    const char* chunk = p_;
    while (true) {
        if (p_ >= end_)
            return syntax("unterminated string");
        const char c = *p_;
        if (c == '"') {
            text += QString::fromUtf8(chunk, p_ - chunk);
            ++p_;
            *out = std::move(text);
            return true;
        }
        if (uchar(c) < 0x20)
            return syntax("control character in string");
        if (c != '\\') {
            ++p_;
            continue;
        }
        text += QString::fromUtf8(chunk, p_ - chunk);
        if (++p_ >= end_)
            return syntax("unterminated string");
        switch (*p_++) {
        case '"':
            text += u'"';
            break;
        case '\\':
            text += u'\\';
            break;
        case '/':
            text += u'/';
            break;
        case 'b':
            text += u'\b';
            break;
        case 'f':
            text += u'\f';
            break;
        case 'n':
            text += u'\n';
            break;
        case 'r':
            text += u'\r';
            break;
        case 't':
            text += u'\t';
            break;
        case 'u': {
            // UTF-16 code units; a surrogate pair arrives as two escapes and joins up in the QString.
            unsigned int unit = 0;
            // Comparing the end pointer demands four hex digits: 00g1 would otherwise be taken as
            // 0 after two.
            if (end_ - p_ < 4 || std::from_chars(p_, p_ + 4, unit, 16).ptr != p_ + 4)
                return syntax("illegal unicode escape");
            p_ += 4;
            text += QChar(char16_t(unit));
            break;
        }
        default:
            // The switch already passed the letter, so this puts the error's offset back on it.
            --p_;
            return syntax("illegal escape sequence");
        }
        chunk = p_;
    }
}
