#include "core/bridge/JsonParameter.h"

#include "core/bridge/ResponseTable.h"
#include "core/mapping/JSONConverter.h"
#include "core/store/Bridge.h"
#include "core/store/ManagedObjectHelper.h"
#include "core/store/Server.h"

namespace {

// The stored record behind a shared pointer as the store hands it out; false for any other value.
bool storedRecord(const QVariant& value, const ManagedObject** record) {
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<ServerPtr>())
        *record = value.value<ServerPtr>().get();
    else if (type == QMetaType::fromType<BridgePtr>())
        *record = value.value<BridgePtr>().get();
    else if (type == QMetaType::fromType<ManagedObjectPtr>())
        *record = value.value<ManagedObjectPtr>().get();
    else
        return false;
    return true;
}

// Tables and stored records travel as shared pointers, which the generic conversion cannot look into.
bool sharedToJson(const QVariant& value, QJsonValue* out) {
    if (value.metaType() == QMetaType::fromType<ResponseTablePtr>()) {
        const auto table = value.value<ResponseTablePtr>();
        *out = table ? QJsonValue(table->toDictionary()) : QJsonValue(QJsonValue::Null);
        return true;
    }
    const ManagedObject* record = nullptr;
    if (!storedRecord(value, &record))
        return false;
    if (!record) {
        *out = QJsonValue(QJsonValue::Null);
        return true;
    }
    // A record's dictionary holds only plain attribute values, which always convert.
    return JSONConverter::toJsonValue(ManagedObjectHelper::toDictionary(record), out);
}

} // namespace

bool JsonParameter::toJson(const QVariant& parameter, QJsonValue* out, QByteArray* failedType) {
    return JSONConverter::toJsonValue(parameter, out, sharedToJson, failedType);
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
