#pragma once

#include "modules/windows/WindowsModule.h"
#include "support/ModuleFixture.h"

// The server-side type of a Windows kind, as the bridge names it.
inline QString type(const char* kind) {
    return QStringLiteral("Quorral.Bridge.Windows.%1, Quorral.Bridge.Windows").arg(QString::fromLatin1(kind));
}

// The Windows module on the shared module fixture.
class WindowsFixture : public ModuleFixture {
protected:
    void registerModule() override { registerWindowsModule(); }
};
