#include "core/store/StoreStack.h"

#include "core/store/StoreErrors.h"
#include "core/store/StoreModel.h"
#include "platform/Dispatch.h"
#include "platform/PrivateFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdlib>

StoreStack& StoreStack::shared() {
    static StoreStack instance;
    return instance;
}

QString StoreStack::storeFileName() {
    return QStringLiteral("Pellorin.sqlite");
}

QString StoreStack::defaultStoreDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/Library/Private Documents");
}

QString StoreStack::storeDirectory() const {
    return directory_.isEmpty() ? defaultStoreDirectory() : directory_;
}

ObjectModelPtr StoreStack::managedObjectModel() {
    if (!model_)
        model_ = StoreModel::create();
    return model_;
}

bool StoreStack::prepareDirectory(const QString& path, QString* failure) const {
    const QFileInfo info(path);
    if (info.exists() && !info.isDir()) {
        *failure = QStringLiteral("'Private Documents' exists, and is a file. Path: %1").arg(path);
        return false;
    }
    QString reason;
    if (!PrivateFiles::makePath(path, &reason)) {
        *failure = QStringLiteral("Failed creating directory [%1], %2").arg(path, reason);
        return false;
    }
    // Saved connections are for this user only, also where an earlier version left them open.
    PrivateFiles::restrictToOwner(path);
    return true;
}

std::shared_ptr<ObjectStore> StoreStack::persistentStoreCoordinator() {
    Q_ASSERT_X(Dispatch::isMainThread(), "StoreStack", "the store is used on the main thread only");
    if (store_)
        return store_;
    // Close the file while the SQL driver is still loaded, not in static destruction after it: when the
    // application object goes at a normal end.
    static const bool closesAtTheEnd = [] {
        qAddPostRoutine([] { StoreStack::shared().close(); });
        return true;
    }();
    Q_UNUSED(closesAtTheEnd);
    store_ = std::make_shared<ObjectStore>(managedObjectModel());
    const QString folder = storeDirectory();
    QString failure;
    ErrorInfo error;
    if (!prepareDirectory(folder, &failure)) {
        StoreErrors::report(StoreErrors::errorTitle(), failure);
    } else if (!store_->open(folder + QLatin1Char('/') + storeFileName(), &error)) {
        StoreErrors::report(StoreErrors::errorTitle(), error.description);
    } else {
        PrivateFiles::restrictToOwner(store_->filePath());
        // exit() skips the application's end. Exit handlers run in the reverse order of their making, and
        // the SQL layer made its state on the first opening, so this one runs while that state stands.
        static const bool closesAtExit = [] {
            std::atexit([] { StoreStack::shared().closeAtExit(); });
            return true;
        }();
        Q_UNUSED(closesAtExit);
    }
    return store_;
}

ObjectStoreContext* StoreStack::managedObjectContext() {
    if (!context_)
        context_ = std::make_unique<ObjectStoreContext>(managedObjectModel(), persistentStoreCoordinator());
    return context_.get();
}

bool StoreStack::saveContext() {
    if (!context_ || !context_->hasChanges())
        return true;
    ErrorInfo error;
    if (context_->save(&error))
        return true;
    StoreErrors::report(StoreErrors::errorTitle(), error.description);
    return false;
}

void StoreStack::rollbackContext() {
    if (context_ && context_->hasChanges())
        context_->rollback();
}

void StoreStack::close() {
    context_.reset();
    store_.reset();
    model_.reset();
}

void StoreStack::closeAtExit() {
    if (!store_)
        return;
    // A write under way has the connection in hand, and another thread's exit() leaves the main thread
    // running with it.
    if (store_->isWriting() || !Dispatch::isMainThread()) {
        store_->abandon();
        return;
    }
    close();
}

StoreStack::~StoreStack() {
    if (store_)
        store_->abandon();
}

void StoreStack::resetForTesting(const QString& storeDirectory) {
    close();
    directory_ = storeDirectory;
}
