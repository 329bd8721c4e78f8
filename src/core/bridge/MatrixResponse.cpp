/*
 * Fills a reply from JSON by either of two routes. An object already parsed is walked level by
 * level, from tables to their columns and rows and on to cells, through one Reader that holds the
 * caller's error pointer; the first wrong shape ends the reading, and false travels back up. Each
 * level hands down a Place that points to its owner, so a message can tell where in the reply the
 * trouble lies. JSON text goes whole to MatrixReplyReader, which also words the format errors of
 * the first route.
 */
#include "core/bridge/MatrixResponse.h"

#include "core/bridge/MatrixReplyReader.h"

#include <QJsonArray>

// A parsed reply is read field by field, without the generic mapping: replies run to hundreds of thousands
// of cells. JSON text goes through MatrixReplyReader, which makes no Qt JSON document on its way.
namespace {

using namespace Qt::Literals::StringLiterals;
using Place = MatrixReplyReader::Place;

// Fields are read in place through the object's iterators: no temporary JSON values per cell.

// Counts the bridge left out (or sent as something else) read as 0.
quint64 count(const QJsonObject& object, QLatin1StringView key) {
    // toInteger falls back to 0 for a number with a fraction as well: 3 reads as 3, but 2.5 as 0.
    const auto it = object.constFind(key);
    return it == object.constEnd() ? 0 : quint64((*it).toInteger());
}

// A JSON null, or anything but text, leaves a text field unset.
QString text(const QJsonObject& object, QLatin1StringView key) {
    const auto it = object.constFind(key);
    return it == object.constEnd() || !(*it).isString() ? QString() : (*it).toString();
}

QVariant cellValue(const QJsonObject& object, QLatin1StringView key) {
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        return {};
    const QJsonValueConstRef value = *it;
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        return value.toVariant(); // whole numbers stay integers
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array:
        return value.toArray().toVariantList();
    case QJsonValue::Object:
        return value.toObject().toVariantMap();
    // A JSON null ends here and gives an invalid variant, the same as a missing key.
    default:
        return {};
    }
}

class Reader {
public:
    explicit Reader(QString* error) : error_(error) {}

    // A list that is absent or null reads as empty; anything else but a list is refused.
    bool list(const QJsonObject& object, QLatin1StringView key, const Place& owner, QJsonArray* out) {
        const auto it = object.constFind(key);
        *out = QJsonArray();
        if (it == object.constEnd() || (*it).isNull())
            return true;
        if (!(*it).isArray())
            return fail(MatrixReplyReader::notAList(key, owner));
        *out = (*it).toArray();
        return true;
    }

    // Fills the table in place and stops at the first malformed entry, so after false it may hold
    // just part of its columns or rows; FromDictionary then discards it.
    bool table(const QJsonObject& object, const Place& owner, ResponseTable* table) {
        table->Name = text(object, "Name"_L1);
        table->CurrentPage = count(object, "CurrentPage"_L1);
        table->TotalPages = count(object, "TotalPages"_L1);

        QJsonArray columns;
        if (!list(object, "Columns"_L1, owner, &columns))
            return false;
        table->Columns.reserve(columns.size());
        for (qsizetype i = 0; i < columns.size(); ++i) {
            // Refers into the array instead of copying the value, so columns has to stay alive and
            // unchanged while value is in use.
            const QJsonValueConstRef value = columns.constBegin()[i];
            if (!value.isObject())
                return fail(MatrixReplyReader::notAnObject(Place{"column", i, &owner}));
            const QJsonObject source = value.toObject();
            ResponseColumn column;
            column.Name = text(source, "Name"_L1);
            column.Header = text(source, "Header"_L1);
            column.Type = text(source, "Type"_L1);
            column.Length = count(source, "Length"_L1);
            column.Order = count(source, "Order"_L1);
            column.Hide = text(source, "Hide"_L1);
            table->Columns.append(std::move(column));
        }

        QJsonArray rows;
        if (!list(object, "Rows"_L1, owner, &rows))
            return false;
        table->Rows.reserve(rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QJsonValueConstRef value = rows.constBegin()[i];
            // The places of the row's cells keep this one's address, so it has to live until the
            // row has been read.
            const Place place{"row", i, &owner};
            if (!value.isObject())
                return fail(MatrixReplyReader::notAnObject(place));
            auto row = std::make_shared<ResponseRow>();
            // The local variable row hides the method of the same name, hence the explicit this.
            if (!this->row(value.toObject(), place, row.get()))
                return false;
            table->Rows.append(std::move(row));
        }
        return true;
    }

    // Returns false in every case, so a caller can report and leave in one statement; without an
    // error pointer the message is dropped.
    bool fail(const QString& message) {
        if (error_)
            *error_ = message;
        return false;
    }

private:
    // A cell's column number is read from the cell itself, not taken from its index in the list;
    // the index serves error messages.
    bool row(const QJsonObject& object, const Place& owner, ResponseRow* row) {
        row->Order = count(object, "Order"_L1);
        QJsonArray cells;
        if (!list(object, "Columns"_L1, owner, &cells))
            return false;
        row->Columns.reserve(cells.size());
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const QJsonValueConstRef value = cells.constBegin()[i];
            if (!value.isObject())
                return fail(MatrixReplyReader::notAnObject(Place{"cell", i, &owner}));
            const QJsonObject cell = value.toObject();
            row->Columns.append(ResponseRowColumn{count(cell, "Column"_L1), cellValue(cell, "Value"_L1)});
        }
        return true;
    }

    QString* error_;
};

// Accepts a boolean or a number: true and 1 mean success, 0 does not, and a missing flag or a text
// such as "true" counts as no success.
bool successFlag(const QJsonObject& reply) {
    const auto it = reply.constFind("Success"_L1);
    if (it == reply.constEnd())
        return false;
    if ((*it).isBool())
        return (*it).toBool();
    return (*it).isDouble() && (*it).toDouble() != 0;
}

} // namespace

// The result speaks of the reply's format alone: a well-formed reply whose Success is false still
// returns true, so callers have to look at both.
bool MatrixResponse::FromDictionary(const QJsonObject& reply, QString* error) {
    // The plain fields are set before the tables are read, so they are filled in even when the
    // tables are refused.
    Success = successFlag(reply);
    Message = text(reply, "Message"_L1);
    Id = text(reply, "Id"_L1);
    Tables.clear();

    Reader reader(error);
    const Place owner;
    QJsonArray tables;
    if (!reader.list(reply, "Tables"_L1, owner, &tables))
        return false;
    Tables.reserve(tables.size());
    for (qsizetype i = 0; i < tables.size(); ++i) {
        const QJsonValueConstRef value = tables.constBegin()[i];
        const Place place{"table", i, &owner};
        if (!value.isObject())
            return reader.fail(MatrixReplyReader::notAnObject(place));
        auto table = std::make_shared<ResponseTable>();
        if (!reader.table(value.toObject(), place, table.get()))
            return false;
        // Added only once it is read in full: if the third table is malformed, the first two stay
        // and the third is dropped.
        Tables.append(std::move(table));
    }
    return true;
}

bool MatrixResponse::FromJSON(const QByteArray& data, QString* error) {
    return MatrixReplyReader::read(data, this, error);
}
