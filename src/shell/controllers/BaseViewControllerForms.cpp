// Opening detail and edit forms: built on the background pool, shown on the main thread.
#include "shell/controllers/BaseViewController.h"

#include "core/helpers/DeviceHelper.h"
#include "core/messages/MessageHelper.h"
#include "platform/Dispatch.h"
#include "platform/NavigationController.h"
#include "platform/ui/ScreenOrderFocus.h"
#include "shell/popover/TrevanePopoverController.h"
#include "shell/presentation/DetailFormProtocol.h"
#include "shell/presentation/DetailFormRegistry.h"

#include <QApplication>
#include <QDebug>
#include <QTimer>
#include <exception>

void BaseViewController::ShowDetail(const QVariant& row, const QString& detailType, const QString& title) {
    ShowDetail(row, detailType, title, false);
}

void BaseViewController::ShowDetail(const QVariant& row, const QString& detailType, const QString& title,
                                    bool push) {
    const std::optional<DetailFormRegistry::FormClass> formClass = DetailFormRegistry::formClass(detailType);
    if (!formClass || !formClass->createForm) {
        qWarning().noquote() << "No form class" << detailType;
        return;
    }
    const QPointer<BaseViewController> self(this);
    // The opener's data controller lives until the form is built, and is let go on the main thread.
    std::shared_ptr<BaseDataController> opener = dataController;
    Dispatch::dispatchBackground([self, row, title, push, formClass = *formClass, detailType,
                                  opener = std::move(opener)]() mutable {
        BaseViewController* form = nullptr;
        try {
            // The form class may make synchronous bridge calls here, off the main thread.
            QVariant root;
            if (formClass.createFormForRow)
                root = formClass.createFormForRow(row, opener.get());
            else
                root = !title.isNull() && formClass.createFormWithTitle ? formClass.createFormWithTitle(title)
                                                                        : formClass.createForm();
            form = DetailFormRegistry::controllerForRoot(root);
        } catch (const std::exception& error) {
            MessageHelper::ShowException(error);
        }
        if (!form)
            qWarning().noquote() << "No controller for the form" << detailType;
        const QPointer<BaseViewController> made(form);
        Dispatch::dispatchMain([self, made, row, push, opener = std::move(opener)] {
            if (!made)
                return;
            if (!self) {
                delete made.data();
                return;
            }
            self->presentDetail(made.data(), row, push);
        });
    });
}

void BaseViewController::presentDetail(BaseViewController* form, const QVariant& row, bool push) {
    // The links between form, screen and data controller are made here on the main thread, which owns
    // all three; the pool only built the form.
    form->callingViewController = this;
    if (dataController)
        dataController->lastDetailViewController = form;
    auto* detail = dynamic_cast<DetailFormProtocol*>(form);
    if (row.isValid() && detail)
        detail->loadData(row);
    if (DeviceHelper::isIPHONE() || push) {
        if (NavigationController* navigation = navigationController()) {
            navigation->pushViewController(form, true);
            takeKeyboardOnFirstRow(form);
            return;
        }
        qWarning().noquote() << "No navigation controller to push the form on";
        delete form;
        return;
    }
    const QSizeF size = detail ? detail->popupContentSize() : QSizeF(600, 450);
    showPopupController(form, size, TrevanePopoverController::ArrowNone, nullptr, true);
    popupForm_ = form;
}

// A pushed form is what the user asked for: it takes the keyboard on its first row, also from a control
// outside the stack it is pushed on (a side panel's form chosen from the menu bar beside the panel).
void BaseViewController::takeKeyboardOnFirstRow(BaseViewController* form) {
    const QPointer<BaseViewController> pushed(form);
    QTimer::singleShot(0, form, [pushed] {
        if (!pushed || !pushed->isViewLoaded() || !pushed->view()->isVisible())
            return;
        QWidget* focus = QApplication::focusWidget();
        if (focus && pushed->view()->isAncestorOf(focus))
            return;
        if (QWidget* first = ScreenOrderFocus::screenOrder(pushed->view()).value(0))
            first->setFocus(Qt::OtherFocusReason);
    });
}

bool BaseViewController::popoverControllerIdiomChanged(TrevanePopoverController* popover) {
    NavigationController* navigation = navigationController();
    if (!popover || popover != popupController || !popupForm_ || popover->viewController() != popupForm_ ||
        !DeviceHelper::isIPHONE() || !navigation)
        return false;
    // Not the Close button's way: nothing is rolled back, the same form goes on as a phone shows it.
    QPointer<QWidget> focused = QApplication::focusWidget();
    ViewController* form = popover->takeViewController();
    popupForm_.clear();
    popupController.clear();
    popover->dismissPopoverAnimated(false);
    navigation->pushViewController(form, true);
    if (focused && form->isViewLoaded() && form->view()->isAncestorOf(focused))
        focused->setFocus(Qt::OtherFocusReason);
    return true;
}
