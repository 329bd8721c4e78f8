#pragma once

#include "platform/store/EntityDescription.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <memory>

class ObjectStoreContext;

// A stored record: the values of its entity's attributes, tracked by the context it lives in so that
// saving writes them and rolling back restores what was last loaded or saved.
class ManagedObject : public QObject, public std::enable_shared_from_this<ManagedObject> {
    Q_OBJECT
public:
    explicit ManagedObject(EntityDescriptionPtr entity);
    ~ManagedObject() override;

    const EntityDescription& entity() const { return *entity_; }
    const EntityDescriptionPtr& entityDescription() const { return entity_; }
    QString entityName() const { return entity_->name(); }

    // Null when the attribute is unset or unknown.
    QVariant primitiveValue(const QString& key) const;
    // Stores the value as the attribute's kind (null when it cannot be converted) and tells the context.
    // False for a key the entity does not have.
    bool setPrimitiveValue(const QString& key, const QVariant& value);
    // Every attribute of the entity, unset ones as null.
    QVariantMap primitiveValues() const;
    // The values as last loaded from or saved to the store.
    QVariantMap committedValues() const;

    ObjectStoreContext* managedObjectContext() const;
    // The row key in the store's table; 0 until the record has been saved.
    qint64 storeKey() const { return storeKey_; }
    bool isInserted() const { return state_ == State::Inserted; }
    bool isUpdated() const { return state_ == State::Updated; }
    bool isDeleted() const { return state_ == State::Deleted; }
    bool hasChanges() const { return state_ != State::Clean; }
    // Its row was removed from the store (or its context was dropped): the values are no longer backed.
    bool isFault() const { return fault_; }

private:
    friend class ObjectStoreContext;
    enum class State { Clean, Inserted, Updated, Deleted };

    EntityDescriptionPtr entity_;
    QVariantMap values_;
    QVariantMap committed_;
    QPointer<ObjectStoreContext> context_;
    qint64 storeKey_ = 0;
    State state_ = State::Clean;
    bool fault_ = false;
};

using ManagedObjectPtr = std::shared_ptr<ManagedObject>;
Q_DECLARE_METATYPE(ManagedObjectPtr)
