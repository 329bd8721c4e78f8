#include "core/bridge/MatrixReplyReader.h"

#include "core/bridge/JsonStream.h"
#include "core/bridge/MatrixResponse.h"

#include <cmath>

namespace {

using namespace Qt::Literals::StringLiterals;

bool isDigit(char c) {
    return JsonStream::isDigit(c);
}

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
            return JsonStream::isValueStart(c) ? fail(MatrixReplyReader::notAList(key, owner))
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
