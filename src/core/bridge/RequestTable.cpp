/*
 * Writes one table of a request as a JSON object, skipping null filters and sorts but sending both
 * lists even when empty.
 */
#include "core/bridge/RequestTable.h"

#include <QJsonArray>

// Looks the operator table up for this one call; a body with several tables passes its own to the
// other overload instead.
QJsonObject RequestTable::toDictionary() const {
    return toDictionary(Filter::wireTexts());
}

QJsonObject RequestTable::toDictionary(const QHash<QString, QString>& wireTexts) const {
    QJsonObject object;
    if (!Name.isNull())
        object.insert(QStringLiteral("Name"), Name);
    object.insert(QStringLiteral("PageSize"), PageSize);
    object.insert(QStringLiteral("Page"), Page);
    QJsonArray filters;
    for (const FilterPtr& filter : Filters) {
        if (filter)
            filters.append(filter->toDictionary(wireTexts));
    }
    object.insert(QStringLiteral("Filters"), filters);
    QJsonArray sorts;
    for (const SortPtr& sort : Sorts) {
        if (sort)
            sorts.append(sort->toDictionary());
    }
    object.insert(QStringLiteral("Sorts"), sorts);
    return object;
}
