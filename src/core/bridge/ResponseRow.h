#pragma once

#include "core/bridge/ResponseCells.h"
#include "core/bridge/ResponseColumn.h"

#include <QHash>
#include <QVariantMap>
#include <memory>

// One row of a result table; a value is read and written by column name through the table's columns.
class ResponseRow {
    Q_GADGET
    Q_PROPERTY(quint64 Order MEMBER Order)
public:
    ResponseCells Columns;
    quint64 Order = 0;

    // Column Name -> cell Value for every cell whose Column equals a column's Order; empty cells and
    // cells without a matching column are left out; the later of two cells for one column decides.
    QVariantMap ToDictionary(const ResponseColumns& columns) const;
    // Column Name -> the index of the cell whose value ToDictionary gives under it, without copying any
    // value: a cell may hold megabytes.
    QHash<QString, qsizetype> CellIndexes(const ResponseColumns& columns) const;
    // The value under that name in ToDictionary, or an invalid variant.
    QVariant GetColumnValue(const QString& name, const ResponseColumns& columns) const;
    // Sets the first cell of the named column, appending a cell when the row has none for it.
    void SetColumnValue(const QString& name, const QVariant& value, const ResponseColumns& columns);
};

using ResponseRowPtr = std::shared_ptr<ResponseRow>;
Q_DECLARE_METATYPE(ResponseRowPtr)
