#pragma once

#include "core/mapping/DictionaryRunTime.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <functional>

// Records to JSON and back, through the dictionary mapping.
class JSONConverter {
public:
    JSONConverter() = delete;

    // Pretty-printed JSON; a null array when something in it has no JSON form.
    static QByteArray ToJSON(const QJsonObject& dictionary);
    static QByteArray ToJSON(const QVariantMap& dictionary);
    static QByteArray ToJSON(const PropertyTarget& object);
    static QByteArray ToJSON(const QObject* object);
    template <typename Gadget>
    requires(!std::is_pointer_v<Gadget> && !std::is_base_of_v<QObject, Gadget>) static QByteArray
        ToJSON(const Gadget& gadget) {
        return ToJSON(PropertyTarget::ofConstGadget(gadget));
    }

    // The object of JSON data; empty when the data does not parse or is not an object.
    static QVariantMap dictionaryFromJSON(const QByteArray& data);

    // With T = QVariantMap the dictionary itself, otherwise a new record of T filled from it.
    template <typename T> static auto FromDictionary(const QVariantMap& dictionary) {
        if constexpr (std::is_same_v<T, QVariantMap>)
            return dictionary;
        else
            return DictionaryRunTime::classFromDictionary<T>(dictionary);
    }
    template <typename T> static auto FromJSON(const QByteArray& data) {
        return FromDictionary<T>(dictionaryFromJSON(data));
    }

    // Handles values that the generic conversion does not know; returns false to refuse them.
    using Extension = std::function<bool(const QVariant& value, QJsonValue* out)>;

    // The JSON form of a value: null, bool, numbers, text, lists and maps (recursively), Qt's JSON types,
    // and objects or gadgets with an invokable toDictionary() returning QVariantMap or QJsonObject.
    // Returns false for anything else and names the refused type in *failedType.
    static bool toJsonValue(const QVariant& value, QJsonValue* out, const Extension& extension = {},
                            QByteArray* failedType = nullptr);
};
