#pragma once

#include "forms/detail/QuickDetailViewController.h"
#include "platform/MailComposeDelegate.h"

#include <QString>

class Preferences;

// Edits the application's settings: saves them and restyles the open screens, puts the defaults back,
// and mails the debug log when debugging is on.
class PreferencesDetailViewController : public QuickDetailViewController, public MailComposeDelegate {
    Q_OBJECT
public:
    // Where the debug log is mailed to.
    static inline const QString supportAddress = QStringLiteral("support@pellorin.example");
    static constexpr qint64 largestPort = 65535;

    Q_INVOKABLE explicit PreferencesDetailViewController(QObject* parent = nullptr);

    // Style, Others, Save, Defaults, and the mail row while the debug setting is on.
    static FmRootElementPtr createForm();

    // Checks the page sizes and the port, writes every setting, then restyles the open screens.
    Q_INVOKABLE bool Save(QVariantMap values);
    // Every setting back to its default, shown at once; nothing is restyled until Save.
    Q_INVOKABLE void onDefaults(const FmElementPtr& element);
    Q_INVOKABLE void onEmail(const FmElementPtr& element);
    Q_INVOKABLE void onHelp(QObject* sender);
    // A sent mail takes the debug log with it: the file is deleted.
    void mailComposeController(MailComposer* controller, MailComposeResult result,
                               const ErrorInfo& error) override;
    QSizeF popupContentSize() const override;

private:
    Preferences* preferences() const;
    // Restyles every screen on the current navigation stack.
    static void restyleOpenScreens();
};
