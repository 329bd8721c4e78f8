#pragma once

#include "core/bridge/ResponseTable.h"
#include "core/bridge/SingleResponse.h"

// The reply of a table call; unlike SingleResponse it fills itself.
class MatrixResponse : public SingleResponse {
    Q_GADGET
public:
    QList<ResponseTablePtr> Tables;

    // Fills the receiver from the reply object. Returns false (and sets *error) when the reply is not
    // in the bridge's format; the receiver then holds what could be read.
    bool FromDictionary(const QJsonObject& reply, QString* error = nullptr);
    // Reads JSON text in one pass; text that is not a JSON object is refused the same way.
    bool FromJSON(const QByteArray& data, QString* error = nullptr);
};

using MatrixResponsePtr = std::shared_ptr<MatrixResponse>;
