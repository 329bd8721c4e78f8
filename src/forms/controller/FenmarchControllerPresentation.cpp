// How a form opens its sub-forms (pushed, in a popover from the row, modally) and closes them again.
#include "core/helpers/DeviceHelper.h"
#include "forms/cells/FmMultilineTextViewController.h"
#include "forms/controller/FenmarchController.h"
#include "forms/controller/FenmarchTableView.h"
#include "forms/controller/FmPopupSized.h"
#include "forms/model/FmRootElement.h"
#include "platform/Dispatch.h"
#include "platform/NavigationController.h"
#include "platform/ui/ModalPresentation.h"
#include "platform/ui/NavigationViewController.h"
#include "shell/popover/TrevanePopoverController.h"

#include <QMetaObject>
#include <QPushButton>
#include <algorithm>

namespace {

ModalPresentation::Style modalStyle(qint32 mode) {
    switch (mode) {
    case FmRootElement::ModalFullScreen:
        return ModalPresentation::Style::FullScreen;
    case FmRootElement::ModalPage:
        return ModalPresentation::Style::PageSheet;
    default:
        return ModalPresentation::Style::FormSheet;
    }
}

// The row a sub-form edits: a list's or a sub-form's root, a long-text editor's row; null for others.
const void* subjectOf(ViewController* controller) {
    if (const auto* form = qobject_cast<FenmarchController*>(controller))
        return form->root().get();
    if (const auto* editor = qobject_cast<FmMultilineTextViewController*>(controller))
        return editor->entryElement.get();
    return nullptr;
}

// Whether the form already shows a sub-form for the same row, above it or in its popover.
bool showsSubFormOf(FenmarchController& form, const void* subject) {
    if (!subject)
        return false;
    const auto showing = [subject](ViewController* controller) { return subjectOf(controller) == subject; };
    if (showing(form.popoverBeingPresentedParent()))
        return true;
    if (const TrevanePopoverController* popover = form.popoverForChildRoot();
        popover && showing(popover->viewController()))
        return true;
    NavigationController* navigation = form.navigationController();
    const QList<ViewController*> stack =
        navigation ? navigation->viewControllers() : QList<ViewController*>();
    const qsizetype at = stack.indexOf(&form);
    return at >= 0 && std::any_of(stack.cbegin() + at + 1, stack.cend(), showing);
}

} // namespace

void FenmarchController::displayViewControllerForRoot(const FmRootElementPtr& root) {
    if (!root)
        return;
    displayViewController(controllerForRoot(root), root->presentationMode());
}

void FenmarchController::displayViewController(ViewController* controller, qint32 presentationMode) {
    if (!controller)
        return;
    // A second tap while the sub-form slides in would open it twice, one over the other.
    if (showsSubFormOf(*this, subjectOf(controller))) {
        if (!controller->parent())
            controller->deleteLater();
        return;
    }
    switch (presentationMode) {
    case FmRootElement::Normal:
        displayViewController(controller);
        return;
    case FmRootElement::Popover:
        displayViewControllerInPopover(controller, false);
        return;
    case FmRootElement::NavigationInPopover:
        displayViewControllerInPopover(controller, true);
        return;
    case FmRootElement::ModalForm:
    case FmRootElement::ModalFullScreen:
    case FmRootElement::ModalPage: {
        auto* close = new QPushButton(QStringLiteral("Close"));
        close->setFlat(true);
        close->setAccessibleName(QStringLiteral("Close"));
        const QPointer<FenmarchController> self(this);
        connect(close, &QPushButton::clicked, this, [self] {
            if (self)
                self->dismissModalViewController();
        });
        controller->setLeftBarButtonItem(close);
        ModalPresentation::present(this, new NavigationViewController(controller),
                                   modalStyle(presentationMode), true);
        return;
    }
    default:
        // Nothing shows it, so nothing would ever release it.
        if (!controller->parent())
            controller->deleteLater();
        return;
    }
}

void FenmarchController::displayViewController(ViewController* controller) {
    if (!controller)
        return;
    if (qobject_cast<NavigationViewController*>(controller)) {
        ModalPresentation::present(this, controller, ModalPresentation::Style::FullScreen, true);
        return;
    }
    if (NavigationController* navigation = navigationController()) {
        navigation->pushViewController(controller, true);
        return;
    }
    ModalPresentation::present(this, new NavigationViewController(controller),
                               ModalPresentation::Style::FullScreen, true);
}

void FenmarchController::displayViewControllerInPopover(ViewController* controller, bool withNavigation) {
    QRectF from;
    if (FenmarchTableView* table = fenmarchTableView_.data()) {
        if (const std::optional<IndexPath> selected = table->indexPathForSelectedRow()) {
            const QRectF row = table->rectForRowAtIndexPath(*selected);
            // From the content to the table's own coordinates: up by the scroll offset.
            from = QRectF(table->mapFromContent(row.topLeft()), row.size());
        }
    }
    displayViewControllerInPopover(controller, withNavigation, from);
}

void FenmarchController::displayViewControllerInPopover(ViewController* controller, bool withNavigation,
                                                        const QRectF& fromRect) {
    if (!controller)
        return;
    if (!DeviceHelper::isIPAD()) {
        displayViewController(controller);
        return;
    }
    ViewController* content = controller;
    if (withNavigation) {
        content = new NavigationViewController(controller);
        // The stack's bar shows the title; the popover's own above it would repeat it.
        content->setTitle(QString());
    }
    QSizeF size = SubFormPopoverSize;
    if (const auto* sized = dynamic_cast<const FmPopupSized*>(controller))
        size = sized->getPopupSize();
    auto* popover = new TrevanePopoverController(content, this, false, this);
    popover->setContentSize(size);
    if (auto* aware = dynamic_cast<FmPopoverAware*>(controller)) {
        aware->setPopoverBeingPresented(popover);
        popoverBeingPresentedParent_ = controller;
        toldPopover_ = popover;
    } else {
        popoverForChildRoot_ = popover;
    }
    popover->setDelegate(this);
    popover->setArrowDirection(TrevanePopoverController::ArrowAny);
    // The popover points at a view; a bare rectangle gets an invisible one of its size.
    delete popoverAnchor_.data();
    auto* anchor = new QWidget(view());
    anchor->setObjectName(QStringLiteral("popoverAnchor"));
    anchor->setAttribute(Qt::WA_TransparentForMouseEvents);
    anchor->setGeometry(fromRect.toRect());
    popoverAnchor_ = anchor;
    popover->presentPopoverFromView(anchor);
}

void FenmarchController::dismissModalViewController() {
    ModalPresentation::dismiss(this, true);
}

void FenmarchController::popToPreviousRootElement() {
    if (Dispatch::isMainThread()) {
        popToPreviousRootElementOnMainThread();
        return;
    }
    QMetaObject::invokeMethod(
        this, [this] { popToPreviousRootElementOnMainThread(); }, Qt::BlockingQueuedConnection);
}

void FenmarchController::popToPreviousRootElementOnMainThread() {
    if (TrevanePopoverController* popover = popoverBeingPresented_.data()) {
        // Our popover tells its delegate (the parent form) once it is gone, so the parent reloads.
        popoverBeingPresented_.clear();
        popover->dismissPopoverAnimated(true);
        return;
    }
    NavigationController* navigation = navigationController();
    const QList<ViewController*> stack =
        navigation ? navigation->viewControllers() : QList<ViewController*>();
    const qsizetype at = stack.indexOf(this);
    if (at > 0) {
        if (navigation->topViewController() == this)
            navigation->popViewControllerAnimated(true);
        else
            navigation->popToViewController(stack.at(at - 1), true);
        return;
    }
    ModalPresentation::dismiss(this, true);
}

void FenmarchController::setPopoverBeingPresented(TrevanePopoverController* popover) {
    popoverBeingPresented_ = popover;
}

void FenmarchController::popoverControllerDidDismissPopover(TrevanePopoverController* popover) {
    BaseViewController::popoverControllerDidDismissPopover(popover);
    popoverGone(popover);
}

void FenmarchController::popoverGone(TrevanePopoverController* popover) {
    // A value chosen in the sub-form shows at once.
    if (fenmarchTableView_)
        fenmarchTableView_->reloadData();
    // Only what the dismissed popover held ends: one that ends its fade after the next one opened (a quick
    // keyboard) leaves the next one alone.
    const bool child = popover == popoverForChildRoot_.data();
    const bool told = popover == toldPopover_.data();
    if (!child && !told && (popoverForChildRoot_ || toldPopover_))
        return;
    if (child || !told)
        popoverForChildRoot_.clear();
    if (told || !child) {
        if (auto* aware = dynamic_cast<FmPopoverAware*>(popoverBeingPresentedParent_.data()))
            aware->setPopoverBeingPresented(nullptr);
        popoverBeingPresentedParent_.clear();
        toldPopover_.clear();
    }
    if (popoverForChildRoot_ || toldPopover_)
        return;
    delete popoverAnchor_.data();
}
