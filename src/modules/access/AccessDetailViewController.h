#pragma once

#include "forms/modules/SavedConnectionForm.h"

// Adds or edits a saved Access database: Name and Database (the file on the bridge machine); User,
// Password and Database Password under "Login Info", both passwords stored sealed.
class AccessDetailViewController : public SavedConnectionForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit AccessDetailViewController(QObject* parent = nullptr);

    static FmRootElementPtr createForm();

    // On a phone the form may sit above the open dialog's levels: a save returns straight to the Access
    // list, reloaded. A tablet closes the popup as any form does.
    void afterSave(bool refresh) override;
};
