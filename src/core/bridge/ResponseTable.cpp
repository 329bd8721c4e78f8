/*
 * Looks up columns by name or header, gathers one column's values over the rows, and writes the
 * whole table as JSON. Values are reached through ResponseRow, which needs this table's Columns to
 * turn a name into a cell. A null row pointer is allowed in Rows, but the two walks over the rows
 * treat it differently.
 */
#include "core/bridge/ResponseTable.h"

#include "core/mapping/JSONConverter.h"

#include <QJsonArray>
#include <algorithm>

bool ResponseTable::isColumnExists(const QString& name) const {
    return std::any_of(Columns.cbegin(), Columns.cend(),
                       [&name](const ResponseColumn& c) { return c.Name == name; });
}

QString ResponseTable::columnForHeader(const QString& header) const {
    for (const ResponseColumn& column : Columns) {
        if (column.Header == header)
            return column.Name;
    }
    return {};
}

// A null row still adds an invalid variant, so the index in the result equals the index in Rows.
QVariantList ResponseTable::GetRowsForColumn(const QString& name) const {
    QVariantList values;
    values.reserve(Rows.size());
    for (const ResponseRowPtr& row : Rows)
        values.append(row ? row->GetColumnValue(name, Columns) : QVariant());
    return values;
}

QJsonObject ResponseTable::toDictionary() const {
    QJsonArray columns;
    for (const ResponseColumn& column : Columns) {
        QJsonObject object;
        // The test is for null, not empty: an empty but non-null name is still written as "".
        if (!column.Name.isNull())
            object.insert(QStringLiteral("Name"), column.Name);
        if (!column.Header.isNull())
            object.insert(QStringLiteral("Header"), column.Header);
        if (!column.Type.isNull())
            object.insert(QStringLiteral("Type"), column.Type);
        // QJsonValue has no unsigned 64-bit constructor, hence the casts to qint64; values up to
        // 2^63 - 1 come through unchanged.
        object.insert(QStringLiteral("Length"), qint64(column.Length));
        object.insert(QStringLiteral("Order"), qint64(column.Order));
        columns.append(object);
    }
    QJsonArray rows;
    for (const ResponseRowPtr& row : Rows) {
        // Null rows are dropped, so "Rows" can be shorter than the list; the row's own "Order" is
        // written with it below.
        if (!row)
            continue;
        QJsonArray cells;
        for (qsizetype i = 0; i < row->Columns.size(); ++i) {
            QJsonObject object;
            object.insert(QStringLiteral("Column"), qint64(row->Columns.column(i)));
            // An empty cell keeps its object with "Column" but gets no "Value" key.
            if (!row->Columns.isEmptyValue(i)) {
                const QVariant cell = row->Columns.value(i);
                QJsonValue value;
                // A value without a JSON form of its own (a date, say) goes as Qt's text form of it.
                if (!JSONConverter::toJsonValue(cell, &value))
                    value = QJsonValue::fromVariant(cell);
                object.insert(QStringLiteral("Value"), value);
            }
            cells.append(object);
        }
        QJsonObject object;
        object.insert(QStringLiteral("Order"), qint64(row->Order));
        object.insert(QStringLiteral("Columns"), cells);
        rows.append(object);
    }
    QJsonObject table;
    table.insert(QStringLiteral("Columns"), columns);
    table.insert(QStringLiteral("Rows"), rows);
    return table;
}
