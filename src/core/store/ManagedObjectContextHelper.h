#pragma once

#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectModel.h"
#include "platform/store/ObjectStoreContext.h"

#include <optional>

// Operations on the one store context: fetches and counts that log their errors and give an empty
// result, fetch templates, inserts, commit and rollback.
class ManagedObjectContextHelper {
public:
    static constexpr int fetchBatchSize = 20;

    static ObjectStoreContext* currentContext();
    static ObjectModelPtr currentModel();

    // On error the debug log gets it and the result is empty (or 0).
    static QList<ManagedObjectPtr> executeWithErrorHandling(ObjectStoreContext* context,
                                                            FetchRequest request);
    static qint64 countWithErrorHandling(ObjectStoreContext* context, const FetchRequest& request);

    // A copy of the model's template of that name, filled with the variables when given.
    static std::optional<FetchRequest> getFetchRequest(const QString& name);
    static std::optional<FetchRequest> getFetchRequest(const QString& name,
                                                       const QVariantMap& substitutionVariables);

    static QList<ManagedObjectPtr> executchFetchRequest(const QString& name);
    static QList<ManagedObjectPtr> executchFetchRequest(const QString& name,
                                                        const QVariantMap& substitutionVariables);
    // Sort order and limit apply when given (an empty list, a limit of 0: none).
    static QList<ManagedObjectPtr> executchFetchRequest(const QString& name,
                                                        const QVariantMap& substitutionVariables,
                                                        const QList<SortDescriptor>& sortDescriptors,
                                                        int fetchLimit);
    static qint64 countFetchRequest(const QString& name);
    static qint64 countFetchRequest(const QString& name, const QVariantMap& substitutionVariables);

    // A new record of the entity in no context; null for an unknown entity.
    static ManagedObjectPtr addEntity(const QString& entityName);
    static bool insertEntity(const ManagedObjectPtr& record);

    static void rollback();
    // Non-null values of the attribute over the entity's records, first occurrence first.
    static QVariantList getDistinctValues(const QString& attribute, const QString& entityName);
    static bool commit();
};
