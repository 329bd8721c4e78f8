#include "core/bridge/MatrixReplyReader.h"

#include "core/bridge/MatrixResponse.h"
#include "platform/HttpClient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <simdjson.h>

namespace {

namespace od = simdjson::ondemand;

// Qt refuses deeper nesting; so does the fast path, which leaves the verdict to Qt.
constexpr int MaxDepth = 1024;

// Bodies come off the network with room enough after them to be read in place.
static_assert(HttpClient::BodyRoom >= qsizetype(simdjson::SIMDJSON_PADDING));

// A parser and a padded copy of the text are kept for the next reply read on their thread: making and
// first touching them costs about as much as the parse itself. Idle pool threads end and free them; those
// of a very large reply are freed straight away.
constexpr size_t KeptCapacity = size_t(64) * 1024 * 1024;

struct ThreadState {
    od::parser parser;
    std::unique_ptr<char[]> copy;
    size_t copyCapacity = 0;

    void release() {
        parser = od::parser();
        copy.reset();
        copyCapacity = 0;
    }
};

ThreadState& threadState() {
    thread_local ThreadState state;
    return state;
}

// A string's or key's UTF-8 contents, and whether it was written with escapes.
struct Utf8 {
    std::string_view bytes;
    bool escaped = false;
};

// Decodes as Qt makes text of it: a string without escapes goes through QString::fromUtf8, which drops a
// leading byte order mark; one with escapes Qt decodes itself, keeping it. Writes at most as many UTF-16
// units as there are bytes, from out on, and returns the end of what it wrote.
QChar* decode(Utf8 utf8, QChar* out) {
    QStringDecoder decoder(QStringConverter::Utf8, utf8.escaped ? QStringConverter::Flag::ConvertInitialBom
                                                                : QStringConverter::Flag::Default);
    return decoder.appendToBuffer(out, QByteArrayView(utf8.bytes.data(), qsizetype(utf8.bytes.size())));
}

QString text(Utf8 utf8) {
    QString out(qsizetype(utf8.bytes.size()), Qt::Uninitialized);
    out.truncate(decode(utf8, out.data()) - out.constData());
    return out;
}

// Key names are short and constant: compared inline, byte by byte, rather than by a call per key.
template <size_t N> bool is(const Utf8& key, const char (&name)[N]) {
    if (key.bytes.size() != N - 1)
        return false;
    for (size_t i = 0; i + 1 < N; ++i) {
        if (key.bytes[i] != name[i])
            return false;
    }
    return true;
}

// Qt drops a byte order mark that starts a key written without escapes only after it has merged repeated
// keys, which can make such a key replace another; its reader settles that rare case.
bool startsWithByteOrderMark(Utf8 key) {
    return !key.escaped && key.bytes.substr(0, 3) == "\xEF\xBB\xBF";
}

// A string's contents. One without escapes is taken straight from the text (stage 1 has checked its UTF-8
// and control characters), the rest decoded, which checks the escapes. Either way the value is consumed:
// simdjson skips a value left unread without checking what follows it.
bool stringContents(od::value& value, Utf8* out) {
    const std::string_view token = value.raw_json_token(); // from the opening quote
    size_t end = 1;
    while (end < token.size() && token[end] != '"' && token[end] != '\\')
        ++end;
    if (end == token.size() || token[end] != '"') {
        out->escaped = true;
        return value.get_string().get(out->bytes) == simdjson::SUCCESS;
    }
    od::raw_json_string raw;
    if (value.get_raw_json_string().get(raw) != simdjson::SUCCESS)
        return false;
    *out = Utf8{token.substr(1, end - 1), false};
    return true;
}

// A number as Qt reads it: whole values that fit in 64 bits (1.0, 1e2, -0.0, 9.21e18) are integers,
// everything else a double.
struct Number {
    bool whole = false;
    qint64 integer = 0;
    double real = 0;
};

// By the number's form, then by the getter of that kind (simdjson's get_number() loses doubles of more than
// 19 digits). Integers beyond 64 bits give up: Qt reads them as doubles.
bool readNumber(od::value& value, Number* out) {
    // Most are integers; a value that is not stays unread for the getters below.
    int64_t integer = 0;
    if (value.get_int64().get(integer) == simdjson::SUCCESS) {
        *out = Number{true, integer, 0};
        return true;
    }
    od::number_type type = od::number_type::signed_integer;
    if (value.get_number_type().get(type) != simdjson::SUCCESS)
        return false;
    switch (type) {
    case od::number_type::signed_integer: {
        int64_t integer = 0;
        if (value.get_int64().get(integer) != simdjson::SUCCESS)
            return false;
        *out = Number{true, integer, 0};
        return true;
    }
    case od::number_type::unsigned_integer: { // only what does not fit in a signed integer
        uint64_t integer = 0;
        if (value.get_uint64().get(integer) != simdjson::SUCCESS)
            return false;
        *out = Number{false, 0, double(integer)};
        return true;
    }
    default: {
        // simdjson checks the form; the value comes from from_chars, which reads long decimals exactly where
        // simdjson 3.0's portable kernel does not, and like Qt refuses what is out of a double's range.
        const std::string_view token = value.raw_json_token();
        double d = 0;
        if (value.get_double().get(d) != simdjson::SUCCESS ||
            std::from_chars(token.data(), token.data() + token.size(), d).ec != std::errc())
            return false;
        *out = d >= -0x1p63 && d < 0x1p63 && std::trunc(d) == d ? Number{true, qint64(d), 0}
                                                                : Number{false, 0, d};
        return true;
    }
    }
}

od::json_type typeOf(od::value& value, bool* ok) {
    od::json_type type = od::json_type::null;
    *ok = value.type().get(type) == simdjson::SUCCESS;
    return type;
}

// Reads the records straight from the text in one pass, visiting every value so that the whole text is
// checked. It gives up (returns false) on anything it does not take as it stands: text that is not JSON,
// parts of the wrong kind, forms simdjson refuses but Qt reads; Qt's reader then decides and words it.
class RecordReader {
public:
    bool reply(od::object object, MatrixResponse* response) {
        return members(object, [&](const Utf8& key, od::value& value) {
            if (is(key, "Success"))
                return success(value, &response->Success);
            if (is(key, "Message"))
                return textField(value, 2, &response->Message);
            if (is(key, "Id"))
                return textField(value, 2, &response->Id);
            if (is(key, "Tables"))
                return tables(value, &response->Tables);
            return check(value, 2);
        });
    }

private:
    // The members of an object, one by one: read(key, value) takes each and says whether it could.
    template <typename Read> static bool members(od::object object, Read read) {
        for (auto member : object) {
            od::field field;
            Utf8 key;
            if (std::move(member).get(field) != simdjson::SUCCESS || !RecordReader::key(field, &key) ||
                !read(key, field.value()))
                return false;
        }
        return true;
    }

    // A key with escapes is decoded, which also checks them.
    static bool key(od::field& field, Utf8* out) {
        const char* start = field.key().raw();
        const char* end = start;
        while (*end != '"' && *end != '\\')
            ++end;
        if (*end == '"') {
            *out = Utf8{std::string_view(start, size_t(end - start)), false};
            return true;
        }
        out->escaped = true;
        return field.unescaped_key().get(out->bytes) == simdjson::SUCCESS;
    }

    static bool string(od::value& value, QString* out) {
        Utf8 contents;
        if (!stringContents(value, &contents))
            return false;
        *out = text(contents);
        return true;
    }

    // Checks a value that is not kept. depth is the one it has if it is a list or a map.
    bool check(od::value& value, int depth) {
        bool ok = false;
        switch (typeOf(value, &ok)) {
        case od::json_type::object: {
            od::object object;
            if (!ok || depth > MaxDepth || value.get_object().get(object) != simdjson::SUCCESS)
                return false;
            return members(object, [&](const Utf8&, od::value& member) { return check(member, depth + 1); });
        }
        case od::json_type::array: {
            od::array array;
            if (!ok || depth > MaxDepth || value.get_array().get(array) != simdjson::SUCCESS)
                return false;
            for (auto element : array) {
                od::value item;
                if (std::move(element).get(item) != simdjson::SUCCESS || !check(item, depth + 1))
                    return false;
            }
            return true;
        }
        case od::json_type::string: {
            Utf8 contents;
            return ok && stringContents(value, &contents);
        }
        case od::json_type::number: {
            Number number;
            return ok && readNumber(value, &number);
        }
        case od::json_type::boolean: {
            bool flag = false;
            return ok && value.get_bool().get(flag) == simdjson::SUCCESS;
        }
        default:
            return ok && isNull(value);
        }
    }

    static bool isNull(od::value& value) {
        bool null = false;
        return value.is_null().get(null) == simdjson::SUCCESS && null;
    }

    // Any value, as Qt converts it: a null is an invalid variant at the top and a null variant inside lists
    // and maps; of repeated keys the last one counts.
    bool variant(od::value& value, int depth, bool nested, QVariant* out) {
        bool ok = false;
        switch (typeOf(value, &ok)) {
        case od::json_type::object: {
            od::object object;
            if (!ok || depth > MaxDepth || value.get_object().get(object) != simdjson::SUCCESS)
                return false;
            QVariantMap map;
            const bool read = members(object, [&](const Utf8& key, od::value& member) {
                QVariant item;
                if (startsWithByteOrderMark(key) || !variant(member, depth + 1, true, &item))
                    return false;
                // Qt orders keys beyond U+FFFF against those of U+E000 to U+FFFF one way when written raw
                // and another when escaped, so which value of a repeated key it keeps is its own to say.
                const qsizetype before = map.size();
                map.insert(text(key), std::move(item));
                return map.size() > before;
            });
            if (!read)
                return false;
            *out = std::move(map);
            return true;
        }
        case od::json_type::array: {
            od::array array;
            if (!ok || depth > MaxDepth || value.get_array().get(array) != simdjson::SUCCESS)
                return false;
            QVariantList list;
            for (auto element : array) {
                od::value child;
                QVariant item;
                if (std::move(element).get(child) != simdjson::SUCCESS ||
                    !variant(child, depth + 1, true, &item))
                    return false;
                list.append(std::move(item));
            }
            *out = std::move(list);
            return true;
        }
        case od::json_type::string: {
            QString string;
            if (!ok || !this->string(value, &string))
                return false;
            *out = std::move(string);
            return true;
        }
        case od::json_type::number: {
            Number number;
            if (!ok || !readNumber(value, &number))
                return false;
            *out = number.whole ? QVariant(qlonglong(number.integer)) : QVariant(number.real);
            return true;
        }
        case od::json_type::boolean: {
            bool flag = false;
            if (!ok || value.get_bool().get(flag) != simdjson::SUCCESS)
                return false;
            *out = flag;
            return true;
        }
        default:
            if (!ok || !isNull(value))
                return false;
            *out = nested ? QVariant::fromValue(nullptr) : QVariant();
            return true;
        }
    }

    // A JSON null, or anything but text, leaves a text field unset.
    bool textField(od::value& value, int depth, QString* out) {
        *out = QString();
        bool ok = false;
        if (typeOf(value, &ok) == od::json_type::string)
            return ok && string(value, out);
        return ok && check(value, depth);
    }

    // Counts that are fractional or of another kind read as 0.
    bool count(od::value& value, int depth, quint64* out) {
        // Nearly always a plain integer; anything else stays unread for the checks below.
        int64_t integer = 0;
        if (value.get_int64().get(integer) == simdjson::SUCCESS) {
            *out = quint64(integer);
            return true;
        }
        *out = 0;
        bool ok = false;
        if (typeOf(value, &ok) != od::json_type::number)
            return ok && check(value, depth);
        Number number;
        if (!ok || !readNumber(value, &number))
            return false;
        if (number.whole)
            *out = quint64(number.integer);
        return true;
    }

    bool success(od::value& value, bool* out) {
        *out = false;
        bool ok = false;
        switch (typeOf(value, &ok)) {
        case od::json_type::boolean:
            return ok && value.get_bool().get(*out) == simdjson::SUCCESS;
        case od::json_type::number: {
            Number number;
            if (!ok || !readNumber(value, &number))
                return false;
            *out = number.whole ? number.integer != 0 : number.real != 0;
            return true;
        }
        default:
            return ok && check(value, 2);
        }
    }

    // The objects of a list, one by one. A list that is absent or null reads as empty; anything else but a
    // list of objects gives up.
    template <typename Read> bool objects(od::value& value, Read read) {
        bool ok = false;
        switch (typeOf(value, &ok)) {
        case od::json_type::null:
            return ok && isNull(value);
        case od::json_type::array: {
            od::array array;
            if (!ok || value.get_array().get(array) != simdjson::SUCCESS)
                return false;
            for (auto element : array) {
                od::value item;
                od::object object;
                if (std::move(element).get(item) != simdjson::SUCCESS ||
                    item.get_object().get(object) != simdjson::SUCCESS || !read(object))
                    return false;
            }
            return true;
        }
        default:
            return false;
        }
    }

    bool tables(od::value& value, QList<ResponseTablePtr>* tables) {
        tables->clear();
        return objects(value, [&](od::object object) {
            auto table = std::make_shared<ResponseTable>();
            if (!this->table(object, table.get()))
                return false;
            tables->append(std::move(table));
            return true;
        });
    }

    bool table(od::object object, ResponseTable* table) {
        return members(object, [&](const Utf8& key, od::value& value) {
            if (is(key, "Name"))
                return textField(value, 4, &table->Name);
            if (is(key, "CurrentPage"))
                return count(value, 4, &table->CurrentPage);
            if (is(key, "TotalPages"))
                return count(value, 4, &table->TotalPages);
            if (is(key, "Columns"))
                return columns(value, &table->Columns);
            if (is(key, "Rows"))
                return rows(value, &table->Rows);
            return check(value, 4);
        });
    }

    bool columns(od::value& value, ResponseColumns* columns) {
        columns->clear();
        return objects(value, [&](od::object object) {
            ResponseColumn column;
            const bool read = members(object, [&](const Utf8& key, od::value& value) {
                if (is(key, "Name"))
                    return textField(value, 6, &column.Name);
                if (is(key, "Header"))
                    return textField(value, 6, &column.Header);
                if (is(key, "Type"))
                    return textField(value, 6, &column.Type);
                if (is(key, "Length"))
                    return count(value, 6, &column.Length);
                if (is(key, "Order"))
                    return count(value, 6, &column.Order);
                if (is(key, "Hide"))
                    return textField(value, 6, &column.Hide);
                return check(value, 6);
            });
            if (!read)
                return false;
            columns->append(std::move(column));
            return true;
        });
    }

    bool rows(od::value& value, QList<ResponseRowPtr>* rows) {
        rows->clear();
        const bool ok = objects(value, [&](od::object object) {
            auto row = std::make_shared<ResponseRow>();
            if (!this->row(object, row.get()))
                return false;
            rows->append(std::move(row));
            return true;
        });
        rows->squeeze();
        return ok;
    }

    bool row(od::object object, ResponseRow* row) {
        return members(object, [&](const Utf8& key, od::value& value) {
            if (is(key, "Order"))
                return count(value, 6, &row->Order);
            if (is(key, "Columns"))
                return cells(value, &row->Columns);
            return check(value, 6);
        });
    }

    bool cells(od::value& value, ResponseCells* cells) {
        cells->clear();
        const bool ok = objects(value, [&](od::object object) {
            // Rows of a table hold about as many cells and as much text as the row before.
            if (cells->isEmpty()) {
                cells->reserve(lastCellCount_);
                cells->reserveTexts(lastTextUnits_ + 16);
            }
            const qsizetype cell = cells->appendEmpty();
            return members(object, [&](const Utf8& key, od::value& value) {
                if (is(key, "Column")) {
                    quint64 column = 0;
                    const bool ok = count(value, 8, &column);
                    cells->setColumn(cell, column);
                    return ok;
                }
                if (is(key, "Value"))
                    return cellValue(value, cells, cell);
                return check(value, 8);
            });
        });
        if (!cells->isEmpty()) {
            lastCellCount_ = cells->size();
            lastTextUnits_ = cells->textsSize();
        }
        return ok;
    }

    // A cell's value as variant() gives it, stored in the row's compact form.
    bool cellValue(od::value& value, ResponseCells* cells, qsizetype cell) {
        bool ok = false;
        switch (typeOf(value, &ok)) {
        case od::json_type::string:
            return ok && textCell(value, cells, cell);
        case od::json_type::number: {
            Number number;
            if (!ok || !readNumber(value, &number))
                return false;
            if (number.whole)
                cells->setInteger(cell, number.integer);
            else
                cells->setReal(cell, number.real);
            return true;
        }
        case od::json_type::boolean: {
            bool flag = false;
            if (!ok || value.get_bool().get(flag) != simdjson::SUCCESS)
                return false;
            cells->setFlag(cell, flag);
            return true;
        }
        case od::json_type::null:
            // Of repeated keys the last decides, so a null clears a value read before it.
            if (!ok || !isNull(value))
                return false;
            cells->setValue(cell, QVariant());
            return true;
        default: {
            QVariant other;
            if (!ok || !variant(value, 8, false, &other))
                return false;
            cells->setValue(cell, other);
            return true;
        }
        }
    }

    // Text is written straight into the row's text buffer: plain ASCII widened as it stands, anything else
    // decoded as text() does.
    static bool textCell(od::value& value, ResponseCells* cells, qsizetype cell) {
        const std::string_view token = value.raw_json_token(); // from the opening quote
        size_t end = 1;
        unsigned char bits = 0;
        for (; end < token.size() && token[end] != '"' && token[end] != '\\'; ++end)
            bits |= static_cast<unsigned char>(token[end]);
        Utf8 contents;
        if (end < token.size() && token[end] == '"') {
            od::raw_json_string raw;
            if (value.get_raw_json_string().get(raw) != simdjson::SUCCESS)
                return false;
            contents = Utf8{token.substr(1, end - 1), false};
            if (bits < 0x80) {
                const qsizetype size = qsizetype(contents.bytes.size());
                char16_t* out = cells->textRoom(size);
                for (const char c : contents.bytes)
                    *out++ = static_cast<unsigned char>(c);
                cells->commitText(cell, size);
                return true;
            }
        } else {
            contents.escaped = true;
            if (value.get_string().get(contents.bytes) != simdjson::SUCCESS)
                return false;
        }
        char16_t* const room = cells->textRoom(qsizetype(contents.bytes.size()));
        QChar* const written = decode(contents, reinterpret_cast<QChar*>(room));
        cells->commitText(cell, reinterpret_cast<char16_t*>(written) - room);
        return true;
    }

    qsizetype lastCellCount_ = 0;
    qsizetype lastTextUnits_ = 0;
};

// Reads the text on the fast path; false when Qt's reader must decide.
bool readFast(const QByteArray& data, MatrixResponse* response) {
    // Qt takes a UTF-8 byte order mark at the very start; simdjson leaves it to the caller.
    const qsizetype skipped = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const char* json = data.constData() + skipped;
    const size_t length = size_t(data.size() - skipped);
    // simdjson reads a little past the end: the text's own spare room spares a copy when it suffices. That
    // is the room after its end only: capacity() also counts room left before its start (by remove(0, n)).
    // data_ptr() has no const form; it only reads here.
    const qsizetype after = const_cast<QByteArray&>(data).data_ptr().freeSpaceAtEnd();
    size_t room = size_t(data.size() + after - skipped);
    ThreadState& state = threadState();
    if (room < length + simdjson::SIMDJSON_PADDING) {
        if (!state.copy || state.copyCapacity < length) {
            state.copy.reset(new char[length + simdjson::SIMDJSON_PADDING]);
            state.copyCapacity = length;
        }
        std::memcpy(state.copy.get(), json, length);
        std::memset(state.copy.get() + length, 0, simdjson::SIMDJSON_PADDING);
        json = state.copy.get();
        room = state.copyCapacity + simdjson::SIMDJSON_PADDING;
    }

    od::document document;
    od::object object;
    const char* trailing = nullptr;
    const bool ok = state.parser.iterate(json, length, room).get(document) == simdjson::SUCCESS &&
                    document.get_object().get(object) == simdjson::SUCCESS &&
                    RecordReader().reply(object, response) &&
                    // Past the object there must be nothing but white space.
                    document.current_location().get(trailing) == simdjson::OUT_OF_BOUNDS;
    if (state.parser.capacity() > KeptCapacity)
        state.release();
    return ok;
}

} // namespace

QString MatrixReplyReader::Place::text() const {
    if (!kind)
        return QStringLiteral("the reply");
    return QStringLiteral("the %1 at index %2 of %3")
        .arg(QLatin1StringView(kind))
        .arg(index)
        .arg(owner->text());
}

QString MatrixReplyReader::notAnObject(const Place& place) {
    return QStringLiteral("T%1 is not an object.").arg(place.text().mid(1));
}

QString MatrixReplyReader::notAList(QLatin1StringView key, const Place& owner) {
    return QStringLiteral("The \"%1\" of %2 is not a list.").arg(key, owner.text());
}

QString MatrixReplyReader::notJson(const QString& what, qsizetype offset) {
    return QStringLiteral("The reply is not valid JSON (%1 at offset %2).").arg(what).arg(offset);
}

QString MatrixReplyReader::notAnObjectReply() {
    return QStringLiteral("The reply is not a JSON object.");
}

bool MatrixReplyReader::read(const QByteArray& data, MatrixResponse* response, QString* error) {
    const auto clear = [response] {
        response->Success = false;
        response->Message = QString();
        response->Id = QString();
        response->Tables.clear();
    };
    clear();
    if (readFast(data, response))
        return true;

    // Mostly text that is not JSON at all or not in the bridge's format; but Qt also reads a few forms
    // simdjson does not (integers beyond 64 bits, lone surrogates, unknown escapes), and table replies
    // must not read differently from single replies.
    clear();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = notJson(parseError.errorString(), parseError.offset);
        return false;
    }
    if (!document.isObject()) {
        if (error)
            *error = notAnObjectReply();
        return false;
    }
    return response->FromDictionary(document.object(), error);
}
