#pragma once

#include "forms/detail/QuickDetailViewController.h"

// The new directory user: names, logon name and password. It closes when the bridge has created the
// user.
class WindowsUserDetailViewController : public QuickDetailViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit WindowsUserDetailViewController(QObject* parent = nullptr);

    static FmRootElementPtr createForm();

    // The values go into the record, which the list checks and sends; the list closes the form.
    Q_INVOKABLE void Save(QVariantMap values, QObject* sender);
};
