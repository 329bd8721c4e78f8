#pragma once

#include "core/bridge/BridgeCallerProtocol.h"
#include "framework/data/BaseDataController.h"
#include "framework/screens/Parent.h"
#include "framework/screens/ScreenData.h"
#include "platform/ErrorInfo.h"
#include "shell/controllers/OrietnationViewController.h"
#include "shell/keyboard/SarvikKeyboardControls.h"
#include "shell/popover/SimplePopoverControllerDelegate.h"
#include "shell/popover/TrevanePopoverControllerDelegate.h"
#include "shell/toolbar/ToolBar.h"

#include <QByteArray>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <functional>
#include <memory>

#include "platform/ui/ProgressOverlay.h"

class AlertViewDelegate;
class FileBrowserProtocol;
class NavigationViewController;
class SimplePopupViewController;
class TrevanePopoverController;

// The controller of every screen that shows a screen definition: makes its data controller and
// toolbars, counts the bridge calls running for it behind a progress overlay, chains its editors' text
// fields through the keyboard accessory, and builds the link for the next screen of a transition. It also
// presents for its screen: popovers and popups, detail forms, the file dialogs, saved exports, and the
// return to an earlier screen.
class BaseViewController : public OrietnationViewController,
                           public BridgeCallerProtocol,
                           public SarvikKeyboardControlsDelegate,
                           public TrevanePopoverControllerDelegate,
                           public SimplePopoverControllerDelegate {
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

    // ---- popovers and popups ----
    // Tint of forms' popovers; menus pass 0.
    static constexpr int DefaultPopoverTint = 2;
    // The open popover and simple popup; null when none. Each is released once it is dismissed.
    QPointer<TrevanePopoverController> popupController;
    QPointer<SimplePopupViewController> simplepopupController;

    // Closes what is open, then shows the content in a new popover beside the anchor, or without one
    // from (x of this view's centre, 20). The popover takes a content controller that nothing owns.
    void showPopupController(ViewController* content, QSizeF contentSize, quint32 arrowDirection,
                             QWidget* fromView, bool doneButton, int tint, bool border);
    void showPopupController(ViewController* content, QSizeF contentSize, quint32 arrowDirection,
                             QWidget* fromView, bool doneButton, int tint);
    void showPopupController(ViewController* content, QSizeF contentSize, quint32 arrowDirection,
                             QWidget* fromView, bool doneButton);
    // Shows the content in a simple popup at the point, centred for (0, 0). An open popup stays.
    void showSimplePopupcontroller(ViewController* content, QSizeF contentSize, QPointF point,
                                   bool withBorder);
    // Closes the open popover, then the open simple popup (animated).
    virtual void dismissPopup();
    void popoverControllerDidDismissPopover(TrevanePopoverController* popover) override;
    void SimplePopoverControllerDidDismissPopover(SimplePopupViewController* popup) override;
    // A form this screen shows in a popover moves onto the navigation stack, with all that was typed in
    // it, when the window narrows to a phone; any other popover leaves.
    bool popoverControllerIdiomChanged(TrevanePopoverController* popover) override;

    // ---- forms ----
    // Builds the form of that class (with the title when given) on the background pool, then binds the
    // row and pushes the form (phone, or push) or shows it in a popover with a Close button (tablet).
    void ShowDetail(const QVariant& row, const QString& detailType, const QString& title, bool push);
    void ShowDetail(const QVariant& row, const QString& detailType, const QString& title);

    // ---- file dialogs ----
    // The cached dialogs and the navigation stacks around them; released with this controller.
    QPointer<BaseViewController> fbViewcontroller;
    QPointer<NavigationViewController> fbNavigationController;
    QPointer<BaseViewController> fbcloudViewController;
    QPointer<NavigationViewController> fbcloudNavigationController;

    // Files on the bridge machine, the application's documents and the cloud documents.
    void showFileBrowser(bool saveDialog, const QString& defaultFileName, const QString& type,
                         const QString& startupdir, const QString& title, FileBrowserProtocol* delegate);
    void showLocalFileBrowser(bool saveDialog, const QString& defaultFileName, const QString& type,
                              const QString& startupdir, const QString& title, FileBrowserProtocol* delegate);
    void showCloudFileBrowser(bool saveDialog, const QString& defaultFileName, const QString& type,
                              const QString& startupdir, const QString& title, FileBrowserProtocol* delegate);

    // ---- saving ----
    // Alert tags of the Close/Open question: a local file and a cloud document.
    static constexpr int SavedFileAlertTag = 1000;
    static constexpr int SavedCloudFileAlertTag = 1001;
    // Writes the bytes to the path (atomically), or saves them as the cloud document of that name. Then
    // the Close/Open question to the delegate (viewOption) or a success message; a failure shows the
    // error instead. The completion runs after a cloud save only.
    void saveFile(const QString& fileName, const QByteArray& data, bool iCloud, bool viewOption,
                  AlertViewDelegate* delegate, std::function<void()> completionHandler);
    // With the question, answered by the screen's data controller.
    void saveFile(const QString& fileName, const QByteArray& data, bool iCloud,
                  std::function<void()> completionHandler = {});
    void saveDataToCloud(const QByteArray& data, const QString& fileName, bool viewOption,
                         AlertViewDelegate* delegate, std::function<void()> completionHandler);

    // ---- navigation ----
    // Pops to the root for this screen's id, to the nearest ancestor screen with that id, or to the root
    // when none has it.
    virtual void poptoscreen(const QString& screenId);
    // True when the controller is on the navigation stack of the application's current screen.
    static bool isInNavigationStack(const ViewController* controller);
    // Asked while disappearing: true when this controller left its stack, false when something was
    // pushed on it.
    bool disappearedOnPop() const;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    enum class FileDialogKind { Remote, Local, Cloud };
    void showFileDialog(FileDialogKind kind, bool saveDialog, const QString& defaultFileName,
                        const QString& type, const QString& startupdir, const QString& title,
                        FileBrowserProtocol* delegate);
    // The point a popover without anchor is shown from.
    QPointF popoverPointWithoutAnchor();
    void presentDetail(BaseViewController* form, const QVariant& row, bool push);
    static void takeKeyboardOnFirstRow(BaseViewController* form);
    static void showSavedFile(const QString& fileName, int tag, bool viewOption, AlertViewDelegate* delegate);

    void started();
    void completed(const std::shared_ptr<BridgeResponse>& response);
    void setBarsEnabled(bool enabled);

    QPointer<ProgressOverlay> hud_;
    // The form shown in popupController, while it is there.
    QPointer<ViewController> popupForm_;
};
