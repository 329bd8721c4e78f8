#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QVariant>

// The JSON form of the positional parameters of a bridge call.
class JsonParameter {
public:
    JsonParameter() = delete;

    // One parameter: JSON values as they are, lists and maps element by element, a result table or any
    // record with an invokable toDictionary() (stored records also behind the store's shared pointers) as
    // that object. False when it has no JSON form.
    static bool toJson(const QVariant& parameter, QJsonValue* out, QByteArray* failedType = nullptr);

    // All parameters in order; an empty array and a sentence in *error when one has no JSON form.
    static QJsonArray toJsonArray(const QVariantList& parameters, QString* error);
};
