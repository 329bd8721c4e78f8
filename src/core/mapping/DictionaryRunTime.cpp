#include "core/mapping/DictionaryRunTime.h"

#include "core/mapping/KeyValueCoding.h"
#include "core/mapping/NumberTypes.h"

#include <QDateTime>
#include <QJsonValue>
#include <QLocale>

namespace {

// An unset property: what key-value coding calls nil, and also null bytes and dates. A JSON value
// property holds a value even when it is JSON null.
bool isUnset(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QJsonValue:
        return false;
    case QMetaType::QByteArray:
        return value.toByteArray().isNull();
    case QMetaType::QDateTime:
        return value.toDateTime().isNull();
    case QMetaType::QDate:
        return value.toDate().isNull();
    case QMetaType::QTime:
        return value.toTime().isNull();
    default:
        return KeyValueCoding::isNil(value);
    }
}

bool holdsNumber(const QVariant& value) {
    return value.typeId() == QMetaType::Bool || DictionaryRunTime::isNumberType(value.metaType());
}

// What a number field stores for a value; an invalid variant stores the field's empty value.
QVariant numberFor(const QVariant& value, QMetaType fieldType) {
    if (holdsNumber(value))
        return value;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        const QLocale locale;
        bool ok = false;
        if (fieldType.id() != QMetaType::Double && fieldType.id() != QMetaType::Float) {
            const qlonglong whole = locale.toLongLong(text, &ok);
            if (ok)
                return whole;
        }
        const double number = locale.toDouble(text, &ok);
        return ok ? QVariant(number) : QVariant();
    }
    return QVariant(0);
}

// JSON values arrive either unwrapped or as QJsonValue; a JSON null means "not set".
QVariant plain(const QVariant& value) {
    if (value.typeId() == QMetaType::QJsonValue)
        return plain(value.toJsonValue().toVariant());
    if (value.typeId() == QMetaType::Nullptr)
        return {};
    return value;
}

} // namespace

bool DictionaryRunTime::isNumberType(QMetaType type) {
    // A character field is not a number field: it keeps what it is given.
    const int id = type.id();
    return (NumberTypes::isInteger(id) && !NumberTypes::isCharacter(id)) || NumberTypes::isFloat(id);
}

QMap<QString, QString> DictionaryRunTime::propertiesOfClass(const QMetaObject* cls) {
    QMap<QString, QString> table;
    if (!cls)
        return table;
    for (int i = cls->propertyOffset(); i < cls->propertyCount(); ++i) {
        const QMetaProperty property = cls->property(i);
        table.insert(QString::fromLatin1(property.name()), QString::fromLatin1(property.typeName()));
    }
    return table;
}

QVariantMap DictionaryRunTime::dictionaryFromClass(const PropertyTarget& object) {
    QVariantMap dictionary;
    const QMetaObject* cls = object.metaObject();
    if (!object.isValid())
        return dictionary;
    for (int i = cls->propertyOffset(); i < cls->propertyCount(); ++i) {
        const QMetaProperty property = cls->property(i);
        QVariant value = object.read(property);
        if (!isUnset(value))
            dictionary.insert(QString::fromLatin1(property.name()), std::move(value));
    }
    return dictionary;
}

QVariantMap DictionaryRunTime::dictionaryFromClass(const QObject* object) {
    return dictionaryFromClass(PropertyTarget(const_cast<QObject*>(object)));
}

QObject* DictionaryRunTime::classFromDictionary(const QVariantMap& dictionary, const QMetaObject* cls) {
    QObject* object = cls ? cls->newInstance() : nullptr;
    if (object)
        classFromDictionary(dictionary, cls, PropertyTarget(object));
    return object;
}

void DictionaryRunTime::classFromDictionary(const QVariantMap& dictionary, const QMetaObject* cls,
                                            const PropertyTarget& object) {
    if (!object.isValid())
        return;
    const QMetaObject* own = object.metaObject();
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        const QByteArray name = it.key().toUtf8();
        const int index = own->indexOfProperty(name.constData());
        if (index < 0)
            continue;
        const QMetaProperty property = own->property(index);
        // Only a property the given class declares has a known type; inherited ones take the value as it
        // came.
        const bool declared = cls && cls->indexOfProperty(name.constData()) >= cls->propertyOffset();
        const QVariant value = declared && isNumberType(property.metaType())
                                   ? numberFor(plain(it.value()), property.metaType())
                                   : plain(it.value());
        object.write(property, value);
    }
}
