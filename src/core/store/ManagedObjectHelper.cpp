/*
 * Saves and deletes records through the one store context and converts them to and from
 * dictionaries and JSON. On the way out, toJSON builds its array from one toDictionary result per
 * record, each carrying the entity name beside the attributes. On the way in, fromJSON lets
 * fromDictionary make a detached record from that name, inserts it and commits after the loop. The
 * commit takes no record, so it is not limited to the one just handled.
 */
#include "core/store/ManagedObjectHelper.h"

#include "core/store/ManagedObjectContextHelper.h"
#include "core/store/StoreErrors.h"
#include "core/strings/LocalizedStrings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

bool ManagedObjectHelper::Save(const ManagedObjectPtr& record) {
    // A record that already has a context is not inserted again; a null one skips the insertion,
    // yet the commit still runs.
    if (record && !record->managedObjectContext())
        ManagedObjectContextHelper::insertEntity(record);
    return ManagedObjectContextHelper::commit();
}

bool ManagedObjectHelper::Delete(const ManagedObjectPtr& record) {
    if (record)
        ManagedObjectContextHelper::currentContext()->deleteObject(record);
    return ManagedObjectContextHelper::commit();
}

bool ManagedObjectHelper::DeleteObjects(const QList<ManagedObjectPtr>& records) {
    ObjectStoreContext* context = ManagedObjectContextHelper::currentContext();
    for (const auto& record : records) {
        if (record)
            context->deleteObject(record);
    }
    return ManagedObjectContextHelper::commit();
}

bool ManagedObjectHelper::deleteEntity(const QString& entityName) {
    FetchRequest request(entityName);
    request.includesPropertyValues = false;
    // A failed fetch arrives here as an empty list, so the result then speaks only for the commit.
    return DeleteObjects(ManagedObjectContextHelper::executeWithErrorHandling(
        ManagedObjectContextHelper::currentContext(), request));
}

bool ManagedObjectHelper::isDataOK(const ManagedObject* record) {
    if (record && !record->isFault())
        return true;
    StoreErrors::report(StoreErrors::informationTitle(), LocalizedStrings::DataHasChanged());
    return false;
}

QVariantMap ManagedObjectHelper::toDictionary(const ManagedObject* record) {
    if (!record)
        return {};
    QVariantMap dictionary = record->primitiveValues();
    // Added after the attributes, so the entity name wins over an attribute stored under the same
    // key.
    dictionary.insert(QString::fromLatin1(entityNameKey), record->entityName());
    return dictionary;
}

QVariantList ManagedObjectHelper::arrayFormManagedObjects(const QList<ManagedObjectPtr>& records) {
    QVariantList list;
    list.reserve(records.size());
    for (const auto& record : records)
        list << toDictionary(record.get());
    return list;
}

QByteArray ManagedObjectHelper::toJSON(const QList<ManagedObjectPtr>& records) {
    return QJsonDocument(QJsonArray::fromVariantList(arrayFormManagedObjects(records)))
        .toJson(QJsonDocument::Indented);
}

ManagedObjectPtr ManagedObjectHelper::fromDictionary(const QVariantMap& dictionary) {
    ManagedObjectPtr record = ManagedObjectContextHelper::addEntity(
        dictionary.value(QString::fromLatin1(entityNameKey)).toString());
    if (!record)
        return nullptr;
    // Driven by the entity's attributes, not by the dictionary: unknown keys are ignored, and a
    // missing key or a JSON null leaves the attribute untouched.
    for (const auto& attribute : record->entity().attributes()) {
        const QVariant value = dictionary.value(attribute.name);
        if (!value.isNull())
            record->setPrimitiveValue(attribute.name, value);
    }
    return record;
}

QList<ManagedObjectPtr> ManagedObjectHelper::fromJSON(const QByteArray& json) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Valid JSON with an object at the top is refused too; the parser reports no error then, hence
    // the separate message.
    if (parseError.error != QJsonParseError::NoError || !document.isArray()) {
        StoreErrors::log(QStringLiteral("Records could not be read from JSON: %1")
                             .arg(parseError.error != QJsonParseError::NoError
                                      ? parseError.errorString()
                                      : QStringLiteral("not an array")));
        return {};
    }
    QList<ManagedObjectPtr> records;
    for (const auto& element : document.array()) {
        // An element that is no JSON object becomes an empty dictionary, names no entity and is
        // skipped below.
        ManagedObjectPtr record = fromDictionary(element.toObject().toVariantMap());
        if (!record) {
            StoreErrors::log(QStringLiteral("A JSON record names no known entity; it was skipped."));
            continue;
        }
        ManagedObjectContextHelper::insertEntity(record);
        records << record;
    }
    return ManagedObjectContextHelper::commit() ? records : QList<ManagedObjectPtr>{};
}
