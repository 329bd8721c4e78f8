/*
 * Maps class names to a factory and a meta-object in one process-wide table, with a mutex held
 * around each access. Registering a name again replaces its entry.
 */
#include "framework/registry/ClassRegistry.h"

#include <QDebug>
#include <QMutex>

namespace {
struct Entry {
    ClassRegistry::Factory factory;
    const QMetaObject* metaObject = nullptr;
};
QMutex& registryMutex() {
    static QMutex mutex;
    return mutex;
}
QHash<QString, Entry>& entries() {
    static QHash<QString, Entry> table;
    return table;
}
} // namespace

void ClassRegistry::registerClass(const QString& className, Factory factory, const QMetaObject* metaObject) {
    QMutexLocker lock(&registryMutex());
    entries().insert(className, Entry{std::move(factory), metaObject});
}

bool ClassRegistry::isRegistered(const QString& className) {
    QMutexLocker lock(&registryMutex());
    return entries().contains(className);
}

QObject* ClassRegistry::create(const QString& className) {
    Factory factory;
    {
        QMutexLocker lock(&registryMutex());
        // The factory is copied out so that it runs after the lock is released. The mutex is not
        // recursive, so a constructor that used the registry would otherwise deadlock.
        factory = entries().value(className).factory;
    }
    if (!factory) {
        // An empty name returns null without a warning.
        if (!className.isEmpty())
            qWarning().noquote() << "No class named" << className << "is registered";
        return nullptr;
    }
    return factory();
}

const QMetaObject* ClassRegistry::metaObjectOf(const QString& className) {
    QMutexLocker lock(&registryMutex());
    return entries().value(className).metaObject;
}

void ClassRegistry::resetForTesting() {
    QMutexLocker lock(&registryMutex());
    entries().clear();
}
