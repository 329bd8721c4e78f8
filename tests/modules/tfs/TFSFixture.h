#pragma once

#include "modules/tfs/TFSModule.h"
#include "support/ModuleFixture.h"

// The server-side type of a TFS kind, as the bridge names it.
inline QString tfsType(const char* kind) {
    return QStringLiteral("Quorral.Bridge.TFS.%1, Quorral.Bridge.TFS").arg(QString::fromLatin1(kind));
}

// The TFS module on the shared module fixture.
class TFSFixture : public ModuleFixture {
protected:
    void registerModule() override { registerTFSModule(); }
};
