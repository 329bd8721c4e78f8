#pragma once

#include "core/mapping/PropertyTarget.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <type_traits>

// Reads and writes values by key and by dotted key path on what a QVariant holds: dictionaries
// (QVariantMap, QVariantHash; QJsonObject for reading), QObject pointers (declared and existing dynamic
// properties), Q_GADGET values and pointers, and the pointer types registered here (shared pointers of
// records, form nodes). Forms bind records through it and the object mapping shares its idea of "unset".
// Any thread may use it; the objects themselves are the caller's to guard.
class KeyValueCoding {
public:
    using Resolver = std::function<PropertyTarget(const QVariant&)>;

    KeyValueCoding() = delete;

    // An invalid variant when the object has no such key.
    static QVariant valueForKey(const QVariant& object, const QString& key);
    static QVariant valueForKeyPath(const QVariant& object, const QString& keyPath);

    // Writes in place: a dictionary or gadget held by value changes inside the given variant, a record
    // held by pointer changes itself. An unset value removes a dictionary key and clears a property.
    // False when the object cannot take the key (no such property, read-only, value of a kind the
    // property cannot hold) or a step of the path is unset.
    static bool setValueForKey(QVariant& object, const QString& key, const QVariant& value);
    static bool setValueForKeyPath(QVariant& object, const QString& keyPath, const QVariant& value);

    // Unset: invalid, null, JSON null, a null text or a null pointer.
    static bool isNil(const QVariant& value);

    // The record behind the value, when it is one; invalid for dictionaries and plain values.
    static PropertyTarget targetOf(const QVariant& value);

    // Teaches the coding a pointer type Qt cannot look into by itself.
    static void registerResolver(QMetaType type, Resolver resolver);
    template <typename T> static void registerSharedPointer() {
        registerResolver(QMetaType::fromType<std::shared_ptr<T>>(), [](const QVariant& value) {
            T* record = value.value<std::shared_ptr<T>>().get();
            if constexpr (std::is_base_of_v<QObject, T>)
                return PropertyTarget(static_cast<QObject*>(record));
            else
                return PropertyTarget(&T::staticMetaObject, record);
        });
    }
};
