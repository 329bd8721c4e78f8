/*
 * Forwards property access to either a QObject or a gadget, whichever pointer is set; with
 * neither, reads give an invalid variant and writes return false.
 */
#include "core/mapping/PropertyTarget.h"

PropertyTarget::PropertyTarget(QObject* object)
    : metaObject_(object ? object->metaObject() : nullptr), object_(object) {}

// A null gadget also drops the meta object, leaving the target wholly empty.
PropertyTarget::PropertyTarget(const QMetaObject* metaObject, void* gadget)
    : metaObject_(gadget ? metaObject : nullptr), gadget_(gadget) {}

QVariant PropertyTarget::read(const QMetaProperty& property) const {
    if (object_)
        return property.read(object_);
    if (gadget_)
        return property.readOnGadget(gadget_);
    return {};
}

bool PropertyTarget::write(const QMetaProperty& property, const QVariant& value) const {
    if (object_)
        return property.write(object_, value);
    if (gadget_)
        return property.writeOnGadget(gadget_, value);
    return false;
}
