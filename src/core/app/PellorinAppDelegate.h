#pragma once

#include "core/app/VantelAppDelegate.h"

// The delegate the process starts with: runs the launch sequence and connects the delegate's
// operations to the screens, the export menu and the store.
class PellorinAppDelegate : public VantelAppDelegate {
    Q_OBJECT
public:
    explicit PellorinAppDelegate(QObject* parent = nullptr);
    ~PellorinAppDelegate() override;

    static PellorinAppDelegate* ApplicationDelegate();

    bool didFinishLaunching() override;
    void willEnterForeground() override;

    QObject* managedObjectContext() const override;
    std::shared_ptr<void> GetScreen(const QString& screenId, const std::shared_ptr<void>& parent) override;
    void showShareMenu(QObject* dataController) override;

    // The export menu shown last; replaced by the next showShareMenu.
    std::shared_ptr<void> reportDataSource() const { return reportDataSource_; }
    std::shared_ptr<void> reportController() const { return reportController_; }

    // The query studio that receives the result of an asynchronous query.
    std::shared_ptr<void> asyncQueryViewController() const { return asyncQueryViewController_; }
    void setAsyncQueryViewController(std::shared_ptr<void> controller) {
        asyncQueryViewController_ = std::move(controller);
    }

    qint64 currentOrientation() const { return currentOrientation_; }
    void setCurrentOrientation(qint64 orientation) { currentOrientation_ = orientation; }

    // How long the launch holds before the first screen (seconds); the event loop keeps running.
    void setLaunchPause(double seconds) { launchPause_ = seconds; }

private:
    void pause(double seconds);

    std::shared_ptr<void> reportDataSource_;
    std::shared_ptr<void> reportController_;
    std::shared_ptr<void> asyncQueryViewController_;
    qint64 currentOrientation_ = 0;
    double launchPause_ = 1.0;
};
