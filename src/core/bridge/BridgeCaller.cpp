#include "core/bridge/BridgeCaller.h"

#include "platform/Dispatch.h"

// Transport comes with the HTTP client; until then a fetch fails as the contract says.
void BridgeCaller::SimpleJSONGet(const QString& address, std::function<void(const QVariant&)> datareceived) {
    Q_UNUSED(address);
    Dispatch::dispatchMain([cb = std::move(datareceived)] { cb(QVariantList()); });
}
