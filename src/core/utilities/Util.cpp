/*
 * Copies record fields to and from dictionaries through Qt's property system, fills empty fields
 * with defaults, and holds a few text and number helpers. The overloads for a QObject check for
 * null and forward to the general ones, which take a class description, an untyped pointer and a
 * flag saying whether that pointer is a QObject. DictionaryToObject passes over fields that hold
 * no value, so optional numbers need initObjectWithEmptyString first if they are to be filled.
 */
#include "core/utilities/Util.h"

#include "core/mapping/DictionaryRunTime.h"
#include "core/mapping/PropertyTarget.h"

#include <QLocale>
#include <QMetaProperty>
#include <charconv>
#include <cmath>

namespace {

// The record's fields through the one property-access path of the object mapping.
PropertyTarget targetOf(const QMetaObject* cls, const void* record, bool isObject) {
    // The const is dropped because one PropertyTarget serves reading and writing. With isObject
    // set, the pointer must have come from a QObject pointer, since the cast from void cannot
    // adjust it.
    void* mutableRecord = const_cast<void*>(record);
    return isObject ? PropertyTarget(static_cast<QObject*>(mutableRecord))
                    : PropertyTarget(cls, mutableRecord);
}

QVariant readField(const QMetaProperty& property, const void* record, bool isObject) {
    return targetOf(property.enclosingMetaObject(), record, isObject).read(property);
}

bool writeField(const QMetaProperty& property, void* record, bool isObject, const QVariant& value) {
    return targetOf(property.enclosingMetaObject(), record, isObject).write(property, value);
}

bool isTextType(QMetaType type) {
    return type == QMetaType::fromType<QString>();
}

bool isVariantType(QMetaType type) {
    return type == QMetaType::fromType<QVariant>();
}

// A text field always holds a text (Qt cannot tell an unset text from an empty one through properties);
// other fields have no value when their variant is empty.
bool hasValue(const QVariant& value) {
    if (!value.isValid())
        return false;
    return isTextType(value.metaType()) || !value.isNull();
}

QString textOf(const QVariant& value) {
    const QString text = value.toString();
    // Replaces a null text by an empty one, so that text fields and dictionary entries are not
    // null.
    return text.isNull() ? QStringLiteral("") : text;
}

// The first class with properties of its own below the record class; QObject adds none worth copying.
const QMetaObject* baseRecordClass(const QMetaObject* cls) {
    const QMetaObject* base = cls->superClass();
    if (!base || base == &QObject::staticMetaObject)
        return nullptr;
    return base;
}

} // namespace

QString Util::append(std::initializer_list<QString> texts) {
    QString joined = QStringLiteral("");
    for (const QString& text : texts) {
        // A null text ends the list, while an empty one does not: "a", null, "b" gives "a", but
        // "a", "", "b" gives "ab".
        if (text.isNull())
            break;
        joined += text;
    }
    return joined;
}

QVariantMap Util::ObjectToDictionary(const QObject* record) {
    if (!record)
        return {};
    return ObjectToDictionary(record->metaObject(), record, true);
}

QVariantMap Util::ObjectToDictionary(const QMetaObject* cls, const void* record, bool isObject) {
    QVariantMap dictionary;
    // Covers the class and its direct base only; properties declared further up are not copied.
    // The class must not be null.
    for (const QMetaObject* level : {cls, baseRecordClass(cls)}) {
        if (!level)
            continue;
        for (int i = level->propertyOffset(); i < level->propertyCount(); ++i) {
            const QMetaProperty property = level->property(i);
            if (QLatin1String(property.name()) == QLatin1String("uid"))
                continue;
            const QVariant value = readField(property, record, isObject);
            // Goes by the value that was read, so numbers and other non-text values are left out
            // of the dictionary.
            if (isTextType(value.metaType()))
                dictionary.insert(QString::fromLatin1(property.name()), textOf(value));
        }
    }
    return dictionary;
}

void Util::DictionaryToObject(const QVariantMap& dictionary, QObject* record) {
    if (record)
        DictionaryToObject(dictionary, record->metaObject(), record, true);
}

void Util::DictionaryToObject(const QVariantMap& dictionary, const QMetaObject* cls, void* record,
                              bool isObject) {
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        // Finds inherited properties at any depth, and keys without a property are ignored.
        const int index = cls->indexOfProperty(it.key().toLatin1().constData());
        if (index < 0)
            continue;
        const QMetaProperty property = cls->property(index);
        // The present value, not the incoming one, decides how the entry is converted.
        const QVariant current = readField(property, record, isObject);
        if (!hasValue(current))
            continue;
        if (isTextType(current.metaType())) {
            writeField(property, record, isObject, textOf(it.value()));
        } else if (DictionaryRunTime::isNumberType(current.metaType())) {
            bool ok = false;
            const double number = QLocale::c().toDouble(it.value().toString().trimmed(), &ok);
            // Text that is no number leaves this invalid for a variant field, which clears it, and
            // gives a plain field the default of its type. "12" is stored as the double 12 in a
            // variant field and is converted to the declared type, such as int, in a plain one.
            QVariant stored;
            if (ok)
                stored = number;
            else if (!isVariantType(property.metaType()))
                stored = QVariant(property.metaType()); // a plain number field cannot hold "none"
            if (ok && !isVariantType(property.metaType()))
                stored.convert(property.metaType());
            writeField(property, record, isObject, stored);
        }
    }
}

void Util::initObjectWithEmptyString(QObject* record) {
    if (record)
        initObjectWithEmptyString(record->metaObject(), record, true);
}

void Util::initObjectWithEmptyString(const QMetaObject* cls, void* record, bool isObject) {
    // Starts at the class's own properties, so inherited ones are left unchanged.
    for (int i = cls->propertyOffset(); i < cls->propertyCount(); ++i) {
        const QMetaProperty property = cls->property(i);
        if (!property.isWritable())
            continue;
        if (isTextType(property.metaType())) {
            writeField(property, record, isObject, QStringLiteral(""));
        } else if (isVariantType(property.metaType())) {
            // A variant field stands for an optional number; plain number fields always hold one.
            if (!hasValue(readField(property, record, isObject)))
                writeField(property, record, isObject, QVariant(0));
        }
    }
}

QString Util::GetClassName(const QObject* object) {
    if (!object)
        return {};
    return QString::fromLatin1(object->metaObject()->className());
}

float Util::Round(float value, int fractionDigits) {
    if (!std::isfinite(value))
        return value;
    // Cutting the shortest text keeps 0.7f at 0.7 instead of 0.6999999.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return value;
    std::string text(buffer, result.ptr);
    if (const auto point = text.find('.'); point != std::string::npos) {
        const size_t keep = size_t(qMax(0, fractionDigits));
        // With no digits to keep, the point goes as well, and a negative count is treated as 0.
        // The smaller length keeps resize from padding a short text: "2.5" with three digits stays
        // "2.5".
        text.resize(keep == 0 ? point : qMin(text.size(), point + 1 + keep));
    }
    float cut = 0.0f;
    std::from_chars(text.data(), text.data() + text.size(), cut);
    return cut;
}
