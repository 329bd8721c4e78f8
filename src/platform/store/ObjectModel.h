#pragma once

#include "platform/store/FetchRequest.h"
#include "platform/store/ManagedObject.h"

#include <QHash>
#include <functional>
#include <optional>

// The entities a store holds, how to make a record of each, and named fetch templates.
class ObjectModel {
public:
    using Factory = std::function<ManagedObjectPtr()>;

    // version: bumped whenever an entity gains attributes, so an older file is brought up to date.
    ObjectModel(QString name, int version);

    const QString& name() const { return name_; }
    int version() const { return version_; }

    // A record class for the entity; without a factory records are plain ManagedObjects.
    void addEntity(EntityDescriptionPtr entity, Factory factory = {});
    EntityDescriptionPtr entity(const QString& name) const;
    const QList<EntityDescriptionPtr>& entities() const { return entities_; }

    // A new record of the entity, in no context; null for an unknown entity.
    ManagedObjectPtr newObject(const QString& entityName) const;

    void setFetchRequestTemplate(const QString& name, const FetchRequest& request);
    std::optional<FetchRequest> fetchRequestTemplate(const QString& name) const;

private:
    QString name_;
    int version_;
    QList<EntityDescriptionPtr> entities_;
    QHash<QString, Factory> factories_;
    QHash<QString, FetchRequest> templates_;
};

using ObjectModelPtr = std::shared_ptr<const ObjectModel>;
