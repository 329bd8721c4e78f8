/*
 * Holds one record's values by attribute name, converting each to its declared kind on the way in
 * and telling the context, if there is one, when a value really changes.
 */
#include "platform/store/ManagedObject.h"

#include "platform/store/ObjectStoreContext.h"

ManagedObject::ManagedObject(EntityDescriptionPtr entity) : entity_(std::move(entity)) {
    Q_ASSERT(entity_);
}

ManagedObject::~ManagedObject() = default;

QVariant ManagedObject::primitiveValue(const QString& key) const {
    return values_.value(key);
}

bool ManagedObject::setPrimitiveValue(const QString& key, const QVariant& value) {
    const AttributeDescription* attribute = entity_->attribute(key);
    if (!attribute)
        return false;
    const QVariant coerced = EntityDescription::coerce(*attribute, value);
    const QVariant current = values_.value(key);
    // Compared after conversion, so setting "5" over an integer 5 succeeds without a change
    // notice; so does clearing a value that is already unset.
    if (coerced.isNull() == current.isNull() && (coerced.isNull() || coerced == current))
        return true;
    if (coerced.isNull())
        values_.remove(key);
    else
        values_.insert(key, coerced);
    if (context_)
        context_->objectDidChange(this);
    return true;
}

QVariantMap ManagedObject::primitiveValues() const {
    QVariantMap all;
    // Goes by the entity's attributes, not the stored keys, so unset ones appear too, as null
    // variants.
    for (const auto& a : entity_->attributes())
        all.insert(a.name, values_.value(a.name));
    return all;
}

QVariantMap ManagedObject::committedValues() const {
    QVariantMap all;
    for (const auto& a : entity_->attributes())
        all.insert(a.name, committed_.value(a.name));
    return all;
}

ObjectStoreContext* ManagedObject::managedObjectContext() const {
    return context_.data();
}

#include "moc_ManagedObject.cpp"
