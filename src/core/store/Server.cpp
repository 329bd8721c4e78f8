/*
 * Defines the Server record: its attribute list, the requests that fetch and count it, and a name
 * filter for searching. Inserts and fetches go through ManagedObjectContextHelper, while saving
 * and deleting end in StoreStack::saveContext, which handles the whole context and not one server.
 * A new server therefore goes through Add, the setters and Save in that order, and a GetServer
 * call in between would roll it back.
 */
#include "core/store/Server.h"

#include "core/store/ManagedObjectContextHelper.h"
#include "core/store/ManagedObjectHelper.h"
#include "core/store/StoreStack.h"

namespace {

// Case-folded, with accents and other combining marks dropped: "É" and "e" compare equal.
QString folded(const QString& text) {
    // Form D splits "É" into "E" and a combining accent; the loop drops the accent and the case
    // folding at the end leaves "e".
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const auto category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
            category == QChar::Mark_Enclosing)
            continue;
        result.append(c);
    }
    return result.toCaseFolded();
}

} // namespace

Server::Server() : ManagedObject(description()) {}

EntityDescriptionPtr Server::description() {
    // Built once on the first call and then shared by the records and the model. The names must
    // match the strings used by the accessors and by searchBlock.
    static const EntityDescriptionPtr entity = std::make_shared<EntityDescription>(
        QString::fromLatin1(entityName), QList<AttributeDescription>{
                                             {QStringLiteral("database"), AttributeKind::String},
                                             {QStringLiteral("domain"), AttributeKind::String},
                                             {QStringLiteral("id"), AttributeKind::Integer},
                                             {QStringLiteral("password"), AttributeKind::String},
                                             {QStringLiteral("port"), AttributeKind::Integer},
                                             {QStringLiteral("server"), AttributeKind::String},
                                             {QStringLiteral("type"), AttributeKind::Integer},
                                             {QStringLiteral("user"), AttributeKind::String},
                                             {QStringLiteral("winauth"), AttributeKind::Boolean},
                                             {QStringLiteral("name"), AttributeKind::String},
                                             {QStringLiteral("ssl"), AttributeKind::Boolean},
                                         });
    return entity;
}

QList<ServerPtr> Server::GetServer(qint64 type) {
    ManagedObjectContextHelper::rollback();
    QList<ServerPtr> servers;
    const auto records = ManagedObjectContextHelper::executeWithErrorHandling(
        ManagedObjectContextHelper::currentContext(), GetFetchRequest(type));
    for (const auto& record : records) {
        // A record that is not of this class is left out instead of ending up as a null entry in
        // the list.
        if (auto server = std::dynamic_pointer_cast<Server>(record))
            servers << server;
    }
    return servers;
}

// With three servers in the context beforehand, the count after the insertion is 4 and the new id
// is 5.
ServerPtr Server::Add() {
    auto server = std::make_shared<Server>();
    ManagedObjectContextHelper::insertEntity(server);
    // Counted after the insertion and over every module, so the new record is part of the count.
    server->setId(Count() + 1);
    return server;
}

FetchRequest Server::GetFetchRequest() {
    return FetchRequest(QString::fromLatin1(entityName));
}

FetchRequest Server::GetFetchRequest(qint64 type) {
    FetchRequest request = GetFetchRequest();
    request.predicate << PredicateTerm{QStringLiteral("type"), type, {}};
    return request;
}

qint64 Server::Count() {
    // The error is dropped on purpose of the signature: this asks the context directly, so a
    // failure is not logged as countWithErrorHandling would do.
    ErrorInfo ignored;
    return ManagedObjectContextHelper::currentContext()->countForFetchRequest(GetFetchRequest(), &ignored);
}

bool Server::Save() {
    return StoreStack::shared().saveContext();
}

// With a null server nothing is deleted, but other pending changes are still saved.
bool Server::Delete(const ServerPtr& server) {
    if (server)
        ManagedObjectContextHelper::currentContext()->deleteObject(server);
    return StoreStack::shared().saveContext();
}

std::function<bool(const ManagedObject*)> Server::searchBlock(const QString& text) {
    // Folded once and captured by value, so the returned function does not depend on the caller's
    // text. An empty text matches each record that has a name.
    const QString needle = folded(text);
    return [needle](const ManagedObject* record) {
        if (!record)
            return false;
        // Read by attribute name, so the filter needs no cast to Server; a record without a name
        // never matches.
        const QVariant name = record->primitiveValue(QStringLiteral("name"));
        if (name.isNull())
            return false;
        return folded(name.toString()).contains(needle);
    };
}

QVariantMap Server::toDictionary() const {
    return ManagedObjectHelper::toDictionary(this);
}

#include "moc_Server.cpp"
