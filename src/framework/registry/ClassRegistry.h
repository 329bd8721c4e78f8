#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

// Classes named by text in screen definitions and forms (data controllers, row views, detail forms) are
// made here. Higher layers register their classes at start-up; an unknown name is logged and yields null.
class ClassRegistry {
public:
    using Factory = std::function<QObject*()>;

    static void registerClass(const QString& className, Factory factory, const QMetaObject* metaObject);
    template <typename T> static void registerClass() {
        registerClass(
            QString::fromLatin1(T::staticMetaObject.className()), [] { return new T(); },
            &T::staticMetaObject);
    }
    static bool isRegistered(const QString& className);
    // A new instance, owned by the caller; null (and a log line) for an unknown or empty name.
    static QObject* create(const QString& className);
    // The class's meta-object for inheritance checks; null when unknown.
    static const QMetaObject* metaObjectOf(const QString& className);

    static void resetForTesting();
};
