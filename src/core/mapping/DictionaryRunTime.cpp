#include "core/mapping/DictionaryRunTime.h"

#include <QDateTime>
#include <QJsonValue>
#include <QLocale>

namespace {

bool isNil(const QVariant& value) {
    if (!value.isValid())
        return true;
    switch (value.typeId()) {
    case QMetaType::Nullptr:
        return true;
    case QMetaType::QString:
        return value.toString().isNull();
    case QMetaType::QByteArray:
        return value.toByteArray().isNull();
    case QMetaType::QDateTime:
        return value.toDateTime().isNull();
    case QMetaType::QDate:
        return value.toDate().isNull();
    case QMetaType::QTime:
        return value.toTime().isNull();
    default:
        break;
    }
    if (value.metaType().flags() &
        (QMetaType::PointerToQObject | QMetaType::PointerToGadget | QMetaType::IsPointer))
        return *static_cast<void* const*>(value.constData()) == nullptr;
    return false;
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
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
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
        if (!isNil(value))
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
