/*
 * Passes the reply as a variant map to the mapping, which builds the response.
 */
#include "core/bridge/SingleResponse.h"

#include "core/mapping/DictionaryRunTime.h"

std::shared_ptr<SingleResponse> SingleResponse::FromDictionary(const QJsonObject& reply) const {
    return DictionaryRunTime::classFromDictionary<SingleResponse>(reply.toVariantMap());
}
