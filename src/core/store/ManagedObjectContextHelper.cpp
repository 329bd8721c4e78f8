/*
 * Gives the rest of the core short calls for fetching, counting, inserting and saving through the
 * shared store stack. A named fetch looks up its template in the model, fills in the variables,
 * applies any sorting and limit, and runs against the current context. Store errors are logged and
 * turned into an empty list or 0, so callers cannot tell a failure from a store without matches.
 * Inserts stay pending until commit(), and rollback() drops them.
 */
#include "core/store/ManagedObjectContextHelper.h"

#include "core/store/StoreErrors.h"
#include "core/store/StoreStack.h"

ObjectStoreContext* ManagedObjectContextHelper::currentContext() {
    return StoreStack::shared().managedObjectContext();
}

ObjectModelPtr ManagedObjectContextHelper::currentModel() {
    return StoreStack::shared().managedObjectModel();
}

// The request is taken by value, so setting the batch size changes only this copy. It replaces
// whatever size the caller or the template had chosen.
QList<ManagedObjectPtr> ManagedObjectContextHelper::executeWithErrorHandling(ObjectStoreContext* context,
                                                                             FetchRequest request) {
    if (!context)
        return {};
    request.fetchBatchSize = fetchBatchSize;
    ErrorInfo error;
    QList<ManagedObjectPtr> result = context->executeFetchRequest(request, &error);
    if (!error.isNull()) {
        StoreErrors::log(error.description);
        return {};
    }
    return result;
}

qint64 ManagedObjectContextHelper::countWithErrorHandling(ObjectStoreContext* context,
                                                          const FetchRequest& request) {
    if (!context)
        return 0;
    ErrorInfo error;
    const qint64 count = context->countForFetchRequest(request, &error);
    if (!error.isNull()) {
        StoreErrors::log(error.description);
        return 0;
    }
    return count;
}

// Empty when the model has no template of that name; callers must test the result before using it.
std::optional<FetchRequest> ManagedObjectContextHelper::getFetchRequest(const QString& name) {
    return currentModel()->fetchRequestTemplate(name);
}

std::optional<FetchRequest>
ManagedObjectContextHelper::getFetchRequest(const QString& name, const QVariantMap& substitutionVariables) {
    auto request = getFetchRequest(name);
    if (request)
        return request->withSubstitutionVariables(substitutionVariables);
    return request;
}

QList<ManagedObjectPtr> ManagedObjectContextHelper::executchFetchRequest(const QString& name) {
    return executchFetchRequest(name, {}, {}, 0);
}

// Runs the template with its own sorting and limit, since the empty list and the 0 passed on mean
// no override.
QList<ManagedObjectPtr>
ManagedObjectContextHelper::executchFetchRequest(const QString& name,
                                                 const QVariantMap& substitutionVariables) {
    return executchFetchRequest(name, substitutionVariables, {}, 0);
}

QList<ManagedObjectPtr> ManagedObjectContextHelper::executchFetchRequest(
    const QString& name, const QVariantMap& substitutionVariables,
    const QList<SortDescriptor>& sortDescriptors, int fetchLimit) {
    auto request = getFetchRequest(name, substitutionVariables);
    // A wrong name is logged here, because otherwise it would look just like a fetch that found
    // nothing.
    if (!request) {
        StoreErrors::log(QStringLiteral("The store has no fetch template named %1.").arg(name));
        return {};
    }
    // Given descriptors replace the template's sorting entirely; they are not added to it.
    if (!sortDescriptors.isEmpty())
        request->sortDescriptors = sortDescriptors;
    // Zero or a negative limit keeps the template's own limit.
    if (fetchLimit > 0)
        request->fetchLimit = fetchLimit;
    return executeWithErrorHandling(currentContext(), *request);
}

qint64 ManagedObjectContextHelper::countFetchRequest(const QString& name) {
    return countFetchRequest(name, {});
}

// Counts without loading the records. An unknown template and a store error both give 0, each with
// its own log entry.
qint64 ManagedObjectContextHelper::countFetchRequest(const QString& name,
                                                     const QVariantMap& substitutionVariables) {
    auto request = getFetchRequest(name, substitutionVariables);
    if (!request) {
        StoreErrors::log(QStringLiteral("The store has no fetch template named %1.").arg(name));
        return 0;
    }
    return countWithErrorHandling(currentContext(), *request);
}

// Only asks the model for a new object; pass it to insertEntity() to place it in the context.
ManagedObjectPtr ManagedObjectContextHelper::addEntity(const QString& entityName) {
    return currentModel()->newObject(entityName);
}

bool ManagedObjectContextHelper::insertEntity(const ManagedObjectPtr& record) {
    return currentContext()->insertObject(record);
}

// Affects the whole shared context, including changes made by other callers.
void ManagedObjectContextHelper::rollback() {
    StoreStack::shared().rollbackContext();
}

QVariantList ManagedObjectContextHelper::getDistinctValues(const QString& attribute,
                                                           const QString& entityName) {
    QVariantList values;
    // Loads every record of the entity and compares in memory, so the cost grows with the records
    // times the distinct values. Values keep the order in which they first appear: "a", null, "b",
    // "a" gives "a", "b".
    for (const auto& record : executeWithErrorHandling(currentContext(), FetchRequest(entityName))) {
        const QVariant value = record->primitiveValue(attribute);
        if (!value.isNull() && !values.contains(value))
            values << value;
    }
    return values;
}

// The same save that Bridge uses, so it also writes changes pending on bridges.
bool ManagedObjectContextHelper::commit() {
    return StoreStack::shared().saveContext();
}
