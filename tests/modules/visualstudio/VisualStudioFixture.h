#pragma once

#include "modules/visualstudio/VisualStudioModule.h"
#include "support/ModuleFixture.h"

inline const QString kVisualStudioService = QStringLiteral("Quorral.Bridge.VisualStudio.Service");
inline const QString kVisualStudioTokenType = QStringLiteral("Quorral.Bridge.Windows.Token");

// The Visual Studio module on the shared module fixture.
class VisualStudioFixture : public ModuleFixture {
protected:
    void registerModule() override { registerVisualStudioModule(); }
};
