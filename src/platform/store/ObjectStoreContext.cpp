/*
 * Gives each stored row it reads one ManagedObject and tracks unsaved changes. registered_ maps
 * entity and row key to the record, while inserted_, updated_ and deleted_ hold what save() has
 * yet to write; a record's state_ says which list it is in, so the two must change together.
 * Fetches merge these lists with the stored rows, save() writes them in one go, and rollback()
 * drops them.
 */
#include "platform/store/ObjectStoreContext.h"

#include "platform/Dispatch.h"

#include <QSet>
#include <algorithm>

namespace {

void assertMainThread() {
    Q_ASSERT_X(Dispatch::isMainThread(), "ObjectStoreContext", "the store is used on the main thread only");
}

// The first descriptor whose values differ decides; two unset values count as equal and pass to
// the next. Descending order flips the result, so unset values then come last. Full equality gives
// false, as std::stable_sort requires.
bool lessBySortDescriptors(const QList<SortDescriptor>& descriptors, const ManagedObjectPtr& a,
                           const ManagedObjectPtr& b) {
    for (const auto& d : descriptors) {
        const QVariant va = a->primitiveValue(d.key);
        const QVariant vb = b->primitiveValue(d.key);
        int order = 0;
        if (va.isNull() != vb.isNull()) {
            order = va.isNull() ? -1 : 1; // unset values first
        } else if (!va.isNull()) {
            if (va.typeId() == QMetaType::QString)
                order = va.toString().compare(vb.toString());
            else {
                const auto c = QVariant::compare(va, vb);
                order = c == QPartialOrdering::Less ? -1 : (c == QPartialOrdering::Greater ? 1 : 0);
            }
        }
        if (order != 0)
            return d.ascending ? order < 0 : order > 0;
    }
    return false;
}

} // namespace

ObjectStoreContext::ObjectStoreContext(ObjectModelPtr model, std::shared_ptr<ObjectStore> store,
                                       QObject* parent)
    : QObject(parent), model_(std::move(model)), store_(std::move(store)) {}

ObjectStoreContext::~ObjectStoreContext() {
    reset();
}

bool ObjectStoreContext::insertObject(const ManagedObjectPtr& object) {
    assertMainThread();
    if (!object || !model_->entity(object->entityName()))
        return false;
    if (object->context_ && object->context_ != this)
        return false;
    if (object->context_ == this) {
        // Inserting a record marked as deleted takes the deletion back. Edits made before it are
        // still in values_, so comparing with committed_ tells whether the record returns to
        // updated_. It is still in registered_, as deleteObject() does not remove it there.
        if (object->state_ == ManagedObject::State::Deleted) {
            deleted_.removeOne(object);
            object->state_ = object->values_ == object->committed_ ? ManagedObject::State::Clean
                                                                   : ManagedObject::State::Updated;
            if (object->state_ == ManagedObject::State::Updated)
                updated_.append(object);
        }
        return true;
    }
    // A record whose row is gone is saved again as a new one.
    object->storeKey_ = 0;
    object->fault_ = false;
    object->committed_.clear();
    object->context_ = this;
    object->state_ = ManagedObject::State::Inserted;
    inserted_.append(object);
    return true;
}

bool ObjectStoreContext::deleteObject(const ManagedObjectPtr& object) {
    assertMainThread();
    if (!object || object->context_ != this)
        return false;
    // An inserted record has no row yet, so it simply leaves the context; a stored one waits in
    // deleted_ for save(). An updated one leaves updated_ first, so that save() does not both
    // delete and update the same row.
    switch (object->state_) {
    case ManagedObject::State::Inserted:
        inserted_.removeOne(object);
        detach(object, false);
        return true;
    case ManagedObject::State::Deleted:
        return true;
    case ManagedObject::State::Updated:
        updated_.removeOne(object);
        break;
    case ManagedObject::State::Clean:
        break;
    }
    object->state_ = ManagedObject::State::Deleted;
    deleted_.append(object);
    return true;
}

bool ObjectStoreContext::hasChanges() const {
    return !inserted_.isEmpty() || !updated_.isEmpty() || !deleted_.isEmpty();
}

void ObjectStoreContext::objectDidChange(ManagedObject* object) {
    assertMainThread();
    // Only the first change to a record in state Clean is noted: an inserted one is written with
    // all its values anyway, and a deleted one stays deleted.
    if (object->state_ != ManagedObject::State::Clean)
        return;
    object->state_ = ManagedObject::State::Updated;
    // shared_from_this() needs the record to be owned by a shared_ptr already.
    updated_.append(object->shared_from_this());
}

bool ObjectStoreContext::save(ErrorInfo* error) {
    assertMainThread();
    if (!hasChanges())
        return true;
    if (!store_ || !store_->isOpen()) {
        if (error)
            *error = ErrorInfo{QString::fromLatin1(ObjectStore::errorDomain), 2,
                               QStringLiteral("The store could not be opened; the changes were not saved.")};
        return false;
    }
    StoreChanges changes;
    for (const auto& o : deleted_)
        changes.deleted << StoreRow{o->entityName(), o->storeKey_, {}};
    for (const auto& o : updated_)
        changes.updated << StoreRow{o->entityName(), o->storeKey_, o->values_};
    for (const auto& o : inserted_)
        changes.inserted << StoreRow{o->entityName(), 0, o->values_};
    QList<qint64> keys;
    // Up to here nothing in the context has changed, so after a failed write the lists and states
    // are intact and save() can be called again.
    if (!store_->write(changes, &keys, error))
        return false;

    for (const auto& o : deleted_) {
        registered_[o->entityName()].remove(o->storeKey_);
        o->state_ = ManagedObject::State::Clean;
        detach(o, true);
    }
    for (const auto& o : updated_) {
        o->committed_ = o->values_;
        o->state_ = ManagedObject::State::Clean;
    }
    // write() returns the new keys in the order of inserted_, so keys[i] belongs to inserted_[i].
    // With its key the record can enter registered_, where later fetches find this same object.
    for (qsizetype i = 0; i < inserted_.size(); ++i) {
        const auto& o = inserted_[i];
        o->storeKey_ = keys.value(i);
        o->committed_ = o->values_;
        o->state_ = ManagedObject::State::Clean;
        registered_[o->entityName()].insert(o->storeKey_, o);
    }
    deleted_.clear();
    updated_.clear();
    inserted_.clear();
    return true;
}

// Inserted records leave the context but keep their values and are not marked as faults. Updated
// and deleted ones stay, with committed_ copied back, so edits made before a deletion are undone
// as well.
void ObjectStoreContext::rollback() {
    assertMainThread();
    for (const auto& o : inserted_)
        detach(o, false);
    for (const auto& o : updated_ + deleted_) {
        o->values_ = o->committed_;
        o->state_ = ManagedObject::State::Clean;
    }
    inserted_.clear();
    updated_.clear();
    deleted_.clear();
}

void ObjectStoreContext::reset() {
    for (const auto& o : inserted_)
        detach(o, false);
    for (auto& byKey : registered_) {
        for (const auto& o : byKey)
            detach(o, true);
    }
    for (const auto& o : deleted_)
        detach(o, true);
    inserted_.clear();
    updated_.clear();
    deleted_.clear();
    registered_.clear();
}

// values_ and storeKey_ are kept, so holders of the record can still read its last values.
void ObjectStoreContext::detach(const ManagedObjectPtr& object, bool fault) {
    object->context_ = nullptr;
    object->state_ = ManagedObject::State::Clean;
    if (fault)
        object->fault_ = true;
}

// Fetching row 7 twice gives the same object. If it has unsaved changes, they win over the row
// just read. Null is returned when the model cannot make a record.
ManagedObjectPtr ObjectStoreContext::registeredObject(const StoreRow& row) {
    auto& byKey = registered_[row.entity];
    ManagedObjectPtr object = byKey.value(row.key);
    if (!object) {
        object = model_->newObject(row.entity);
        if (!object)
            return nullptr;
        object->storeKey_ = row.key;
        object->context_ = this;
        byKey.insert(row.key, object);
        object->values_ = row.values;
        object->committed_ = row.values;
    } else if (object->state_ == ManagedObject::State::Clean) {
        // Nothing unsaved to keep: show what the file holds now.
        object->values_ = row.values;
        object->committed_ = row.values;
    }
    return object;
}

QList<ManagedObjectPtr> ObjectStoreContext::executeFetchRequest(const FetchRequest& request,
                                                                ErrorInfo* error) {
    assertMainThread();
    EntityDescriptionPtr entity = model_->entity(request.entityName);
    if (!entity) {
        if (error)
            *error = ErrorInfo{QString::fromLatin1(ObjectStore::errorDomain), 3,
                               QStringLiteral("The store has no entity named %1.").arg(request.entityName)};
        return {};
    }
    if (request.hasUnboundVariables()) {
        if (error)
            *error = ErrorInfo{
                QString::fromLatin1(ObjectStore::errorDomain), 4,
                QStringLiteral("The fetch of %1 has a condition without a value.").arg(entity->name())};
        return {};
    }
    QList<ManagedObjectPtr> stored;
    QSet<qint64> seen;
    if (store_ && store_->isOpen()) {
        ErrorInfo fetchError;
        const QList<StoreRow> rows = store_->fetchRows(request, &fetchError);
        if (!fetchError.isNull()) {
            if (error)
                *error = fetchError;
            return {};
        }
        for (const auto& row : rows) {
            ManagedObjectPtr object = registeredObject(row);
            if (!object)
                continue;
            // Marked before the checks below, so the loop over updated_ does not take up a record
            // twice. For a request name = A, row 3 edited from A to B is dropped here, while row 5
            // edited from B to A is not among the rows and comes in through updated_.
            seen.insert(row.key);
            if (object->isDeleted())
                continue;
            if (object->isUpdated() && !request.matches(*entity, object->values_))
                continue;
            stored << object;
        }
    }
    // Edited records whose stored row did not meet the request may meet it now.
    for (const auto& o : updated_) {
        if (o->entityName() == entity->name() && !seen.contains(o->storeKey_) &&
            request.matches(*entity, o->values_))
            stored << o;
    }
    // Brings the records added from updated_ into key order. Inserted ones are appended
    // afterwards, as their key is still 0 and would put them first.
    std::stable_sort(stored.begin(), stored.end(), [](const ManagedObjectPtr& a, const ManagedObjectPtr& b) {
        return a->storeKey_ < b->storeKey_;
    });
    for (const auto& o : inserted_) {
        if (o->entityName() == entity->name() && request.matches(*entity, o->values_))
            stored << o;
    }
    if (!request.sortDescriptors.isEmpty()) {
        std::stable_sort(stored.begin(), stored.end(),
                         [&](const ManagedObjectPtr& a, const ManagedObjectPtr& b) {
                             return lessBySortDescriptors(request.sortDescriptors, a, b);
                         });
    }
    // The limit comes last so that it counts the merged, sorted result; 0 or less means no limit.
    if (request.fetchLimit > 0 && stored.size() > request.fetchLimit)
        stored.resize(request.fetchLimit);
    return stored;
}

// Runs the whole fetch, so unsaved changes count and a fetch limit caps the number. A failure
// gives 0, told apart from no matches only by error.
qint64 ObjectStoreContext::countForFetchRequest(const FetchRequest& request, ErrorInfo* error) {
    return executeFetchRequest(request, error).size();
}

#include "moc_ObjectStoreContext.cpp"
