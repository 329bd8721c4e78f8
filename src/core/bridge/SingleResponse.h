#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariantList>
#include <memory>

// The reply of a single call.
class SingleResponse {
    Q_GADGET
    Q_PROPERTY(QString Message MEMBER Message)
    Q_PROPERTY(bool Success MEMBER Success)
    Q_PROPERTY(QVariantList Rows MEMBER Rows)
    Q_PROPERTY(QString Id MEMBER Id)
public:
    virtual ~SingleResponse() = default;

    QString Message;
    bool Success = false;
    QVariantList Rows; // JSON values as the bridge sent them
    QString Id;

    // A NEW response filled from the reply object by the generic mapping; the receiver is only the pattern.
    std::shared_ptr<SingleResponse> FromDictionary(const QJsonObject& reply) const;
};

using SingleResponsePtr = std::shared_ptr<SingleResponse>;
