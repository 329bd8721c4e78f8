/*
 * Keeps one process-wide table from application id to module factory, guarded by a read-write
 * lock. Modules add entries through registerFactory, and the screen lookup takes a copy through
 * factoryFor, so the lock is already released when the factory runs. Only ids listed in
 * applicationIds can enter the table.
 */
#include "framework/factory/ModuleScreenFactories.h"

#include <QDebug>
#include <QHash>
#include <QReadWriteLock>

namespace {
struct Registry {
    QReadWriteLock lock;
    QHash<QString, ModuleScreenFactories::Factory> factories;
};

Registry& registry() {
    static Registry instance;
    return instance;
}
} // namespace

const QStringList& ModuleScreenFactories::applicationIds() {
    static const QStringList ids{
        QStringLiteral("APP_MYSQL"),   QStringLiteral("APP_POSTGRESQL"),   QStringLiteral("APP_ORACLE"),
        QStringLiteral("APP_DB2"),     QStringLiteral("APP_SQLSERVER"),    QStringLiteral("APP_TFS"),
        QStringLiteral("APP_WINDOWS"), QStringLiteral("APP_VISUALSTUDIO"), QStringLiteral("APP_ACCESS")};
    return ids;
}

bool ModuleScreenFactories::registerFactory(const QString& appId, Factory factory) {
    if (!applicationIds().contains(appId)) {
        qWarning().noquote() << "No module has the application id" << appId;
        return false;
    }
    Registry& r = registry();
    QWriteLocker lock(&r.lock);
    // Inserting replaces an earlier factory of the same id. Removing one that was never there
    // still returns true.
    if (factory)
        r.factories.insert(appId, std::move(factory));
    else
        r.factories.remove(appId);
    return true;
}

ModuleScreenFactories::Factory ModuleScreenFactories::factoryFor(const QString& appId) {
    Registry& r = registry();
    QReadLocker lock(&r.lock);
    return r.factories.value(appId);
}

void ModuleScreenFactories::resetForTesting() {
    Registry& r = registry();
    QWriteLocker lock(&r.lock);
    r.factories.clear();
}
