#pragma once

#include "core/mapping/PropertyTarget.h"

#include <QMap>
#include <QVariantMap>
#include <memory>
#include <type_traits>

// Copies values between records and dictionaries by property name.
// Integer and floating-point properties (not bool) are number fields: they take numbers, booleans (1 or 0)
// and text read as a decimal number in the current locale; anything else stores 0.
class DictionaryRunTime {
public:
    DictionaryRunTime() = delete;

    // Property name -> type name of the properties the class itself declares; empty for no class.
    static QMap<QString, QString> propertiesOfClass(const QMetaObject* cls);

    // The values of the properties the record's class declares; unset ones are left out.
    static QVariantMap dictionaryFromClass(const PropertyTarget& object);
    static QVariantMap dictionaryFromClass(const QObject* object);
    template <typename Gadget>
    requires(!std::is_pointer_v<Gadget> && !std::is_base_of_v<QObject, Gadget>) static QVariantMap
        dictionaryFromClass(const Gadget& gadget) {
        return dictionaryFromClass(PropertyTarget::ofConstGadget(gadget));
    }

    // A new record made with its plain constructor, then filled.
    template <typename T> static std::shared_ptr<T> classFromDictionary(const QVariantMap& dictionary) {
        auto record = std::make_shared<T>();
        if constexpr (std::is_base_of_v<QObject, T>)
            classFromDictionary(dictionary, &T::staticMetaObject, PropertyTarget(record.get()));
        else
            classFromDictionary(dictionary, &T::staticMetaObject, PropertyTarget::ofGadget(*record));
        return record;
    }
    // A new QObject of the class, owned by the caller; null when the class has no invokable constructor.
    static QObject* classFromDictionary(const QVariantMap& dictionary, const QMetaObject* cls);
    // Fills the record: keys without a property are ignored, the rest are stored by name.
    static void classFromDictionary(const QVariantMap& dictionary, const QMetaObject* cls,
                                    const PropertyTarget& object);

    static bool isNumberType(QMetaType type);
};
