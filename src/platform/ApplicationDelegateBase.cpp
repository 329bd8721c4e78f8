/*
 * Keeps the most recently constructed delegate in one atomic pointer and turns Qt's application
 * states into life-cycle hooks. The constructor registers the object and the destructor withdraws
 * it. Each reported state is compared with the remembered one and the background flag, so a
 * repeated state calls no hook again.
 */
#include "platform/ApplicationDelegateBase.h"

#include "platform/MainWindow.h"
#include "platform/NavigationController.h"

#include <atomic>

namespace {
std::atomic<ApplicationDelegateBase*> sharedDelegate{nullptr};
}

ApplicationDelegateBase::ApplicationDelegateBase(QObject* parent) : QObject(parent) {
    sharedDelegate.store(this);
}

ApplicationDelegateBase::~ApplicationDelegateBase() {
    // Clears the pointer only while it still names this object, so a delegate made later stays
    // registered when an earlier one goes.
    ApplicationDelegateBase* self = this;
    sharedDelegate.compare_exchange_strong(self, nullptr);
}

ApplicationDelegateBase* ApplicationDelegateBase::shared() {
    return sharedDelegate.load();
}

MainWindow* ApplicationDelegateBase::window() const {
    return window_.data();
}

void ApplicationDelegateBase::setWindow(MainWindow* window) {
    window_ = window;
}

QObject* ApplicationDelegateBase::visibleScreen() const {
    if (!window_)
        return nullptr;
    return window_->navigationController()->topScreen();
}

void ApplicationDelegateBase::applicationStateChanged(Qt::ApplicationState state) {
    const Qt::ApplicationState previous = state_;
    state_ = state;
    const bool hidden = state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended;
    if (hidden) {
        if (previous == Qt::ApplicationActive)
            willResignActive();
        // Hidden followed by Suspended enters the background once. Active, Suspended, Active gives
        // willResignActive, didEnterBackground, willEnterForeground, didBecomeActive, in that
        // order.
        if (!inBackground_) {
            inBackground_ = true;
            didEnterBackground();
        }
        return;
    }
    if (inBackground_) {
        inBackground_ = false;
        willEnterForeground();
    }
    if (state == Qt::ApplicationActive && previous != Qt::ApplicationActive)
        didBecomeActive();
    else if (state == Qt::ApplicationInactive && previous == Qt::ApplicationActive)
        willResignActive();
}
