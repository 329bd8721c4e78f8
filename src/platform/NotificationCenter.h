#pragma once

#include <QObject>
#include <QString>
#include <functional>

// Named notifications inside the process, on the main thread. An observer's registrations end with
// removeObserver or when the observer is destroyed.
class NotificationCenter : public QObject {
    Q_OBJECT
public:
    static NotificationCenter& defaultCenter();

    // Runs handler with the posted object for every later notification of that name.
    void addObserver(QObject* observer, const QString& name, std::function<void(QObject*)> handler);
    // Ends every registration of the observer.
    void removeObserver(QObject* observer);
    void postNotificationName(const QString& name, QObject* object);

signals:
    void posted(const QString& name, QObject* object);

private:
    NotificationCenter() = default;
};
