#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>

class NavigationController;

// A navigation stack shown as one controller's view, for screens that open inside a popup with their
// own navigation bar. The root is pushed when the view loads and belongs to the stack.
class NavigationViewController : public ViewController {
    Q_OBJECT
public:
    explicit NavigationViewController(ViewController* rootViewController, QObject* parent = nullptr);
    ~NavigationViewController() override;

    // Null until the view loads.
    NavigationController* navigation() const { return navigation_.data(); }
    ViewController* rootViewController() const;

protected:
    void loadView() override;

private:
    QPointer<ViewController> root_;
    QPointer<NavigationController> navigation_;
};
