/*
 * Passes the soft keyboard's two announcements to one handler, with a flag telling them apart, and
 * works out how much of a view the keyboard will cover. The connection list is also the record of
 * whether it is following, so it is filled on start and emptied on stop.
 */
#include "platform/ui/KeyboardFollower.h"

#include "platform/ui/InputDock.h"

#include <QWidget>
#include <algorithm>

KeyboardFollower::KeyboardFollower(QObject* context, Handler handler)
    : context_(context), handler_(std::move(handler)) {}

void KeyboardFollower::setFollowing(bool follow) {
    // Starting twice would connect twice and run the handler twice for each announcement.
    if (follow == isFollowing())
        return;
    if (!follow) {
        // The connected lambdas hold this object's address, so the destructor relies on this cut
        // too.
        for (const QMetaObject::Connection& connection : std::as_const(connections_))
            QObject::disconnect(connection);
        connections_.clear();
        return;
    }
    SoftKeyboard* keyboard = &SoftKeyboard::shared();
    connections_ << QObject::connect(keyboard, &SoftKeyboard::keyboardWillShow, context_,
                                     [this](const KeyboardNotification& note) { handler_(note, true); })
                 << QObject::connect(keyboard, &SoftKeyboard::keyboardWillHide, context_,
                                     [this](const KeyboardNotification& note) { handler_(note, false); });
}

int KeyboardFollower::roomAtFoot(const QWidget* view, const KeyboardNotification& notification,
                                 bool willShow) {
    const QWidget* docked = InputDock::dockedEditor();
    if (!willShow || !view || !docked || !view->isAncestorOf(docked))
        return 0;
    const int bottom = view->mapToGlobal(QPoint(0, view->height())).y();
    // In global coordinates, a view ending at 800 with the keyboard's top at 500 gives 300; a
    // keyboard starting below the view gives 0.
    return std::clamp(bottom - qRound(notification.frameEnd.top()), 0, view->height());
}
