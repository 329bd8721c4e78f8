/*
 * Fills a table call's body from named properties through the generic mapping, and writes the
 * filled body out as a JSON object. Tables that cannot be used are left out on the way, while a
 * positional parameter that cannot be written fails the whole body.
 */
#include "core/bridge/MatrixRequest.h"

#include "core/bridge/JsonParameter.h"
#include "core/mapping/DictionaryRunTime.h"

#include <QJsonArray>

void MatrixRequest::applyProperties(const QVariantMap& properties) {
    QVariantMap values = properties;
    // Tables may come as a plain list of tables.
    const auto tables = values.constFind(QStringLiteral("Tables"));
    if (tables != values.cend() && tables->typeId() == QMetaType::QVariantList) {
        RequestTables list;
        for (const QVariant& element : tables->toList()) {
            // An element of another type is dropped, not refused, so the list can end up shorter
            // than the one passed in.
            if (element.canConvert<RequestTablePtr>())
                list.append(element.value<RequestTablePtr>());
        }
        values.insert(QStringLiteral("Tables"), QVariant::fromValue(list));
    }
    DictionaryRunTime::classFromDictionary(values, &staticMetaObject, PropertyTarget::ofGadget(*this));
}

QJsonObject MatrixRequest::toDictionary(QString* error) const {
    QJsonObject body;
    body.insert(QStringLiteral("PageSize"), PageSize);
    // Only a null text is left out; an empty one is still sent.
    if (!Type.isNull())
        body.insert(QStringLiteral("Type"), Type);
    if (!Method.isNull())
        body.insert(QStringLiteral("Method"), Method);
    // Records among the positional parameters go in their dictionary form, as in single calls.
    if (!Parameters.isEmpty()) {
        // Kept locally so that a failure is noticed even when the caller passed no error; the
        // result is then an empty object, not a partial body.
        QString failure;
        const QJsonArray parameters = JsonParameter::toJsonArray(Parameters, &failure);
        if (!failure.isNull()) {
            if (error)
                *error = failure;
            return {};
        }
        body.insert(QStringLiteral("Parameters"), parameters);
    }
    if (!Id.isNull())
        body.insert(QStringLiteral("Id"), Id);
    // Fetched once and shared by the tables of this body.
    const QHash<QString, QString> wireTexts = Filter::wireTexts();
    QJsonArray tables;
    for (const RequestTablePtr& table : Tables) {
        if (table)
            tables.append(table->toDictionary(wireTexts));
    }
    body.insert(QStringLiteral("Tables"), tables);
    return body;
}
