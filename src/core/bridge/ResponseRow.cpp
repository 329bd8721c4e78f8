/*
 * Joins a row's cells to the table's columns by comparing a cell's column number with
 * ResponseColumn::Order; positions in either list play no part. The caller hands in the columns on
 * each call, since the row keeps none. The readers walk the cells by ascending index so that a
 * later cell overrides an earlier one.
 */
#include "core/bridge/ResponseRow.h"

#include <algorithm>

QVariantMap ResponseRow::ToDictionary(const ResponseColumns& columns) const {
    QVariantMap values;
    for (qsizetype i = 0; i < Columns.size(); ++i) {
        for (const ResponseColumn& column : columns) {
            if (column.Order != Columns.column(i))
                continue;
            // An empty later cell also takes back what an earlier one gave: cells (1, "a") and (1,
            // empty) leave no entry for the column with Order 1.
            if (Columns.isEmptyValue(i))
                values.remove(column.Name);
            else
                values.insert(column.Name, Columns.value(i));
        }
    }
    return values;
}

QHash<QString, qsizetype> ResponseRow::CellIndexes(const ResponseColumns& columns) const {
    QHash<QString, qsizetype> indexes;
    for (qsizetype i = 0; i < Columns.size(); ++i) {
        for (const ResponseColumn& column : columns) {
            if (column.Order != Columns.column(i))
                continue;
            // Removing here keeps the keys the same as those of ToDictionary.
            if (Columns.isEmptyValue(i))
                indexes.remove(column.Name);
            else
                indexes.insert(column.Name, i);
        }
    }
    return indexes;
}

QVariant ResponseRow::GetColumnValue(const QString& name, const ResponseColumns& columns) const {
    // The last cell that belongs to any column of that name decides, as in ToDictionary.
    qsizetype found = -1;
    for (qsizetype i = 0; i < Columns.size(); ++i) {
        for (const ResponseColumn& column : columns) {
            if (column.Order == Columns.column(i) && column.Name == name) {
                found = i;
                // This leaves the column scan alone; the cell loop goes on, because a later cell
                // may still replace this one.
                break;
            }
        }
    }
    if (found < 0 || Columns.isEmptyValue(found))
        return {};
    return Columns.value(found);
}

void ResponseRow::SetColumnValue(const QString& name, const QVariant& value, const ResponseColumns& columns) {
    const auto column = std::find_if(columns.cbegin(), columns.cend(),
                                     [&name](const ResponseColumn& c) { return c.Name == name; });
    // A name that is not among the columns has no cell to set.
    if (column == columns.cend())
        return;
    for (qsizetype i = 0; i < Columns.size(); ++i) {
        if (Columns.column(i) == column->Order) {
            Columns.setValue(i, value);
            return;
        }
    }
    Columns.append(column->Order, value);
}
