/*
 * Keeps one process-wide table of form classes by name, together with two replaceable callbacks,
 * and guards them all with one mutex. Lookups hand out copies, and the two callbacks run only
 * after the lock is released. A name or callback that was not registered gives an empty result
 * rather than an error.
 */
#include "shell/presentation/DetailFormRegistry.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {
struct Registry {
    QMutex mutex;
    QHash<QString, DetailFormRegistry::FormClass> classes;
    DetailFormRegistry::ControllerForRoot controllerForRoot;
    DetailFormRegistry::RowDetailRoot rowDetailRoot;
};

// Built on the first call, which C++ makes thread-safe, so a registration made during another
// file's static initialization finds it ready.
Registry& registry() {
    static Registry instance;
    return instance;
}
} // namespace

void DetailFormRegistry::registerFormClass(const QString& className, FormClass formClass) {
    Registry& r = registry();
    const QMutexLocker lock(&r.mutex);
    // Inserting under an existing key replaces its value, so the last registration of a name wins.
    r.classes.insert(className, std::move(formClass));
}

bool DetailFormRegistry::isRegistered(const QString& className) {
    Registry& r = registry();
    const QMutexLocker lock(&r.mutex);
    return r.classes.contains(className);
}

std::optional<DetailFormRegistry::FormClass> DetailFormRegistry::formClass(const QString& className) {
    Registry& r = registry();
    const QMutexLocker lock(&r.mutex);
    const auto found = r.classes.constFind(className);
    if (found == r.classes.constEnd())
        return std::nullopt;
    return found.value();
}

void DetailFormRegistry::setControllerForRoot(ControllerForRoot make) {
    Registry& r = registry();
    const QMutexLocker lock(&r.mutex);
    r.controllerForRoot = std::move(make);
}

BaseViewController* DetailFormRegistry::controllerForRoot(const QVariant& root) {
    ControllerForRoot make;
    {
        Registry& r = registry();
        const QMutexLocker lock(&r.mutex);
        // Copied under the lock and called outside it: the mutex is not recursive, so a callback
        // that used the registry would otherwise deadlock.
        make = r.controllerForRoot;
    }
    return make ? make(root) : nullptr;
}

void DetailFormRegistry::setRowDetailRoot(RowDetailRoot make) {
    Registry& r = registry();
    const QMutexLocker lock(&r.mutex);
    r.rowDetailRoot = std::move(make);
}

QVariant DetailFormRegistry::rowDetailRoot(const QString& title, const ResponseColumns& columns,
                                           const ResponseRowPtr& row, QObject* parentController) {
    RowDetailRoot make;
    {
        Registry& r = registry();
        const QMutexLocker lock(&r.mutex);
        make = r.rowDetailRoot;
    }
    return make ? make(title, columns, row, parentController) : QVariant();
}

void DetailFormRegistry::resetForTesting() {
    Registry& r = registry();
    const QMutexLocker lock(&r.mutex);
    r.classes.clear();
    r.controllerForRoot = nullptr;
    r.rowDetailRoot = nullptr;
}
