#pragma once

#include "forms/detail/QuickDetailViewController.h"

// Adds or edits a saved bridge. The typed password is stored as its MD5 sealed in the password
// envelope, never in the clear; the saved-bridges list checks the record and stores it.
class BridgeDetailViewController : public QuickDetailViewController {
    Q_OBJECT
public:
    static constexpr double defaultTimeout = 30;

    Q_INVOKABLE explicit BridgeDetailViewController(QObject* parent = nullptr);

    // Bridge Server, Port, SSL, Timeout; User and Password under "Login Info"; Save.
    static FmRootElementPtr createForm();

    // The values go into the current record, then to the list's saveRow. True when it was saved.
    Q_INVOKABLE bool Save(QVariantMap values);
    QSizeF popupContentSize() const override { return {600, 500}; }
};
