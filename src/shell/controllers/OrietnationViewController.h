#pragma once

#include "platform/ui/ViewController.h"

// Every screen's base: notices orientation changes of the window while it is on screen, and answers
// the status-bar policy.
class Theme;

class OrietnationViewController : public ViewController {
    Q_OBJECT
public:
    explicit OrietnationViewController(QObject* parent = nullptr);

    // 1 portrait, 2 upside down, 3 and 4 landscape; what the controller last laid itself out for.
    qint64 orientation = 0;
    // The application's one theme.
    std::shared_ptr<Theme> currentStyle;

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    virtual void addObservers();
    virtual void removeObservers();
    // Called with the window's orientation; sends orientationChanged on a real change.
    void deviceOrientationDidChange();
    virtual void orientationChanged();
    bool isPortrait() const { return orientation == 1 || orientation == 2; }

    bool shouldAutorotate() const { return true; }
    int supportedInterfaceOrientations() const { return 30; }
    bool prefersStatusBarHidden() const;
    // 0 dark content on light bars, 1 light content.
    int preferredStatusBarStyle() const;

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool observing_ = false;
};
