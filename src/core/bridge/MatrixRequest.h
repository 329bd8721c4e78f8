#pragma once

#include "core/bridge/RequestTable.h"
#include "core/bridge/SingleRequest.h"

#include <QVariantMap>

// The JSON body of a paged table call.
class MatrixRequest : public SingleRequest {
    Q_GADGET
    Q_PROPERTY(qint64 PageSize MEMBER PageSize)
    Q_PROPERTY(RequestTables Tables MEMBER Tables)
public:
    qint64 PageSize = 0;
    RequestTables Tables;

    // Sets each entry ("Tables", "PageSize", "Id", ...) on the body by key; unknown keys are ignored.
    void applyProperties(const QVariantMap& properties);

    QJsonObject toDictionary(QString* error = nullptr) const override;
};

using MatrixRequestPtr = std::shared_ptr<MatrixRequest>;
