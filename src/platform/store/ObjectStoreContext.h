#pragma once

#include "platform/ErrorInfo.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectModel.h"
#include "platform/store/ObjectStore.h"

#include <QHash>
#include <QObject>

// The scratch pad over the store: records are inserted, edited and deleted here and reach the file only
// when the context is saved. Fetches and counts see the unsaved changes. Main thread only.
class ObjectStoreContext : public QObject {
    Q_OBJECT
public:
    // store may be closed (it could not be opened): fetches then see only unsaved inserts and saves fail.
    ObjectStoreContext(ObjectModelPtr model, std::shared_ptr<ObjectStore> store, QObject* parent = nullptr);
    ~ObjectStoreContext() override;

    const ObjectModel& model() const { return *model_; }
    ObjectStore* store() const { return store_.get(); }

    // False when the record belongs to another context or its entity is not in the model.
    bool insertObject(const ManagedObjectPtr& object);
    // An unsaved insert is simply dropped; a stored record is marked and removed at the next save.
    bool deleteObject(const ManagedObjectPtr& object);

    bool hasChanges() const;
    QList<ManagedObjectPtr> insertedObjects() const { return inserted_; }
    QList<ManagedObjectPtr> updatedObjects() const { return updated_; }
    QList<ManagedObjectPtr> deletedObjects() const { return deleted_; }

    // Writes every change in one transaction. On failure nothing is written and every change stays here.
    bool save(ErrorInfo* error);
    // Forgets unsaved inserts and restores edited and deleted records to their stored values.
    void rollback();
    // Drops every record; the ones still held elsewhere become faults.
    void reset();

    // Stored records meeting the request, as edited here, without those deleted here, then the unsaved
    // inserts that meet it; sorted and limited when the request says so.
    QList<ManagedObjectPtr> executeFetchRequest(const FetchRequest& request, ErrorInfo* error);
    qint64 countForFetchRequest(const FetchRequest& request, ErrorInfo* error);

private:
    friend class ManagedObject;
    void objectDidChange(ManagedObject* object);
    ManagedObjectPtr registeredObject(const StoreRow& row);
    void detach(const ManagedObjectPtr& object, bool fault);

    ObjectModelPtr model_;
    std::shared_ptr<ObjectStore> store_;
    QHash<QString, QHash<qint64, ManagedObjectPtr>> registered_; // entity -> row key -> record
    QList<ManagedObjectPtr> inserted_;
    QList<ManagedObjectPtr> updated_;
    QList<ManagedObjectPtr> deleted_;
};
