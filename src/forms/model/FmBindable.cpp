/*
 * Lets bindings read and write a node's properties by name through Qt's meta-object data. A single
 * key is looked up on the most derived class, and a written value is converted to the property's
 * type before it reaches the property target. For a dotted path the node handles the first part
 * and KeyValueCoding the rest. Unset values take their own route through setNilValueForKey(),
 * which subclasses can override.
 */
#include "forms/model/FmBindable.h"

#include "core/mapping/KeyValueCoding.h"
#include "forms/binding/FmValueConversion.h"

#include <QDebug>

std::optional<QMetaProperty> FmBindable::property(const QString& name) const {
    const QByteArray bytes = name.toUtf8();
    // The lookup covers inherited properties as well, and gives -1 for an unknown name.
    const int index = metaObject()->indexOfProperty(bytes.constData());
    if (index < 0)
        return std::nullopt;
    return metaObject()->property(index);
}

std::optional<QVariant> FmBindable::convertedFor(const char* propertyName, const QVariant& value,
                                                 QMetaType type) const {
    std::optional<QVariant> converted = FmValueConversion::toType(value, type);
    if (!converted)
        qWarning().noquote() << QStringLiteral("Refused a value of type %1 for property '%2' of %3")
                                    .arg(QString::fromLatin1(value.typeName()), QLatin1String(propertyName),
                                         className());
    return converted;
}

bool FmBindable::hasProperty(const QString& name) const {
    return property(name).has_value();
}

QVariant FmBindable::valueForKey(const QString& key) {
    const std::optional<QMetaProperty> found = property(key);
    // An unknown key reads as an invalid QVariant without a log line, unlike a write to one.
    return found ? propertyTarget().read(*found) : QVariant();
}

QVariant FmBindable::valueForKeyPath(const QString& keyPath) {
    const qsizetype dot = keyPath.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return valueForKey(keyPath);
    // Only the first dot splits the path: "a.b.c" reads "a" here and passes "b.c" on.
    return KeyValueCoding::valueForKeyPath(valueForKey(keyPath.left(dot)), keyPath.mid(dot + 1));
}

bool FmBindable::setValueForKey(const QString& key, const QVariant& value) {
    const std::optional<QMetaProperty> found = property(key);
    if (!found || !found->isWritable()) {
        qWarning().noquote() << QStringLiteral("%1 has no property '%2' to set").arg(className(), key);
        return false;
    }
    // Checked before conversion, so an unset value reaches the override point instead of being
    // refused as the wrong type.
    if (KeyValueCoding::isNil(value))
        return setNilValueForKey(key);
    const std::optional<QVariant> converted = FmValueConversion::toType(value, found->metaType());
    if (!converted) {
        qWarning().noquote() << QStringLiteral("Refused a value of type %1 for property '%2' (%3) of %4")
                                    .arg(QString::fromLatin1(value.typeName()), key,
                                         QString::fromLatin1(found->typeName()), className());
        return false;
    }
    return propertyTarget().write(*found, *converted);
}

bool FmBindable::setValueForKeyPath(const QString& keyPath, const QVariant& value) {
    const qsizetype dot = keyPath.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return setValueForKey(keyPath, value);
    const QString head = keyPath.left(dot);
    QVariant child = valueForKey(head);
    // Nothing is created along the way: if the first part is unset, the whole path fails.
    if (KeyValueCoding::isNil(child) ||
        !KeyValueCoding::setValueForKeyPath(child, keyPath.mid(dot + 1), value)) {
        qWarning().noquote() << QStringLiteral("%1 cannot set '%2'").arg(className(), keyPath);
        return false;
    }
    // A dictionary or gadget came back as a copy; pointers changed in place.
    const bool copied = child.typeId() == QMetaType::QVariantMap ||
                        child.typeId() == QMetaType::QVariantHash ||
                        (child.metaType().flags() & QMetaType::IsGadget);
    // A changed copy has to be stored again or the edit would be lost. For "style.width" with a
    // map in "style", the width is set in the copy and the whole map is written back, which fails
    // if "style" is read-only.
    return !copied || setValueForKey(head, child);
}

bool FmBindable::setNilValueForKey(const QString& key) {
    const std::optional<QMetaProperty> found = property(key);
    if (!found || !found->isWritable())
        return false;
    // Builds the default value of the property's type, such as 0 for an int. A property that is
    // itself a QVariant gets an invalid one.
    const QVariant empty =
        found->metaType().id() == QMetaType::QVariant ? QVariant() : QVariant(found->metaType());
    return propertyTarget().write(*found, empty);
}
