#include "core/bridge/MatrixReplyReader.h"

#include "core/bridge/MatrixResponse.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using namespace Qt::Literals::StringLiterals;

// Deeper nesting than any reply has; it stops a hostile one from exhausting the stack.
constexpr int MaxDepth = 512;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isValueStart(char c) {
    return c == '{' || c == '[' || c == '"' || c == 't' || c == 'f' || c == 'n' || c == '-' || isDigit(c);
}

// A pull reader over UTF-8 JSON text. Every reading call returns false on a syntax error, which it records.
class JsonStream {
public:
    explicit JsonStream(const QByteArray& data)
        : begin_(data.constData()), p_(begin_), end_(begin_ + data.size()) {}

    bool failed() const { return what_ != nullptr; }
    const char* what() const { return what_; }
    qsizetype offset() const { return offset_; }

    char peek() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
        return p_ < end_ ? *p_ : '\0';
    }
    bool atEnd() { return peek() == '\0' && p_ >= end_; }

    bool syntax(const char* what) {
        if (!what_) {
            what_ = what;
            offset_ = p_ - begin_;
        }
        return false;
    }

    // Members of an object: true with the key when one follows, false at the closing brace or on an error.
    bool beginObject(bool* first) {
        *first = true;
        return expect('{', "object expected");
    }
    bool nextMember(std::string_view* key, bool* first) {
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

    bool beginArray(bool* first) {
        *first = true;
        return expect('[', "array expected");
    }
    bool nextElement(bool* first) {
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

    bool readNull() { return literal("null"); }

    bool readString(QString* out) {
        if (!expect('"', "string expected"))
            return false;
        const char* start = p_;
        const char* q = scanPlain(start);
        if (q < end_ && *q == '"') {
            *out = QString::fromUtf8(start, q - start);
            p_ = q + 1;
            return true;
        }
        return readEscaped(start, out);
    }

    // A number: whole numbers that fit stay integers, the rest are doubles.
    bool readNumber(QVariant* out) {
        peek();
        const char* start = p_;
        if (p_ < end_ && *p_ == '-')
            ++p_;
        if (p_ >= end_ || !isDigit(*p_))
            return syntax("illegal number");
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
            if (p_ + 1 < end_ && (p_[1] == '+' || p_[1] == '-'))
                ++p_;
            if (!digits())
                return false;
        }
        if (whole) {
            qint64 integer = 0;
            if (std::from_chars(start, p_, integer).ec == std::errc()) {
                *out = qlonglong(integer);
                return true;
            }
        }
        double number = 0;
        if (std::from_chars(start, p_, number).ec != std::errc()) {
            p_ = start;
            return syntax("number out of range");
        }
        *out = number;
        return true;
    }

    // Any value. A null gives an invalid variant at the top and a null variant inside lists and maps,
    // as Qt's own JSON conversion does.
    bool readValue(QVariant* out, int depth, bool nested) {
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
        default:
            return readNumber(out);
        }
    }

    // Checks a value without keeping it.
    bool skipValue(int depth = 0) {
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

private:
    bool expect(char c, const char* what) {
        if (peek() != c)
            return syntax(what);
        ++p_;
        return true;
    }

    bool literal(const char* word) {
        const size_t length = std::strlen(word);
        if (size_t(end_ - p_) < length || std::memcmp(p_, word, length) != 0)
            return syntax("illegal value");
        p_ += length;
        return true;
    }

    bool digits() {
        ++p_;
        if (p_ >= end_ || !isDigit(*p_))
            return syntax("illegal number");
        while (p_ < end_ && isDigit(*p_))
            ++p_;
        return true;
    }

    // The end of the plain run of a string: its closing quote, an escape or a control character.
    const char* scanPlain(const char* q) const {
        while (q < end_ && *q != '"' && *q != '\\' && uchar(*q) >= 0x20)
            ++q;
        return q;
    }

    // A key as raw bytes; keys with escapes are decoded into a scratch buffer.
    bool readKey(std::string_view* key) {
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

    bool readEscaped(const char* start, QString* out) {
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
                if (end_ - p_ < 4 || std::from_chars(p_, p_ + 4, unit, 16).ptr != p_ + 4)
                    return syntax("illegal unicode escape");
                p_ += 4;
                text += QChar(char16_t(unit));
                break;
            }
            default:
                --p_;
                return syntax("illegal escape sequence");
            }
            chunk = p_;
        }
    }

    const char* begin_;
    const char* p_;
    const char* end_;
    const char* what_ = nullptr;
    qsizetype offset_ = 0;
    std::string scratch_;
};

// The reply's layout on top of the stream; a part that cannot be read is refused with a sentence.
class ReplyReader {
public:
    ReplyReader(JsonStream& stream, QString* error) : s_(stream), error_(error) {}

    bool reply(MatrixResponse* response) {
        bool first = false;
        std::string_view key;
        s_.beginObject(&first);
        while (s_.nextMember(&key, &first)) {
            bool ok = true;
            if (key == "Success")
                ok = success(&response->Success);
            else if (key == "Message")
                ok = text(&response->Message);
            else if (key == "Id")
                ok = text(&response->Id);
            else if (key == "Tables")
                ok = tables(&response->Tables);
            else
                ok = s_.skipValue();
            if (!ok)
                return false;
        }
        return !s_.failed();
    }

private:
    bool fail(const QString& message) {
        if (error_)
            *error_ = message;
        return false;
    }

    // A JSON null, or anything but text, leaves a text field unset.
    bool text(QString* out) {
        *out = QString();
        return s_.peek() == '"' ? s_.readString(out) : s_.skipValue();
    }

    // Counts that are missing, fractional or of another kind read as 0.
    bool count(quint64* out) {
        *out = 0;
        const char c = s_.peek();
        if (c != '-' && !isDigit(c))
            return s_.skipValue();
        QVariant number;
        if (!s_.readNumber(&number))
            return false;
        if (number.typeId() == QMetaType::LongLong) {
            *out = quint64(number.toLongLong());
        } else {
            const double d = number.toDouble();
            if (std::trunc(d) == d && std::abs(d) < 9.2e18)
                *out = quint64(qint64(d));
        }
        return true;
    }

    bool success(bool* out) {
        *out = false;
        const char c = s_.peek();
        if (c == 't' || c == 'f' || c == '-' || isDigit(c)) {
            QVariant value;
            if (!s_.readValue(&value, 0, false))
                return false;
            *out = value.typeId() == QMetaType::Bool ? value.toBool() : value.toDouble() != 0;
            return true;
        }
        return s_.skipValue();
    }

    // Opens a list; a null reads as empty (*present false), anything else but a list is refused.
    bool openList(QLatin1StringView key, const QString& owner, bool* present, bool* first) {
        *present = false;
        const char c = s_.peek();
        if (c == 'n')
            return s_.readNull();
        if (c != '[')
            return isValueStart(c) ? fail(MatrixReplyReader::notAList(key, owner))
                                   : s_.syntax("illegal value");
        *present = true;
        return s_.beginArray(first);
    }

    bool tables(QList<ResponseTablePtr>* tables) {
        tables->clear();
        const QString owner = QStringLiteral("the reply");
        bool present = false;
        bool first = false;
        if (!openList("Tables"_L1, owner, &present, &first))
            return false;
        for (qsizetype i = 0; present && s_.nextElement(&first); ++i) {
            const QString place = MatrixReplyReader::place("table", i, owner);
            if (s_.peek() != '{')
                return fail(MatrixReplyReader::notAnObject(place));
            auto table = std::make_shared<ResponseTable>();
            if (!this->table(table.get(), place))
                return false;
            tables->append(std::move(table));
        }
        return !s_.failed();
    }

    bool table(ResponseTable* table, const QString& owner) {
        bool first = false;
        std::string_view key;
        s_.beginObject(&first);
        while (s_.nextMember(&key, &first)) {
            bool ok = true;
            if (key == "Name")
                ok = text(&table->Name);
            else if (key == "CurrentPage")
                ok = count(&table->CurrentPage);
            else if (key == "TotalPages")
                ok = count(&table->TotalPages);
            else if (key == "Columns")
                ok = columns(&table->Columns, owner);
            else if (key == "Rows")
                ok = rows(&table->Rows, owner);
            else
                ok = s_.skipValue();
            if (!ok)
                return false;
        }
        return !s_.failed();
    }

    bool columns(ResponseColumns* columns, const QString& owner) {
        columns->clear();
        bool present = false;
        bool first = false;
        if (!openList("Columns"_L1, owner, &present, &first))
            return false;
        for (qsizetype i = 0; present && s_.nextElement(&first); ++i) {
            if (s_.peek() != '{')
                return fail(MatrixReplyReader::notAnObject(MatrixReplyReader::place("column", i, owner)));
            ResponseColumn column;
            bool firstMember = false;
            std::string_view key;
            s_.beginObject(&firstMember);
            while (s_.nextMember(&key, &firstMember)) {
                bool ok = true;
                if (key == "Name")
                    ok = text(&column.Name);
                else if (key == "Header")
                    ok = text(&column.Header);
                else if (key == "Type")
                    ok = text(&column.Type);
                else if (key == "Length")
                    ok = count(&column.Length);
                else if (key == "Order")
                    ok = count(&column.Order);
                else if (key == "Hide")
                    ok = text(&column.Hide);
                else
                    ok = s_.skipValue();
                if (!ok)
                    return false;
            }
            if (s_.failed())
                return false;
            columns->append(std::move(column));
        }
        return !s_.failed();
    }

    bool rows(QList<ResponseRowPtr>* rows, const QString& owner) {
        rows->clear();
        bool present = false;
        bool first = false;
        if (!openList("Rows"_L1, owner, &present, &first))
            return false;
        for (qsizetype i = 0; present && s_.nextElement(&first); ++i) {
            if (s_.peek() != '{')
                return fail(MatrixReplyReader::notAnObject(MatrixReplyReader::place("row", i, owner)));
            auto row = std::make_shared<ResponseRow>();
            if (!this->row(row.get(), MatrixReplyReader::place("row", i, owner)))
                return false;
            rows->append(std::move(row));
        }
        rows->squeeze();
        return !s_.failed();
    }

    bool row(ResponseRow* row, const QString& place) {
        bool first = false;
        std::string_view key;
        s_.beginObject(&first);
        while (s_.nextMember(&key, &first)) {
            bool ok = true;
            if (key == "Order")
                ok = count(&row->Order);
            else if (key == "Columns")
                ok = cells(&row->Columns, place);
            else
                ok = s_.skipValue();
            if (!ok)
                return false;
        }
        return !s_.failed();
    }

    bool cells(QList<ResponseRowColumn>* cells, const QString& owner) {
        cells->clear();
        bool present = false;
        bool first = false;
        if (!openList("Columns"_L1, owner, &present, &first))
            return false;
        // Rows of a table hold about as many cells as the row before.
        cells->reserve(lastCellCount_);
        for (qsizetype i = 0; present && s_.nextElement(&first); ++i) {
            if (s_.peek() != '{')
                return fail(MatrixReplyReader::notAnObject(MatrixReplyReader::place("cell", i, owner)));
            ResponseRowColumn cell;
            bool firstMember = false;
            std::string_view key;
            s_.beginObject(&firstMember);
            while (s_.nextMember(&key, &firstMember)) {
                bool ok = true;
                if (key == "Column")
                    ok = count(&cell.Column);
                else if (key == "Value")
                    ok = s_.readValue(&cell.Value, 0, false);
                else
                    ok = s_.skipValue();
                if (!ok)
                    return false;
            }
            if (s_.failed())
                return false;
            cells->append(std::move(cell));
        }
        lastCellCount_ = cells->size();
        return !s_.failed();
    }

    JsonStream& s_;
    QString* error_;
    qsizetype lastCellCount_ = 0;
};

} // namespace

QString MatrixReplyReader::place(const char* kind, qsizetype index, const QString& owner) {
    return QStringLiteral("the %1 at index %2 of %3").arg(QLatin1String(kind)).arg(index).arg(owner);
}

QString MatrixReplyReader::notAnObject(const QString& place) {
    return QStringLiteral("T%1 is not an object.").arg(place.mid(1));
}

QString MatrixReplyReader::notAList(QLatin1StringView key, const QString& owner) {
    return QStringLiteral("The \"%1\" of %2 is not a list.").arg(key, owner);
}

QString MatrixReplyReader::notJson(const QString& what, qsizetype offset) {
    return QStringLiteral("The reply is not valid JSON (%1 at offset %2).").arg(what).arg(offset);
}

QString MatrixReplyReader::notAnObjectReply() {
    return QStringLiteral("The reply is not a JSON object.");
}

bool MatrixReplyReader::read(const QByteArray& data, MatrixResponse* response, QString* error) {
    response->Success = false;
    response->Message = QString();
    response->Id = QString();
    response->Tables.clear();

    JsonStream stream(data);
    const char first = stream.peek();
    bool ok = false;
    if (first == '{') {
        ok = ReplyReader(stream, error).reply(response);
    } else if (first == '[') {
        // Valid JSON, but not a reply.
        if (stream.skipValue() && stream.atEnd()) {
            if (error)
                *error = notAnObjectReply();
            return false;
        }
    } else {
        stream.syntax("illegal value");
    }
    if (ok && !stream.atEnd())
        stream.syntax("garbage at the end of the document");
    if (stream.failed()) {
        if (error)
            *error = notJson(QString::fromLatin1(stream.what()), stream.offset());
        return false;
    }
    return ok;
}
