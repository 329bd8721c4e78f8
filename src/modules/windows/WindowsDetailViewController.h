#pragma once

#include "forms/modules/SavedConnectionForm.h"

// Adds or edits a saved Windows machine: Name and Machine; User, Password and Domain under "Login Info".
// A machine saved without a domain is its own domain.
class WindowsDetailViewController : public SavedConnectionForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit WindowsDetailViewController(QObject* parent = nullptr);

    static FmRootElementPtr createForm();
};
