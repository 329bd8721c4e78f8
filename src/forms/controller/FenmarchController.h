#pragma once

#include "forms/controller/FmPopoverAware.h"
#include "forms/model/FmControllerProtocol.h"
#include "forms/model/FmTypes.h"
#include "platform/ui/KeyboardFollower.h"
#include "platform/ui/TableView.h"
#include "shell/controllers/BaseViewController.h"
#include "shell/popover/TrevanePopoverController.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <functional>

class FenmarchTableView;
class NavigationViewController;
class QPropertyAnimation;

// The controller every form runs in: it shows one form root as a table, opens the root's sub-forms
// (pushed, in a popover from the row on a tablet, or modally) and closes them again after a choice, and
// makes room for the keyboard. Made with initWithRoot on any thread (forms are built on the pool); its
// view, the table, is made on the main thread when it is first shown.
class FenmarchController : public BaseViewController, public FmControllerProtocol, public FmPopoverAware {
    Q_OBJECT
public:
    // The tag of the loading overlay inside the table.
    static constexpr int LoadingViewTag = 1123002;
    // A sub-form's popover from its row, unless the shown controller asks for another size.
    static constexpr QSizeF SubFormPopoverSize{320, 360};

    Q_INVOKABLE explicit FenmarchController(QObject* parent = nullptr);
    ~FenmarchController() override;

    // ---- making a controller (any thread; no view is touched) ----
    // Keeps the root and starts to follow the keyboard. Form classes extend it.
    virtual void initWithRoot(const FmRootElementPtr& root);
    // The class operation controllerForRoot (C++ cannot overload it with the instance one): the
    // controller of the class the root names (a plain form controller when it names none), made with
    // initWithRoot; null, with a log line, when the name is not a form controller class. How the shell
    // opens every form.
    static FenmarchController* classControllerForRoot(const FmRootElementPtr& root);
    // The class the root's controllerName names, FenmarchController without a name, null for a name
    // that is not a form controller class.
    static const QMetaObject* controllerClassForRoot(const FmRootElementPtr& root);
    // A new controller of the class (FenmarchController when null) made with initWithRoot.
    static FenmarchController* buildControllerWithClass(const QMetaObject* cls, const FmRootElementPtr& root);
    // A navigation stack whose root is the root's controller.
    static NavigationViewController* controllerWithNavigationForRoot(const FmRootElementPtr& root);
    // The controller of a sub-form, not shown yet: as classControllerForRoot, but a name that names no
    // class gives a plain form controller.
    FenmarchController* controllerForRoot(const FmRootElementPtr& root) override;

    // ---- sub-forms (main thread) ----
    void displayViewControllerForRoot(const FmRootElementPtr& root) override;
    // By presentation mode: 0 pushed, 1 popover, 2 popover around a navigation stack, 3 to 5 modal in a
    // navigation stack with a Close button (form sheet, full screen, page sheet); others nothing.
    void displayViewController(ViewController* controller, qint32 presentationMode) override;
    // A navigation stack is presented modally; anything else is pushed on this controller's stack, or
    // presented modally in a new stack when there is none.
    virtual void displayViewController(ViewController* controller);
    // From the selected row; on a phone it is pushed instead.
    virtual void displayViewControllerInPopover(ViewController* controller, bool withNavigation);
    virtual void displayViewControllerInPopover(ViewController* controller, bool withNavigation,
                                                const QRectF& fromRect);
    Q_INVOKABLE virtual void dismissModalViewController();
    // Closes this controller as a sub-form: its popover, else a pop from its stack, else its modal
    // presentation. Any thread: it runs on the main thread and waits for it.
    void popToPreviousRootElement() override;
    virtual void popToPreviousRootElementOnMainThread();
    // The table shows a value changed in the sub-form at once.
    void popoverControllerDidDismissPopover(TrevanePopoverController* popover) override;

    // ---- showing and hiding rows and sections in one table update ----
    using RowAnimation = TableView::RowAnimation;
    virtual void switchElementsWithAnimation(RowAnimation animation, const QList<FmElementPtr>& elements);
    virtual void hideElementsWithAnimation(RowAnimation animation, const QList<FmElementPtr>& elements);
    virtual void hideSectionsWithAnimation(RowAnimation animation, const QList<FmSectionPtr>& sections);
    virtual void showElementsWithAnimation(RowAnimation animation, const QList<FmElementPtr>& elements);
    virtual void showSectionsWithAnimation(RowAnimation animation, const QList<FmSectionPtr>& sections);
    virtual void showHideElementsWithInsertAnimation(RowAnimation insertAnimation,
                                                     RowAnimation removeAnimation,
                                                     const QList<FmElementPtr>& elementsToInsert,
                                                     const QList<FmElementPtr>& elementsToRemove);
    virtual void showHideSectionsWithInsertAnimation(RowAnimation insertAnimation,
                                                     RowAnimation removeAnimation,
                                                     const QList<FmSectionPtr>& sectionsToInsert,
                                                     const QList<FmSectionPtr>& sectionsToRemove);

    // ---- loading overlay ----
    virtual QWidget* createLoadingView();
    virtual void loading(bool visible);

    // ---- view life (main thread) ----
    FenmarchTableView* fenmarchTableView() const;
    // Keeps the table and makes it the view.
    virtual void setFenmarchTableView(FenmarchTableView* tableView);
    FmRootElementPtr root() const { return root_; }
    // Keeps the root, gives it to the table, and titles the controller after it.
    virtual void setRoot(const FmRootElementPtr& root);
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // A pushed form (on a phone every form) is left with Escape as with its back button.
    bool leavesOnEscape() const override { return true; }
    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated);
    bool shouldAutorotateToInterfaceOrientation(qint64 orientation) const;
    bool disablesAutomaticKeyboardDismissal() const { return false; }
    // Hidden exactly when the "statusbar" setting is off.
    bool prefersStatusBarHidden() const;

    // ---- keyboard ----
    bool resizeWhenKeyboardPresented() const { return keyboardFollower_.isFollowing(); }
    void setResizeWhenKeyboardPresented(bool resize);
    // Makes room under the rows for the keyboard while the form is on screen; when the keyboard goes,
    // the room goes too, on screen or not.
    virtual void resizeForKeyboard(const KeyboardNotification& notification, bool willShow);
    bool keyboardVisible() const { return keyboardVisible_; }
    bool viewOnScreen() const { return viewOnScreen_; }

    // Run at the end of viewWillDisappear.
    std::function<void()> willDisappearCallback;
    void setWillDisappearCallback(std::function<void()> callback) override {
        willDisappearCallback = std::move(callback);
    }

    // The popover this controller is shown in when a parent form opened it in one.
    TrevanePopoverController* popoverBeingPresented() const { return popoverBeingPresented_.data(); }
    void setPopoverBeingPresented(TrevanePopoverController* popover) override;
    // The popover opened for a sub-form controller that does not want to know it.
    TrevanePopoverController* popoverForChildRoot() const { return popoverForChildRoot_.data(); }
    // The sub-form controller that was told about its popover.
    ViewController* popoverBeingPresentedParent() const { return popoverBeingPresentedParent_.data(); }

    // What the rows ask of their controller.
    QObject* controllerObject() override { return this; }
    FmTableViewProtocol* formTableView() override;

protected:
    // The base steps (no plain view survives), then the table.
    void loadView() override;

private:
    void popoverGone(TrevanePopoverController* popover);
    // keyboard: the keyboard's frame in the window's coordinates.
    void keepFocusedRowClear(const QRectF& keyboard);

    FmRootElementPtr root_;
    QPointer<FenmarchTableView> fenmarchTableView_;
    bool keyboardVisible_ = false;
    bool viewOnScreen_ = false;
    bool editing_ = false;
    QPointer<TrevanePopoverController> popoverBeingPresented_;
    QPointer<TrevanePopoverController> popoverForChildRoot_;
    QPointer<ViewController> popoverBeingPresentedParent_;
    // The popover that controller was told of: only its dismissal ends what the form knows of it.
    QPointer<TrevanePopoverController> toldPopover_;
    QPointer<QWidget> popoverAnchor_;
    QPointer<QPropertyAnimation> loadingFade_;
    KeyboardFollower keyboardFollower_{this, [this](const KeyboardNotification& notification, bool willShow) {
                                           resizeForKeyboard(notification, willShow);
                                       }};
};
