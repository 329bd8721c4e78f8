#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <initializer_list>
#include <type_traits>

// A Q_GADGET value type.
template <typename T>
concept RecordGadget = !std::is_pointer_v<T> && !std::is_base_of_v<QObject, T> && requires {
    T::staticMetaObject;
};

// Joining texts, copying a record's text and number fields to and from dictionaries, and rounding.
// Records are QObjects or Q_GADGET values with Q_PROPERTYs. A text field always counts as set (an unset
// QString reads as ""); a number field declared as QVariant is set when the variant holds a value.
class Util {
public:
    Util() = delete;

    // The texts joined without separator; a null text ends the list, so a null first text gives "".
    static QString append(std::initializer_list<QString> texts);
    template <typename... Texts> static QString append(const QString& first, const Texts&... rest) {
        return append({first, QString(rest)...});
    }

    // Text fields of the record's own class and its direct base class, except "uid".
    static QVariantMap ObjectToDictionary(const QObject* record);
    template <RecordGadget Gadget> static QVariantMap ObjectToDictionary(const Gadget& record) {
        return ObjectToDictionary(&Gadget::staticMetaObject, &record, false);
    }

    // Values for keys whose field currently holds a text are stored as text; for number fields the value
    // is read as a decimal number (none, or 0 for plain number types, when it does not parse).
    static void DictionaryToObject(const QVariantMap& dictionary, QObject* record);
    template <RecordGadget Gadget>
    static void DictionaryToObject(const QVariantMap& dictionary, Gadget& record) {
        DictionaryToObject(dictionary, &Gadget::staticMetaObject, &record, false);
    }

    // Prepares a new record for its add form: the class's own text fields become "", its unset
    // number fields 0. Inherited fields are left alone.
    static void initObjectWithEmptyString(QObject* record);
    template <RecordGadget Gadget> static void initObjectWithEmptyString(Gadget& record) {
        initObjectWithEmptyString(&Gadget::staticMetaObject, &record, false);
    }

    // The class name; null for no object.
    static QString GetClassName(const QObject* object);
    template <RecordGadget Gadget> static QString GetClassName(const Gadget&) {
        return QString::fromLatin1(Gadget::staticMetaObject.className());
    }

    // The value cut toward zero to at most that many fraction digits (of its shortest decimal text).
    static float Round(float value, int fractionDigits);

private:
    static QVariantMap ObjectToDictionary(const QMetaObject* cls, const void* record, bool isObject);
    static void DictionaryToObject(const QVariantMap& dictionary, const QMetaObject* cls, void* record,
                                   bool isObject);
    static void initObjectWithEmptyString(const QMetaObject* cls, void* record, bool isObject);
};
