#include "core/bridge/MatrixResponse.h"

#include <QJsonArray>
#include <QJsonDocument>

// Replies run to hundreds of thousands of cells, so they are read field by field, without the generic
// mapping.
namespace {

using namespace Qt::Literals::StringLiterals;

// Fields are read in place through the object's iterators: no temporary JSON values per cell.

// Counts the bridge left out (or sent as something else) read as 0.
quint64 count(const QJsonObject& object, QLatin1StringView key) {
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
    default:
        return {};
    }
}

class Reader {
public:
    explicit Reader(QString* error) : error_(error) {}

    // A list that is absent or null reads as empty; anything else but a list is refused.
    bool list(const QJsonObject& object, QLatin1StringView key, const QString& owner, QJsonArray* out) {
        const QJsonValue value = object.value(key);
        if (value.isArray()) {
            *out = value.toArray();
            return true;
        }
        *out = QJsonArray();
        if (value.isUndefined() || value.isNull())
            return true;
        return fail(QStringLiteral("The \"%1\" of %2 is not a list.").arg(key, owner));
    }

    bool table(const QJsonObject& object, const QString& owner, ResponseTable* table) {
        table->Name = text(object, "Name"_L1);
        table->CurrentPage = count(object, "CurrentPage"_L1);
        table->TotalPages = count(object, "TotalPages"_L1);

        QJsonArray columns;
        if (!list(object, "Columns"_L1, owner, &columns))
            return false;
        table->Columns.reserve(columns.size());
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const QJsonValueConstRef value = columns.constBegin()[i];
            if (!value.isObject())
                return fail(
                    QStringLiteral("The column at index %1 of %2 is not an object.").arg(i).arg(owner));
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
            if (!value.isObject())
                return fail(QStringLiteral("The row at index %1 of %2 is not an object.").arg(i).arg(owner));
            auto row = std::make_shared<ResponseRow>();
            if (!this->row(value.toObject(), i, owner, row.get()))
                return false;
            table->Rows.append(std::move(row));
        }
        return true;
    }

private:
    bool row(const QJsonObject& object, qsizetype index, const QString& owner, ResponseRow* row) {
        row->Order = count(object, "Order"_L1);
        const QJsonValue cellsValue = object.value("Columns"_L1);
        if (cellsValue.isUndefined() || cellsValue.isNull())
            return true;
        if (!cellsValue.isArray())
            return fail(QStringLiteral("The \"Columns\" of the row at index %1 of %2 is not a list.")
                            .arg(index)
                            .arg(owner));
        const QJsonArray cells = cellsValue.toArray();
        row->Columns.reserve(cells.size());
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const QJsonValueConstRef value = cells.constBegin()[i];
            if (!value.isObject())
                return fail(
                    QStringLiteral("The cell at index %1 of the row at index %2 of %3 is not an object.")
                        .arg(i)
                        .arg(index)
                        .arg(owner));
            const QJsonObject cell = value.toObject();
            row->Columns.append(ResponseRowColumn{count(cell, "Column"_L1), cellValue(cell, "Value"_L1)});
        }
        return true;
    }

    bool fail(const QString& message) {
        if (error_)
            *error_ = message;
        return false;
    }

    QString* error_;
};

bool successFlag(const QJsonValue& value) {
    if (value.isBool())
        return value.toBool();
    return value.isDouble() && value.toDouble() != 0;
}

} // namespace

bool MatrixResponse::FromDictionary(const QJsonObject& reply, QString* error) {
    Success = successFlag(reply.value("Success"_L1));
    Message = text(reply, "Message"_L1);
    Id = text(reply, "Id"_L1);
    Tables.clear();

    Reader reader(error);
    QJsonArray tables;
    if (!reader.list(reply, "Tables"_L1, QStringLiteral("the reply"), &tables))
        return false;
    Tables.reserve(tables.size());
    for (qsizetype i = 0; i < tables.size(); ++i) {
        const QString owner = QStringLiteral("the table at index %1").arg(i);
        const QJsonValueConstRef value = tables.constBegin()[i];
        if (!value.isObject()) {
            if (error)
                *error = QStringLiteral("The reply's table at index %1 is not an object.").arg(i);
            return false;
        }
        auto table = std::make_shared<ResponseTable>();
        if (!reader.table(value.toObject(), owner, table.get()))
            return false;
        Tables.append(std::move(table));
    }
    return true;
}

bool MatrixResponse::FromJSON(const QByteArray& data, QString* error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = QStringLiteral("The reply is not valid JSON (%1 at offset %2).")
                         .arg(parseError.errorString())
                         .arg(parseError.offset);
        return false;
    }
    if (!document.isObject()) {
        if (error)
            *error = QStringLiteral("The reply is not a JSON object.");
        return false;
    }
    return FromDictionary(document.object(), error);
}
