#pragma once

#include "platform/NavigationController.h"
#include "platform/ui/NavigationViewController.h"

#include <QColor>
#include <QPointer>
#include <QUrl>

class UlmoraWebViewController;

// The web browser for modal presentation: a navigation stack of its own around it, with a Done button
// at the left of its bar that closes the presentation.
class UlmoraModalWebViewController : public NavigationViewController {
    Q_OBJECT
public:
    explicit UlmoraModalWebViewController(const QString& address, QObject* parent = nullptr);
    explicit UlmoraModalWebViewController(const QUrl& url, QObject* parent = nullptr);
    ~UlmoraModalWebViewController() override;

    // The navigation bar's colour while shown; none keeps the bar's own.
    QColor barsTintColor;
    quint32 availableActions() const;
    // Also the browser's.
    void setAvailableActions(quint32 actions);
    UlmoraWebViewController* webViewController() const { return webViewController_.data(); }

    // Appears without animation and tints its bar.
    void viewWillAppear(bool animated) override;

protected:
    void loadView() override;

private:
    UlmoraModalWebViewController(UlmoraWebViewController* browser, QObject* parent);

    QPointer<UlmoraWebViewController> webViewController_;
    quint32 availableActions_;
};
