/*
 * Drives a screen from its definition: loading makes the data controller and toolbars before the
 * view is built, and each appearance puts the bars back in place. Bridge calls report a start and
 * a completion, both posted to the main thread, where hudCount decides when the progress overlay
 * shows and when the bars are enabled, so every start needs its completion. Segues hand the next
 * screen a link to this one, with which its definition is looked up.
 */
#include "shell/controllers/BaseViewController.h"

#include "core/bridge/BridgeResponse.h"
#include "core/messages/MessageHelper.h"
#include "framework/factory/Screens.h"
#include "framework/registry/ClassRegistry.h"
#include "platform/Dispatch.h"
#include "platform/NavigationController.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ProgressOverlay.h"
#include "shell/theme/ThemeColors.h"
#include "shell/toolbar/ToolBar.h"

#include <QDebug>
#include <cstdlib>

BaseViewController::BaseViewController(QObject* parent) : OrietnationViewController(parent) {}

BaseViewController::~BaseViewController() {
    if (keyboardControls) {
        keyboardControls->clearTextFields();
        delete keyboardControls.data();
    }
    // The data controller is shared and may outlive this screen, so its back pointer is cleared,
    // but only if it still names this screen.
    if (dataController && dataController->viewController() == this)
        dataController->setViewController(nullptr);
}

void BaseViewController::loadView() {
    // Must come before the base call, so that the data controller and the bars exist while the
    // view is built; setBackGround must come after it, as it returns early without a view.
    initProperties();
    ViewController::loadView();
    view()->setAutoFillBackground(true);
    setBackGround();
}

void BaseViewController::viewDidLoad() {
    OrietnationViewController::viewDidLoad();
    const QList<QWidget*> fields = getTextFields();
    if (fields.isEmpty())
        return;
    keyboardControls = new SarvikKeyboardControls;
    keyboardControls->setDelegate(this);
    keyboardControls->setTextFields(fields);
    keyboardControls->reloadTextFields();
}

QList<QWidget*> BaseViewController::getTextFields() {
    return {};
}

void BaseViewController::keyboardControlsPreviousNextPressed(SarvikKeyboardControls* controls, int direction,
                                                             QWidget* activeTextField) {
    Q_UNUSED(controls);
    Q_UNUSED(direction);
    if (activeTextField)
        activeTextField->setFocus(Qt::OtherFocusReason);
}

void BaseViewController::keyboardControlsDonePressed(SarvikKeyboardControls* controls) {
    if (QWidget* field = controls ? controls->activeTextField() : nullptr)
        field->clearFocus();
}

void BaseViewController::initProperties() {
    hudCount = 0;
    dataController.reset();
    if (screen && !screen->dataController.isEmpty()) {
        QObject* made = ClassRegistry::create(screen->dataController);
        if (auto* controller = qobject_cast<BaseDataController*>(made)) {
            dataController.reset(controller);
            dataController->setViewController(this);
        } else {
            // An object of another type is freed here, and deleting null does nothing. The screen
            // goes on without a data controller, and the toolbars receive null.
            delete made;
            qWarning().noquote() << "No data controller" << screen->dataController;
        }
    }
    toolBar = std::make_unique<ToolBar>(dataController.get());
    if (screen)
        toolBar->setButtonBits(screen->buttonBits);
    toptoolBar.reset();
    if (screen && !screen->topButtonBits.bitVectorRef().isEmpty()) {
        toptoolBar = std::make_unique<ToolBar>(dataController.get());
        toptoolBar->setButtonBits(screen->topButtonBits);
    }
}

void BaseViewController::setBackGround() {
    if (!isViewLoaded())
        return;
    QPalette palette = view()->palette();
    palette.setBrush(QPalette::Window, ThemeColors::BackColor());
    view()->setPalette(palette);
}

void BaseViewController::viewWillAppear(bool animated) {
    OrietnationViewController::viewWillAppear(animated);
    // The bars are shared along the stack: a screen left while its call ran cannot give them back.
    setBarsEnabled(hudCount == 0);
    customViewWillAppear();
}

void BaseViewController::customViewWillAppear() {
    NavigationController* navigation = navigationController();
    // Items already in place only need a hidden toolbar shown again; a bar without items is left
    // to ShowToolBar, and without a bar the toolbar is hidden.
    if (toolBar && !toolbarItems().isEmpty()) {
        if (navigation && navigation->isToolbarHidden()) {
            // The delayed call needs the guard: the navigation controller may be gone when the
            // 0.75 seconds are over.
            const QPointer<NavigationController> guard(navigation);
            auto reshow = [guard] {
                if (guard)
                    guard->setToolbarHidden(false, true);
            };
            if (popFromVantelPreview)
                Dispatch::dispatchAfter(0.75, reshow);
            else
                reshow();
        }
        popFromVantelPreview = false;
    } else if (toolBar) {
        toolBar->ShowToolBar(this);
    } else if (navigation) {
        navigation->setToolbarHidden(true, true);
    }
    if (toptoolBar)
        toptoolBar->showTopBar(this);
}

void BaseViewController::refreshView() {
    refresh = true;
}

void BaseViewController::prepareForSegue(const StoryboardSegue& segue, QObject* sender) {
    Q_UNUSED(sender);
    auto link = std::make_shared<Parent>();
    link->parent = parentLink;
    link->screen = screen;
    link->dataController = dataController.get();
    auto* destination = qobject_cast<BaseViewController*>(segue.destination);
    if (!destination)
        return;
    // The destination's initProperties reads its screen, so these must be set before its view
    // loads.
    destination->parentLink = link;
    destination->callingViewController = this;
    destination->screen = Screens::GetScreen(screen ? screen->childscreen : QString(), link);
}

// ---- progress overlay ----

void BaseViewController::requestStarted(const std::shared_ptr<BridgeRequest>& request) {
    Q_UNUSED(request);
    // The posted call may run after the screen is gone; the guarded pointer then makes it do
    // nothing.
    const QPointer<BaseViewController> self(this);
    Dispatch::dispatchMain([self] {
        if (self)
            self->started();
    });
}

void BaseViewController::requestCompleted(const std::shared_ptr<BridgeResponse>& response) {
    const QPointer<BaseViewController> self(this);
    Dispatch::dispatchMain([self, response] {
        if (self)
            self->completed(response);
    });
}

void BaseViewController::forceHideHud() {
    if (hudCount == 0)
        return;
    // Whatever the count, one posted completion now ends it: 3 becomes 1, then 0, which hides the
    // overlay and enables the bars. Completions that arrive later find 0 and leave the count
    // alone.
    hudCount = 1;
    requestCompleted(nullptr);
}

// The count changes only here, on the main thread, whose order keeps it consistent.
void BaseViewController::started() {
    if (hudCount == 0 && isViewLoaded()) {
        if (!hud_)
            hud_ = new ProgressOverlay(view());
        hud_->setContentColor(ThemeColors::imageColor());
        hud_->setBezelColor(Qt::transparent);
        hud_->showAnimated(true);
        setBarsEnabled(false);
    }
    ++hudCount;
}

void BaseViewController::completed(const std::shared_ptr<BridgeResponse>& response) {
    // The count is unsigned, so without this test a completion too many would wrap it to a huge
    // number.
    if (hudCount > 0) {
        --hudCount;
        if (hudCount == 0) {
            setBarsEnabled(true);
            if (hud_)
                hud_->hideAnimated(true);
        }
    }
    // An error is shown even while other calls still run; a null response, as from hideHud,
    // carries none.
    if (response && response->error)
        ShowError(*response->error);
}

void BaseViewController::setBarsEnabled(bool enabled) {
    NavigationController* navigation = navigationController();
    // Only the screen on top owns the bars; one below hears of its calls but must not touch them.
    if (navigation && navigation->topViewController() == this)
        navigation->setBarsEnabled(enabled);
}

void BaseViewController::ShowError(const ErrorInfo& error) {
    MessageHelper::ShowError(error);
}

bool BaseViewController::isButtonInTopBar(const QWidget* button) const {
    NavigationController* navigation = navigationController();
    if (!button || !navigation || !navigation->navigationBar())
        return false;
    const QWidget* bar = navigation->navigationBar();
    // Global coordinates are compared because the two widgets need not share a parent. With the
    // bar at y = 100, a button at 108 is 8 away and matches; one at 700 is 600 away and does not.
    const QPoint offset = button->mapToGlobal(QPoint(0, 0)) - bar->mapToGlobal(QPoint(0, 0));
    return std::abs(offset.y()) < 50;
}

QObject* BaseViewController::toolBarObject() const {
    return toolBar.get();
}

QObject* BaseViewController::toptoolBarObject() const {
    return toptoolBar.get();
}
