/*
 * Looks up entities, record factories and fetch templates by name, and builds new records that
 * belong to no context yet.
 */
#include "platform/store/ObjectModel.h"

ObjectModel::ObjectModel(QString name, int version) : name_(std::move(name)), version_(version) {}

void ObjectModel::addEntity(EntityDescriptionPtr entity, Factory factory) {
    if (!entity)
        return;
    // The name is read before entity is moved into the list on the next line; after that move the
    // pointer is null.
    factories_.insert(entity->name(), std::move(factory));
    entities_.append(std::move(entity));
}

EntityDescriptionPtr ObjectModel::entity(const QString& name) const {
    for (const auto& e : entities_) {
        if (e->name() == name)
            return e;
    }
    return nullptr;
}

ManagedObjectPtr ObjectModel::newObject(const QString& entityName) const {
    EntityDescriptionPtr description = entity(entityName);
    if (!description)
        return nullptr;
    // An entity added without a factory has an empty function stored here, which tests false and
    // leads to a plain ManagedObject.
    const Factory factory = factories_.value(entityName);
    ManagedObjectPtr object = factory ? factory() : std::make_shared<ManagedObject>(description);
    // A factory for the wrong entity would corrupt the table it is saved into.
    if (!object || object->entityName() != entityName)
        return nullptr;
    return object;
}

void ObjectModel::setFetchRequestTemplate(const QString& name, const FetchRequest& request) {
    templates_.insert(name, request);
}

std::optional<FetchRequest> ObjectModel::fetchRequestTemplate(const QString& name) const {
    auto it = templates_.constFind(name);
    if (it == templates_.constEnd())
        return std::nullopt;
    return *it;
}
