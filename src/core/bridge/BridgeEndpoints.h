#pragma once

#include <QString>

// The two addresses calls are actually posted to. They usually equal the bridge's, but a module may point
// them at another machine; the application delegate's urlBridge and urlBridgeMatrix read and write these.
// Guarded: synchronous calls read them from the pool.
namespace BridgeEndpoints {

QString single();
QString matrix();
void set(const QString& urlBridge, const QString& urlBridgeMatrix);
void setSingle(const QString& urlBridge);
void setMatrix(const QString& urlBridgeMatrix);

} // namespace BridgeEndpoints
