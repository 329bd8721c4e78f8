#include "core/bridge/MatrixReplyReader.h"

#include "core/bridge/MatrixResponse.h"
#include "core/bridge/ReplyTokens.h"
#include "platform/net/JsonReading.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>
#include <string>

namespace {

using ReplyText::Number;

// Qt refuses deeper nesting; so does the direct path, which leaves the verdict to Qt.
constexpr int MaxDepth = 1024;

// Buffers kept for the next reply read on their thread: making and first touching them costs about as
// much as the read itself. Idle pool threads end and free them; those of a very large reply are freed
// straight away.
constexpr size_t KeptCapacity = size_t(64) * 1024 * 1024;

ReplyTokens& threadTokens() {
    thread_local ReplyTokens tokens;
    return tokens;
}

// Key names are short and constant: compared inline, byte by byte, rather than by a call per key.
template <size_t N> bool is(std::string_view key, const char (&name)[N]) {
    if (key.size() != N - 1)
        return false;
    for (size_t i = 0; i + 1 < N; ++i) {
        if (key[i] != name[i])
            return false;
    }
    return true;
}

enum class Atom { Null, False, True, Number };

// Reads the records from the tokens in one pass that visits, and so checks, every token. It gives up
// (returns false) on what it does not take as it stands: text that is not JSON, parts of the wrong kind;
// Qt's reader then decides and words it. A value Qt reads but JSON's grammar does not (1., -.5) and a list
// or map inside a cell are read by Qt on their own, so they cost about what their own text does.
class RecordReader {
public:
    explicit RecordReader(const ReplyTokens& tokens) : t_(tokens) {}

    bool reply(MatrixResponse* response) {
        if (t_.kind(0) != '{')
            return false;
        const bool read = members(1, [&](std::string_view key) {
            if (is(key, "Success"))
                return success(&response->Success);
            if (is(key, "Message"))
                return textField(2, &response->Message);
            if (is(key, "Id"))
                return textField(2, &response->Id);
            if (is(key, "Tables"))
                return tables(&response->Tables);
            return check(2);
        });
        // Past the object there must be nothing but white space.
        return read && i_ == t_.count();
    }

private:
    // The members of the map at the cursor, one by one: read(key) takes each value. depth is the map's.
    template <typename Read> bool members(int depth, Read read) {
        if (depth > MaxDepth)
            return false;
        ++i_;
        if (t_.kind(i_) == '}') {
            ++i_;
            return true;
        }
        for (;;) {
            std::string_view name;
            if (!key(&name) || t_.kind(i_) != ':')
                return false;
            ++i_;
            if (!read(name))
                return false;
            const char next = t_.kind(i_++);
            if (next == '}')
                return true;
            if (next != ',')
                return false;
        }
    }

    // The elements of the list at the cursor, one by one.
    template <typename Read> bool elements(int depth, Read read) {
        if (depth > MaxDepth)
            return false;
        ++i_;
        if (t_.kind(i_) == ']') {
            ++i_;
            return true;
        }
        for (;;) {
            if (!read())
                return false;
            const char next = t_.kind(i_++);
            if (next == ']')
                return true;
            if (next != ',')
                return false;
        }
    }

    // A key as the names it is compared with are written; one with escapes is decoded first, and one
    // beyond ASCII matches none of them.
    bool key(std::string_view* out) {
        std::string_view contents;
        if (!string(&contents))
            return false;
        if (contents.find('\\') == std::string_view::npos) {
            *out = contents;
            return true;
        }
        keyUnits_.resize(contents.size());
        const char16_t* const end = ReplyText::decode(contents, keyUnits_.data());
        if (!end)
            return false;
        keyBytes_.clear();
        for (const char16_t* unit = keyUnits_.data(); unit < end; ++unit) {
            if (*unit >= 0x80) {
                keyBytes_.clear();
                break;
            }
            keyBytes_ += char(*unit);
        }
        *out = keyBytes_;
        return true;
    }

    // The contents of the string at the cursor, unchecked; passes it.
    bool string(std::string_view* out) {
        if (t_.kind(i_) != '"')
            return false;
        const std::string_view token = t_.span(i_++);
        if (token.size() < 2 || token.back() != '"')
            return false;
        *out = token.substr(1, token.size() - 2);
        return true;
    }

    bool string(QString* out) {
        std::string_view contents;
        if (!string(&contents))
            return false;
        QString text(qsizetype(contents.size()), Qt::Uninitialized);
        const char16_t* const end = ReplyText::decode(contents, reinterpret_cast<char16_t*>(text.data()));
        if (!end)
            return false;
        text.truncate(end - reinterpret_cast<const char16_t*>(text.constData()));
        *out = std::move(text);
        return true;
    }

    // The number or literal at the cursor; passes it. *written is the number's text.
    bool atom(Atom* kind, Number* number, std::string_view* written = nullptr) {
        const uint32_t token = i_++;
        const std::string_view text = t_.span(token);
        if (written)
            *written = text;
        if (text == "null" || text == "true" || text == "false") {
            *kind = text[0] == 'n' ? Atom::Null : text[0] == 't' ? Atom::True : Atom::False;
            return true;
        }
        *kind = Atom::Number;
        if (ReplyText::readNumber(text, number))
            return true;
        QJsonValue value;
        if (!ReplyText::readWithQt(text, &value) || !value.isDouble())
            return false;
        const QVariant variant = value.toVariant();
        *number = variant.typeId() == QMetaType::LongLong ? Number{true, variant.toLongLong(), 0}
                                                          : Number{false, 0, variant.toDouble()};
        return true;
    }

    // Checks a value that is not kept. depth is the one it has if it is a list or a map.
    bool check(int depth) {
        switch (t_.kind(i_)) {
        case '{':
            return members(depth, [&](std::string_view) { return check(depth + 1); });
        case '[':
            return elements(depth, [&] { return check(depth + 1); });
        case '"': {
            std::string_view contents;
            return string(&contents) && ReplyText::isValid(contents);
        }
        default: {
            Atom kind = Atom::Null;
            Number number;
            return atom(&kind, &number);
        }
        }
    }

    // A JSON null, or anything but text, leaves a text field unset.
    bool textField(int depth, QString* out) {
        *out = QString();
        if (t_.kind(i_) == '"')
            return string(out);
        return check(depth);
    }

    // Counts that are fractional or of another kind read as 0.
    bool count(int depth, quint64* out) {
        *out = 0;
        switch (t_.kind(i_)) {
        case '{':
        case '[':
        case '"':
            return check(depth);
        default: {
            Atom kind = Atom::Null;
            Number number;
            if (!atom(&kind, &number))
                return false;
            if (kind == Atom::Number && number.whole)
                *out = quint64(number.integer);
            return true;
        }
        }
    }

    bool success(bool* out) {
        *out = false;
        switch (t_.kind(i_)) {
        case '{':
        case '[':
        case '"':
            return check(2);
        default: {
            Atom kind = Atom::Null;
            Number number;
            if (!atom(&kind, &number))
                return false;
            if (kind == Atom::Number)
                *out = number.whole ? number.integer != 0 : number.real != 0;
            else
                *out = kind == Atom::True;
            return true;
        }
        }
    }

    // The maps of a list, one by one. A list that is null reads as empty; anything else but a list of
    // maps gives up.
    template <typename Read> bool maps(int depth, Read read) {
        if (t_.kind(i_) != '[') {
            Atom kind = Atom::Number;
            Number number;
            return t_.kind(i_) != '{' && t_.kind(i_) != '"' && atom(&kind, &number) && kind == Atom::Null;
        }
        return elements(depth, [&] { return t_.kind(i_) == '{' && read(depth + 1); });
    }

    bool tables(QList<ResponseTablePtr>* tables) {
        tables->clear();
        return maps(2, [&](int depth) {
            auto table = std::make_shared<ResponseTable>();
            if (!this->table(depth, table.get()))
                return false;
            tables->append(std::move(table));
            return true;
        });
    }

    bool table(int depth, ResponseTable* table) {
        return members(depth, [&](std::string_view key) {
            if (is(key, "Name"))
                return textField(depth + 1, &table->Name);
            if (is(key, "CurrentPage"))
                return count(depth + 1, &table->CurrentPage);
            if (is(key, "TotalPages"))
                return count(depth + 1, &table->TotalPages);
            if (is(key, "Columns"))
                return columns(depth + 1, &table->Columns);
            if (is(key, "Rows"))
                return rows(depth + 1, &table->Rows);
            return check(depth + 1);
        });
    }

    bool columns(int depth, ResponseColumns* columns) {
        columns->clear();
        return maps(depth, [&](int depth) {
            ResponseColumn column;
            const bool read = members(depth, [&](std::string_view key) {
                if (is(key, "Name"))
                    return textField(depth + 1, &column.Name);
                if (is(key, "Header"))
                    return textField(depth + 1, &column.Header);
                if (is(key, "Type"))
                    return textField(depth + 1, &column.Type);
                if (is(key, "Length"))
                    return count(depth + 1, &column.Length);
                if (is(key, "Order"))
                    return count(depth + 1, &column.Order);
                if (is(key, "Hide"))
                    return textField(depth + 1, &column.Hide);
                return check(depth + 1);
            });
            if (!read)
                return false;
            columns->append(std::move(column));
            return true;
        });
    }

    bool rows(int depth, QList<ResponseRowPtr>* rows) {
        rows->clear();
        const bool ok = maps(depth, [&](int depth) {
            auto row = std::make_shared<ResponseRow>();
            if (!this->row(depth, row.get()))
                return false;
            rows->append(std::move(row));
            return true;
        });
        rows->squeeze();
        return ok;
    }

    bool row(int depth, ResponseRow* row) {
        return members(depth, [&](std::string_view key) {
            if (is(key, "Order"))
                return count(depth + 1, &row->Order);
            if (is(key, "Columns"))
                return cells(depth + 1, &row->Columns);
            return check(depth + 1);
        });
    }

    bool cells(int depth, ResponseCells* cells) {
        cells->clear();
        const bool ok = maps(depth, [&](int depth) {
            // Rows of a table hold about as many cells and as much text as the row before.
            if (cells->isEmpty()) {
                cells->reserve(lastCellCount_);
                cells->reserveTexts(lastTextUnits_ + 16);
            }
            const qsizetype cell = cells->appendEmpty();
            return members(depth, [&](std::string_view key) {
                if (is(key, "Column")) {
                    quint64 column = 0;
                    const bool ok = count(depth + 1, &column);
                    cells->setColumn(cell, column);
                    return ok;
                }
                if (is(key, "Value"))
                    return cellValue(depth + 1, cells, cell);
                return check(depth + 1);
            });
        });
        if (!cells->isEmpty()) {
            lastCellCount_ = cells->size();
            lastTextUnits_ = cells->textsSize();
        }
        return ok;
    }

    // A cell's value as the parsed reply's reading gives it, stored in the row's compact form.
    bool cellValue(int depth, ResponseCells* cells, qsizetype cell) {
        switch (t_.kind(i_)) {
        case '"': {
            std::string_view contents;
            if (!string(&contents))
                return false;
            char16_t* const room = cells->textRoom(qsizetype(contents.size()));
            const char16_t* const end = ReplyText::decode(contents, room);
            if (!end)
                return false;
            cells->commitText(cell, end - room);
            return true;
        }
        case '{':
        case '[': {
            // Qt's own reading, which also settles keys that repeat.
            const uint32_t first = i_;
            if (!check(depth))
                return false;
            QJsonValue value;
            if (!ReplyText::readWithQt(t_.text(first, i_ - 1), &value))
                return false;
            cells->setValue(cell, value.isObject() ? QVariant(value.toObject().toVariantMap())
                                                   : QVariant(value.toArray().toVariantList()));
            return true;
        }
        default: {
            Atom kind = Atom::Null;
            Number number;
            std::string_view written;
            if (!atom(&kind, &number, &written))
                return false;
            switch (kind) {
            case Atom::Number:
                if (number.written) {
                    // Shown as the bridge wrote it, since a double would show another number.
                    char16_t* const room = cells->textRoom(qsizetype(written.size()));
                    cells->commitText(cell, ReplyText::decode(written, room) - room);
                } else if (number.whole)
                    cells->setInteger(cell, number.integer);
                else
                    cells->setReal(cell, number.real);
                break;
            case Atom::True:
            case Atom::False:
                cells->setFlag(cell, kind == Atom::True);
                break;
            case Atom::Null:
                // Of repeated keys the last decides, so a null clears a value read before it.
                cells->setValue(cell, QVariant());
                break;
            }
            return true;
        }
        }
    }

    const ReplyTokens& t_;
    uint32_t i_ = 0; // the token at the cursor
    std::u16string keyUnits_;
    std::string keyBytes_;
    qsizetype lastCellCount_ = 0;
    qsizetype lastTextUnits_ = 0;
};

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

bool MatrixReplyReader::readDirect(const QByteArray& data, MatrixResponse* response) {
    // Qt takes a UTF-8 byte order mark at the very start; the tokens leave it to the caller.
    const qsizetype skipped = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    ReplyTokens& tokens = threadTokens();
    const bool read = tokens.index(data.constData() + skipped, size_t(data.size() - skipped)) &&
                      RecordReader(tokens).reply(response);
    tokens.trim(KeptCapacity);
    return read;
}

bool MatrixReplyReader::read(const QByteArray& data, MatrixResponse* response, QString* error) {
    const auto clear = [response] {
        response->Success = false;
        response->Message = QString();
        response->Id = QString();
        response->Tables.clear();
    };
    clear();
    if (readDirect(data, response))
        return true;

    // Text that is not JSON, or not in the bridge's format: Qt's reader decides and words the refusal, as
    // it does for single replies.
    clear();
    QJsonParseError parseError;
    const QJsonDocument document = JsonReading::documentRefusingNoNumber(data, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // Qt refuses a lone string or number, which is JSON all the same.
        if (error)
            *error = JsonReading::isScalar(data) ? notAnObjectReply()
                                                 : notJson(parseError.errorString(), parseError.offset);
        return false;
    }
    if (!document.isObject()) {
        if (error)
            *error = notAnObjectReply();
        return false;
    }
    return response->FromDictionary(document.object(), error);
}
