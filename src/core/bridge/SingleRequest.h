#pragma once

#include "core/bridge/ResponseTable.h"

#include <QJsonObject>
#include <QVariantList>

// The JSON body of a single call.
class SingleRequest {
    Q_GADGET
    Q_PROPERTY(QString Type MEMBER Type)
    Q_PROPERTY(QString Method MEMBER Method)
    Q_PROPERTY(QVariantList Parameters MEMBER Parameters)
    Q_PROPERTY(QString Id MEMBER Id)
public:
    virtual ~SingleRequest() = default;

    QString Type;
    QString Method;
    QVariantList Parameters;
    QString Id;
    ResponseTablePtr table; // a slot for the caller; never part of the body

    // The body. Parameters with a dictionary form go as JSON objects; a parameter that has no JSON form
    // makes the body empty and sets *error.
    virtual QJsonObject toDictionary(QString* error = nullptr) const;
    // The body as pretty-printed JSON.
    QByteArray ToJSON() const;
};

using SingleRequestPtr = std::shared_ptr<SingleRequest>;
