#pragma once

#include "platform/store/ObjectModel.h"
#include "platform/store/ObjectStore.h"
#include "platform/store/ObjectStoreContext.h"

#include <memory>

// The process's one store: model, file and context, each made on first use and then kept. A file that
// cannot be opened is reported once and left alone; the context then works without it.
class StoreStack {
public:
    static StoreStack& shared();

    ObjectModelPtr managedObjectModel();
    // The store file, opened on first use; closed (isOpen() false) when it could not be opened.
    std::shared_ptr<ObjectStore> persistentStoreCoordinator();
    ObjectStoreContext* managedObjectContext();

    // Saves when there are unsaved changes; false exactly when a save was tried and failed (reported).
    bool saveContext();
    // Rolls back when the context exists and has unsaved changes.
    void rollbackContext();

    static QString storeFileName();
    // "<app data>/Library/Private Documents".
    static QString defaultStoreDirectory();
    QString storeDirectory() const;

    // Drops model, file and context without saving; records still held become faults. The next access
    // opens the stack again.
    void close();
    // The process is ending by exit() without its application's end (the toolkit's own when its display
    // goes): close(), unless a write is under way or another thread ends the process, when the file is let
    // go untouched (ObjectStore::abandon).
    void closeAtExit();
    // close(), then the next access opens the store in the given folder (the default when empty).
    void resetForTesting(const QString& storeDirectory = {});

private:
    StoreStack() = default;
    // Runs in static destruction, after the SQL layer's own state is gone: what close() left is let go.
    ~StoreStack();
    bool prepareDirectory(const QString& path, QString* failure) const;

    QString directory_;
    ObjectModelPtr model_;
    std::shared_ptr<ObjectStore> store_;
    std::unique_ptr<ObjectStoreContext> context_;
};
