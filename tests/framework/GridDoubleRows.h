#pragma once

#include "core/bridge/ResponseTable.h"

#include <QStringList>
#include <QVariantList>

// Result tables for controller tests. Column orders start at 10 so that a lookup by position, not by
// Order, finds nothing.
inline ResponseTablePtr makeTable(const QString& name, const QStringList& columns,
                                  const QList<QVariantList>& values) {
    auto table = std::make_shared<ResponseTable>();
    table->Name = name;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        ResponseColumn column;
        column.Name = columns.at(i);
        column.Header = columns.at(i);
        column.Order = static_cast<quint64>(10 + i);
        table->Columns.append(column);
    }
    for (qsizetype r = 0; r < values.size(); ++r) {
        auto row = std::make_shared<ResponseRow>();
        row->Order = static_cast<quint64>(r);
        // Cells in reverse column order: only the column's Order ties a cell to it.
        for (qsizetype i = values.at(r).size() - 1; i >= 0; --i) {
            ResponseRowColumn cell;
            cell.Column = static_cast<quint64>(10 + i);
            cell.Value = values.at(r).at(i);
            row->Columns.append(cell);
        }
        table->Rows.append(row);
    }
    table->CurrentPage = 1;
    table->TotalPages = 1;
    return table;
}

inline QVariantList rowsOf(const ResponseTablePtr& table) {
    QVariantList rows;
    for (const ResponseRowPtr& row : table->Rows)
        rows.append(QVariant::fromValue(row));
    return rows;
}
