/*
 * Delivers named notifications through one Qt signal: each registration is a connection whose
 * lambda compares the posted name with its own and runs the handler on a match.
 */
#include "platform/NotificationCenter.h"

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(QObject* observer, const QString& name,
                                     std::function<void(QObject*)> handler) {
    if (!observer || !handler)
        return;
    // The observer is the connection's context, so Qt drops it when the observer dies.
    connect(this, &NotificationCenter::posted, observer,
            [name, handler = std::move(handler)](const QString& posted, QObject* object) {
                if (posted == name)
                    handler(object);
            });
}

void NotificationCenter::removeObserver(QObject* observer) {
    if (observer)
        disconnect(this, nullptr, observer, nullptr);
}

void NotificationCenter::postNotificationName(const QString& name, QObject* object) {
    emit posted(name, object);
}
