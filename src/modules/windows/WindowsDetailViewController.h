#pragma once

#include "forms/detail/QuickDetailViewController.h"

// Adds or edits a saved Windows machine; a typed password is stored sealed, never in the clear.
class WindowsDetailViewController : public QuickDetailViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit WindowsDetailViewController(QObject* parent = nullptr);

    // Name and Machine; User, Password and Domain under "Login Info"; Save.
    static FmRootElementPtr createForm();

    // The values go into the current record, then to the list's saveRow. True when it was saved.
    Q_INVOKABLE bool Save(QVariantMap values);
};
