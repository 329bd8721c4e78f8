/*
 * Describes the stored bridge record and offers the calls to list, add, count, save and delete
 * such records. All of them work on the one shared context, so a save or a rollback affects every
 * pending change in it and not just one bridge. A new bridge is inserted first, then filled in by
 * the caller, and reaches the store with Save(). Listing in between discards it.
 */
#include "core/store/Bridge.h"

#include "core/store/ManagedObjectContextHelper.h"
#include "core/store/ManagedObjectHelper.h"
#include "core/store/StoreErrors.h"
#include "core/store/StoreStack.h"

Bridge::Bridge() : ManagedObject(description()) {}

// Built once and shared by all bridges. The attribute names must match the keys the accessors in
// the class use.
EntityDescriptionPtr Bridge::description() {
    static const EntityDescriptionPtr entity = std::make_shared<EntityDescription>(
        QString::fromLatin1(entityName), QList<AttributeDescription>{
                                             {QStringLiteral("id"), AttributeKind::Integer},
                                             {QStringLiteral("password"), AttributeKind::String},
                                             {QStringLiteral("port"), AttributeKind::Integer},
                                             {QStringLiteral("server"), AttributeKind::String},
                                             {QStringLiteral("timeout"), AttributeKind::Double},
                                             {QStringLiteral("userid"), AttributeKind::String},
                                             {QStringLiteral("ssl"), AttributeKind::Boolean},
                                         });
    return entity;
}

QList<BridgePtr> Bridge::GetBridges() {
    // Drops unsaved edits to any record in the context, so save before listing if they matter.
    ManagedObjectContextHelper::rollback();
    QList<BridgePtr> bridges;
    const auto records = ManagedObjectContextHelper::executeWithErrorHandling(
        ManagedObjectContextHelper::currentContext(), GetFetchRequest());
    for (const auto& record : records) {
        // The fetch returns general records; one that is not a Bridge is left out.
        if (auto bridge = std::dynamic_pointer_cast<Bridge>(record))
            bridges << bridge;
    }
    return bridges;
}

BridgePtr Bridge::Add() {
    auto bridge = std::make_shared<Bridge>();
    ManagedObjectContextHelper::insertEntity(bridge);
    // Counted after the insertion, so the new record is part of the count.
    bridge->setId(Count() + 1);
    bridge->setPort(defaultPort);
    bridge->setTimeout(defaultTimeout);
    return bridge;
}

FetchRequest Bridge::GetFetchRequest() {
    return FetchRequest(QString::fromLatin1(entityName));
}

qint64 Bridge::Count() {
    ErrorInfo error;
    const qint64 count =
        ManagedObjectContextHelper::currentContext()->countForFetchRequest(GetFetchRequest(), &error);
    if (!error.isNull()) {
        // Reported with a title, unlike countWithErrorHandling(), which only logs.
        StoreErrors::report(StoreErrors::errorTitle(), error.description);
        return 0;
    }
    return count;
}

bool Bridge::Save() {
    return StoreStack::shared().saveContext();
}

bool Bridge::Delete(const BridgePtr& bridge) {
    // A null bridge deletes nothing, but the save below still writes whatever is pending. The
    // result is that of the save.
    if (bridge)
        ManagedObjectContextHelper::currentContext()->deleteObject(bridge);
    return StoreStack::shared().saveContext();
}

QVariantMap Bridge::toDictionary() const {
    return ManagedObjectHelper::toDictionary(this);
}

#include "moc_Bridge.cpp"
