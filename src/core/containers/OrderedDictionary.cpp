/*
 * Pairs a hash, which holds the values, with a list, which holds the key order. Both must contain
 * the same keys, each once in the list, so setting, inserting and removing update the two
 * together. Lookups by key go to the hash; walks, copies to a map and the text description follow
 * the list.
 */
#include "core/containers/OrderedDictionary.h"

#include <algorithm>

namespace {

QString valueText(const QVariant& value, const QLocale& locale, int indent) {
    if (value.metaType() == QMetaType::fromType<QString>())
        return value.toString();
    if (value.metaType() == QMetaType::fromType<OrderedDictionary>())
        return value.value<OrderedDictionary>().descriptionWithLocale(locale, indent);
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return locale.toString(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // The shortest form writes just enough digits to read back as the same number, so 0.1
        // stays 0.1 with the locale's decimal sign.
        return locale.toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        break;
    }
    if (value.canConvert<QString>())
        return value.toString();
    // A value with no text form shows its type name, an invalid one "(null)".
    return QString::fromLatin1(value.isValid() ? value.typeName() : "(null)");
}

} // namespace

OrderedDictionary::OrderedDictionary(qsizetype capacity) {
    if (capacity > 0) {
        dictionary_.reserve(capacity);
        array_.reserve(capacity);
    }
}

void OrderedDictionary::setObject(const QVariant& object, const QString& key) {
    // This test has to precede the insert into the hash; afterwards every key would look known and
    // never reach the list.
    if (!dictionary_.contains(key))
        array_.append(key);
    dictionary_.insert(key, object);
}

void OrderedDictionary::removeObjectForKey(const QString& key) {
    // The list is searched only if the hash held the key, so a missing key costs no scan.
    if (dictionary_.remove(key))
        array_.removeOne(key);
}

void OrderedDictionary::insertObject(const QVariant& object, const QString& key, qsizetype index) {
    // Removing first means the index counts in the order without the key: with a, b, c, moving a
    // to index 2 gives b, c, a. The clamp then uses the shortened list.
    removeObjectForKey(key);
    array_.insert(std::clamp<qsizetype>(index, 0, array_.size()), key);
    dictionary_.insert(key, object);
}

QString OrderedDictionary::keyAtIndex(qsizetype index) const {
    if (index < 0 || index >= array_.size())
        return {};
    return array_.at(index);
}

QStringList OrderedDictionary::reverseKeyEnumerator() const {
    QStringList keys = array_;
    std::reverse(keys.begin(), keys.end());
    return keys;
}

QVariantMap OrderedDictionary::toVariantMap() const {
    QVariantMap map;
    for (const QString& key : array_)
        map.insert(key, dictionary_.value(key));
    return map;
}

QString OrderedDictionary::descriptionWithLocale(const QLocale& locale, int indent) const {
    // A negative indent counts as zero.
    const QString pad = QString(qMax(0, indent) * 4, QLatin1Char(' '));
    QString text = pad + QStringLiteral("{\n");
    for (const QString& key : array_) {
        text += pad + QStringLiteral("    ") + key + QStringLiteral(" = ") +
                valueText(dictionary_.value(key), locale, indent) + QStringLiteral(";\n");
    }
    text += pad + QStringLiteral("}\n");
    return text;
}
