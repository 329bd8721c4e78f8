#pragma once

#include "forms/modules/SavedConnectionForm.h"

// Adds or edits a saved Visual Studio PC: Name, Server, Port and SSL; User and Password under "Login Info".
// A port left out is the PC's usual 12300.
class VisualStudioDetailViewController : public SavedConnectionForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit VisualStudioDetailViewController(QObject* parent = nullptr);

    static FmRootElementPtr createForm();
};
