/*
 * Resolves a key against whatever a variant holds: dictionaries are accessed directly, and
 * everything else is first turned into a PropertyTarget by targetOf. Paths are walked one key at a
 * time. Writing along a path works on copies, so a changed dictionary or gadget is stored back
 * into its holder as the recursion returns, while records behind pointers change in place. The
 * resolver table is the only state shared between calls, and a read-write lock guards it.
 */
#include "core/mapping/KeyValueCoding.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QReadWriteLock>
#include <QVariantHash>
#include <QVariantMap>

namespace {

// Resolvers by meta type id; take the lock for every access to byType.
struct Resolvers {
    QReadWriteLock lock;
    QHash<int, KeyValueCoding::Resolver> byType;
};

Resolvers& resolvers() {
    // Created on first use, so registration also works during static initialization, in any order.
    static Resolvers table;
    return table;
}

KeyValueCoding::Resolver resolverFor(QMetaType type) {
    Resolvers& table = resolvers();
    QReadLocker lock(&table.lock);
    // Returns a copy, so the resolver runs after the lock is released and may use this class
    // itself. An unregistered type gives an empty function.
    return table.byType.value(type.id());
}

bool isGadgetValue(const QVariant& value) {
    return (value.metaType().flags() & QMetaType::IsGadget) && value.metaType().metaObject();
}

// A gadget held by value is written inside the variant (which detaches for it).
PropertyTarget writableTarget(QVariant& value) {
    // data() detaches the variant, so other copies of it keep their old gadget. targetOf uses
    // constData() and would write into shared storage, so gadget values must not be written
    // through it.
    if (isGadgetValue(value))
        return PropertyTarget(value.metaType().metaObject(), value.data());
    return KeyValueCoding::targetOf(value);
}

// Expects a valid target. Declared properties win over dynamic ones, and a gadget has only
// declared ones.
QVariant readTarget(const PropertyTarget& target, const QString& key) {
    const QByteArray name = key.toUtf8();
    const int index = target.metaObject()->indexOfProperty(name.constData());
    if (index >= 0)
        return target.read(target.metaObject()->property(index));
    if (QObject* object = target.object())
        return object->property(name.constData());
    return {};
}

bool writeTarget(const PropertyTarget& target, const QString& key, const QVariant& value) {
    const QByteArray name = key.toUtf8();
    const int index = target.metaObject()->indexOfProperty(name.constData());
    if (index < 0) {
        // Only a dynamic property the record already has; a typo must not grow a new one.
        QObject* object = target.object();
        if (!object || !object->dynamicPropertyNames().contains(name))
            return false;
        // An invalid variant removes a dynamic property. After that its name is no longer listed,
        // so a later write to the same key returns false.
        object->setProperty(name.constData(), KeyValueCoding::isNil(value) ? QVariant() : value);
        return true;
    }
    const QMetaProperty property = target.metaObject()->property(index);
    if (!property.isWritable())
        return false;
    // Clearing prefers the property's RESET function, which is called only for QObjects. Otherwise
    // it writes a default-constructed value of the property's type, for example 0 for an int. A
    // QVariant property gets an invalid variant, so that it reads back as unset.
    if (KeyValueCoding::isNil(value)) {
        if (property.isResettable() && target.object())
            return property.reset(target.object());
        return target.write(property, property.metaType().id() == QMetaType::QVariant
                                          ? QVariant()
                                          : QVariant(property.metaType()));
    }
    return target.write(property, value);
}

template <typename Dictionary>
bool writeDictionary(QVariant& object, const QString& key, const QVariant& value) {
    // The cast is valid only because setValueForKey has checked the type id. data() detaches, so
    // copies of the dictionary do not change. Removing an absent key also counts as success.
    auto* dictionary = static_cast<Dictionary*>(object.data());
    if (KeyValueCoding::isNil(value))
        dictionary->remove(key);
    else
        dictionary->insert(key, value);
    return true;
}

// Dictionaries and gadgets are values: a change below them must be written back into their holder.
bool isValueHolder(const QVariant& value) {
    const int id = value.typeId();
    return id == QMetaType::QVariantMap || id == QMetaType::QVariantHash || isGadgetValue(value);
}

} // namespace

bool KeyValueCoding::isNil(const QVariant& value) {
    if (!value.isValid())
        return true;
    switch (value.typeId()) {
    case QMetaType::Nullptr:
        return true;
    case QMetaType::QString:
        return value.toString().isNull();
    case QMetaType::QJsonValue: {
        const QJsonValue json = value.toJsonValue();
        return json.isNull() || json.isUndefined();
    }
    default:
        break;
    }
    // The variant's storage holds the pointer itself, so it is read without knowing the pointee
    // type. A null shared pointer has none of these flags and is not nil here; its registered
    // resolver returns an invalid target instead.
    if (value.metaType().flags() &
        (QMetaType::PointerToQObject | QMetaType::PointerToGadget | QMetaType::IsPointer))
        return *static_cast<void* const*>(value.constData()) == nullptr;
    return false;
}

// A null pointer yields an invalid target, so callers test isValid(). Registered resolvers are
// asked last and cannot replace the handling of QObject pointers or gadgets.
PropertyTarget KeyValueCoding::targetOf(const QVariant& value) {
    if (!value.isValid())
        return {};
    const QMetaType type = value.metaType();
    if (type.flags() & QMetaType::PointerToQObject)
        return PropertyTarget(value.value<QObject*>());
    if ((type.flags() & QMetaType::PointerToGadget) && type.metaObject())
        return PropertyTarget(type.metaObject(), *static_cast<void* const*>(value.constData()));
    if (isGadgetValue(value))
        return PropertyTarget(type.metaObject(), const_cast<void*>(value.constData()));
    if (const Resolver resolver = resolverFor(type))
        return resolver(value);
    return {};
}

QVariant KeyValueCoding::valueForKey(const QVariant& object, const QString& key) {
    switch (object.typeId()) {
    case QMetaType::QVariantMap:
        return static_cast<const QVariantMap*>(object.constData())->value(key);
    case QMetaType::QVariantHash:
        return static_cast<const QVariantHash*>(object.constData())->value(key);
    case QMetaType::QJsonObject: {
        const QJsonValue json = static_cast<const QJsonObject*>(object.constData())->value(key);
        return json.isUndefined() ? QVariant() : json.toVariant();
    }
    default:
        break;
    }
    const PropertyTarget target = targetOf(object);
    return target.isValid() ? readTarget(target, key) : QVariant();
}

// For "address.city" the value of "address" becomes the object in which "city" is looked up. An
// unset step ends the walk with an invalid variant. An empty path is a single empty key, not the
// object itself.
QVariant KeyValueCoding::valueForKeyPath(const QVariant& object, const QString& keyPath) {
    QVariant value = object;
    for (const QString& key : keyPath.split(QLatin1Char('.'))) {
        if (isNil(value))
            return {};
        value = valueForKey(value, key);
    }
    return value;
}

bool KeyValueCoding::setValueForKey(QVariant& object, const QString& key, const QVariant& value) {
    switch (object.typeId()) {
    case QMetaType::QVariantMap:
        return writeDictionary<QVariantMap>(object, key, value);
    case QMetaType::QVariantHash:
        return writeDictionary<QVariantHash>(object, key, value);
    default:
        break;
    }
    const PropertyTarget target = writableTarget(object);
    return target.isValid() && writeTarget(target, key, value);
}

// For "address.city" on a map, child is a copy of the "address" map; "city" is set in the copy,
// which is then stored under "address" again. Without that last step the change would be lost.
bool KeyValueCoding::setValueForKeyPath(QVariant& object, const QString& keyPath, const QVariant& value) {
    const qsizetype dot = keyPath.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return setValueForKey(object, keyPath, value);
    const QString head = keyPath.left(dot);
    QVariant child = valueForKey(object, head);
    // Missing steps are not created. A failure further down returns before the write-back, so this
    // holder stays as it was.
    if (isNil(child) || !setValueForKeyPath(child, keyPath.mid(dot + 1), value))
        return false;
    return !isValueHolder(child) || setValueForKey(object, head, child);
}

// Registering a type again replaces its earlier resolver.
void KeyValueCoding::registerResolver(QMetaType type, Resolver resolver) {
    Resolvers& table = resolvers();
    QWriteLocker lock(&table.lock);
    table.byType.insert(type.id(), std::move(resolver));
}
