#include "core/bridge/JsonParameter.h"

#include "core/bridge/ResponseTable.h"
#include "core/mapping/JSONConverter.h"

namespace {

// Tables travel as shared pointers, which the generic conversion cannot look into.
bool tableToJson(const QVariant& value, QJsonValue* out) {
    if (value.metaType() != QMetaType::fromType<ResponseTablePtr>())
        return false;
    const auto table = value.value<ResponseTablePtr>();
    *out = table ? QJsonValue(table->toDictionary()) : QJsonValue(QJsonValue::Null);
    return true;
}

} // namespace

bool JsonParameter::toJson(const QVariant& parameter, QJsonValue* out, QByteArray* failedType) {
    return JSONConverter::toJsonValue(parameter, out, tableToJson, failedType);
}

QJsonArray JsonParameter::toJsonArray(const QVariantList& parameters, QString* error) {
    QJsonArray array;
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        QJsonValue value;
        QByteArray failedType;
        if (!toJson(parameters.at(i), &value, &failedType)) {
            if (error)
                *error = QStringLiteral("The call parameter at index %1 (of type %2) cannot be sent as JSON.")
                             .arg(i)
                             .arg(QString::fromLatin1(failedType));
            return {};
        }
        array.append(value);
    }
    return array;
}
