/*
 * Writes a sort as JSON; a null Column becomes JSON null, so the key is present either way.
 */
#include "core/bridge/Sort.h"

#include <QJsonValue>

QJsonObject Sort::toDictionary() const {
    QJsonObject object;
    object.insert(QStringLiteral("Column"),
                  Column.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(Column));
    object.insert(QStringLiteral("Ascending"), Ascending);
    return object;
}
