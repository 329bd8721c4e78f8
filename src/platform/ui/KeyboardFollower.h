#pragma once

#include "platform/ui/SoftKeyboard.h"

#include <QList>
#include <QMetaObject>
#include <functional>

// Hands the keyboard's will-show and will-hide to one handler while following, for screens that make
// room for it. The context object's thread runs the handler, and its end ends the following.
class QWidget;

class KeyboardFollower {
public:
    using Handler = std::function<void(const KeyboardNotification& notification, bool willShow)>;

    KeyboardFollower(QObject* context, Handler handler);
    KeyboardFollower(const KeyboardFollower&) = delete;
    KeyboardFollower& operator=(const KeyboardFollower&) = delete;
    ~KeyboardFollower() { setFollowing(false); }

    bool isFollowing() const { return !connections_.isEmpty(); }
    // How much of the view's foot the keyboard covers, while it shows for an editor inside the view; 0
    // otherwise, so a view whose editor does not have the keyboard makes no room.
    static int roomAtFoot(const QWidget* view, const KeyboardNotification& notification, bool willShow);
    void setFollowing(bool follow);

private:
    QObject* context_;
    Handler handler_;
    QList<QMetaObject::Connection> connections_;
};
