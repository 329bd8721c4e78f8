#include "core/bridge/ResponseRow.h"

#include <algorithm>

namespace {

// A cell without a value: never set, or a JSON null.
bool isEmptyValue(const QVariant& value) {
    return !value.isValid() || value.typeId() == QMetaType::Nullptr;
}

} // namespace

QVariantMap ResponseRow::ToDictionary(const ResponseColumns& columns) const {
    QVariantMap values;
    for (const ResponseRowColumn& cell : Columns) {
        for (const ResponseColumn& column : columns) {
            if (column.Order != cell.Column)
                continue;
            if (isEmptyValue(cell.Value))
                values.remove(column.Name);
            else
                values.insert(column.Name, cell.Value);
        }
    }
    return values;
}

QVariant ResponseRow::GetColumnValue(const QString& name, const ResponseColumns& columns) const {
    // The last cell that belongs to any column of that name decides, as in ToDictionary.
    const ResponseRowColumn* found = nullptr;
    for (const ResponseRowColumn& cell : Columns) {
        for (const ResponseColumn& column : columns) {
            if (column.Order == cell.Column && column.Name == name) {
                found = &cell;
                break;
            }
        }
    }
    if (!found || isEmptyValue(found->Value))
        return {};
    return found->Value;
}

void ResponseRow::SetColumnValue(const QString& name, const QVariant& value, const ResponseColumns& columns) {
    const auto column = std::find_if(columns.cbegin(), columns.cend(),
                                     [&name](const ResponseColumn& c) { return c.Name == name; });
    // A name that is not among the columns has no cell to set.
    if (column == columns.cend())
        return;
    for (ResponseRowColumn& cell : Columns) {
        if (cell.Column == column->Order) {
            cell.Value = value;
            return;
        }
    }
    ResponseRowColumn cell;
    cell.Column = column->Order;
    cell.Value = value;
    Columns.append(std::move(cell));
}
