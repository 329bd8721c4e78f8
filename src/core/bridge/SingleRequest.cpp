/*
 * Builds the body of a call, converting the parameters first so that a failure leaves no
 * half-filled object.
 */
#include "core/bridge/SingleRequest.h"

#include "core/bridge/JsonParameter.h"
#include "core/mapping/JSONConverter.h"

QJsonObject SingleRequest::toDictionary(QString* error) const {
    QString failure;
    const QJsonArray parameters = JsonParameter::toJsonArray(Parameters, &failure);
    // A non-null text is the sign of failure; on success *error is left untouched.
    if (!failure.isNull()) {
        if (error)
            *error = failure;
        return {};
    }
    QJsonObject body;
    if (!Type.isNull())
        body.insert(QStringLiteral("Type"), Type);
    if (!Method.isNull())
        body.insert(QStringLiteral("Method"), Method);
    if (!Id.isNull())
        body.insert(QStringLiteral("Id"), Id);
    body.insert(QStringLiteral("Parameters"), parameters);
    return body;
}

QByteArray SingleRequest::ToJSON() const {
    QString error;
    const QJsonObject body = toDictionary(&error);
    // An empty byte array tells the caller that a parameter could not be converted.
    return error.isNull() ? JSONConverter::ToJSON(body) : QByteArray();
}
