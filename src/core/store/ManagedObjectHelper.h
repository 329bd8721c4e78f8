#pragma once

#include "platform/store/ManagedObject.h"

#include <QByteArray>
#include <QVariantList>

// Operations on stored records: save and delete through the one context, and the dictionary and JSON
// forms a record travels in.
class ManagedObjectHelper {
public:
    // The key naming a record's entity in its dictionary form.
    static constexpr const char* entityNameKey = "ManageObjectName";

    // Inserts the record when it is in no context, then commits.
    static bool Save(const ManagedObjectPtr& record);
    static bool Delete(const ManagedObjectPtr& record);
    // Deletes every record, then commits once.
    static bool DeleteObjects(const QList<ManagedObjectPtr>& records);
    static bool deleteEntity(const QString& entityName);

    // False, after an information alert, when the record's stored row is gone.
    static bool isDataOK(const ManagedObject* record);

    static QVariantMap toDictionary(const ManagedObject* record);
    static QVariantList arrayFormManagedObjects(const QList<ManagedObjectPtr>& records);
    static QByteArray toJSON(const QList<ManagedObjectPtr>& records);

    // A new record, in no context, of the entity the dictionary names, with its non-null attributes;
    // null when the entity is unknown.
    static ManagedObjectPtr fromDictionary(const QVariantMap& dictionary);
    // Inserts a record per dictionary of the array and commits once; empty when the commit fails.
    static QList<ManagedObjectPtr> fromJSON(const QByteArray& json);
};
