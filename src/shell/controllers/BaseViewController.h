#pragma once

#include "core/bridge/BridgeCallerProtocol.h"
#include "framework/data/BaseDataController.h"
#include "framework/screens/Parent.h"
#include "framework/screens/ScreenData.h"
#include "platform/ErrorInfo.h"
#include "shell/controllers/OrietnationViewController.h"
#include "shell/keyboard/SarvikKeyboardControls.h"
#include "shell/toolbar/ToolBar.h"

#include <QPointer>
#include <memory>

#include "platform/ui/ProgressOverlay.h"

// The controller of every screen that shows a screen definition: makes its data controller and
// toolbars, counts the bridge calls running for it behind a progress overlay, chains its editors' text
// fields through the keyboard accessory, and builds the link for the next screen of a transition.
class BaseViewController : public OrietnationViewController,
                           public BridgeCallerProtocol,
                           public SarvikKeyboardControlsDelegate {
    Q_OBJECT
    // A theme reload re-shows the bars through these.
    Q_PROPERTY(QObject* toolBar READ toolBarObject)
    Q_PROPERTY(QObject* toptoolBar READ toptoolBarObject)
public:
    explicit BaseViewController(QObject* parent = nullptr);
    ~BaseViewController() override;

    // Set by the opener before the view loads.
    ScreenDataPtr screen;
    ParentPtr parentLink;
    QPointer<ViewController> callingViewController;
    // The grid screens also answer screen() for their row views and data controllers.
    void setScreen(const ScreenDataPtr& definition) { screen = definition; }

    // Made in initProperties.
    std::shared_ptr<BaseDataController> dataController;
    std::unique_ptr<ToolBar> toolBar;
    std::unique_ptr<ToolBar> toptoolBar;
    QObject* toolBarObject() const;
    QObject* toptoolBarObject() const;
    // Made when the view loads if getTextFields names any; deleted with the controller.
    QPointer<SarvikKeyboardControls> keyboardControls;

    quint64 hudCount = 0;
    bool refresh = false;
    bool popFromVantelPreview = false;
    ProgressOverlay* HUD() const { return hud_.data(); }

    virtual void initProperties();
    Q_INVOKABLE virtual void setBackGround();
    virtual void customViewWillAppear();
    virtual void refreshView();
    // The line edits and text views that Previous and Next walk through, in order; none by default.
    virtual QList<QWidget*> getTextFields();
    // Closes an open popup; there are none yet.
    virtual void dismissPopup() {}

    // True for a button that sits in the navigation bar rather than the bottom toolbar.
    bool isButtonInTopBar(const QWidget* button) const;

    void viewWillAppear(bool animated) override;
    void keyboardControlsPreviousNextPressed(SarvikKeyboardControls* controls, int direction,
                                             QWidget* activeTextField) override;
    void keyboardControlsDonePressed(SarvikKeyboardControls* controls) override;
    void prepareForSegue(const StoryboardSegue& segue, QObject* sender) override;

    // Bridge calls of this screen: posted to the main thread, so any thread may call them.
    void requestStarted(const std::shared_ptr<BridgeRequest>& request) override;
    void requestCompleted(const std::shared_ptr<BridgeResponse>& response) override;
    void showHud() { requestStarted(nullptr); }
    void hideHud() { requestCompleted(nullptr); }
    void forceHideHud();

    // A transport failure's description in an error alert.
    static void ShowError(const ErrorInfo& error);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void started();
    void completed(const std::shared_ptr<BridgeResponse>& response);
    void setBarsEnabled(bool enabled);

    QPointer<ProgressOverlay> hud_;
};
