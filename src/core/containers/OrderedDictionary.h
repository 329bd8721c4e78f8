#pragma once

#include <QHash>
#include <QLocale>
#include <QMetaType>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// A dictionary that walks its keys in the order they were first added (request parameters, report columns).
class OrderedDictionary {
public:
    explicit OrderedDictionary(qsizetype capacity = 0);

    // A new key goes to the end; a key set again keeps its place.
    void setObject(const QVariant& object, const QString& key);
    void removeObjectForKey(const QString& key);
    // Moves or adds the key to the index (clamped to the ends of the order).
    void insertObject(const QVariant& object, const QString& key, qsizetype index);

    qsizetype count() const { return array_.size(); }
    bool contains(const QString& key) const { return dictionary_.contains(key); }
    // An invalid variant for a missing key.
    QVariant objectForKey(const QString& key) const { return dictionary_.value(key); }
    // A null text outside the order.
    QString keyAtIndex(qsizetype index) const;

    QStringList keyEnumerator() const { return array_; }
    QStringList reverseKeyEnumerator() const;
    // Iterating walks the keys in order.
    QStringList::const_iterator begin() const { return array_.cbegin(); }
    QStringList::const_iterator end() const { return array_.cend(); }

    OrderedDictionary copy() const { return *this; }
    // The pairs as a plain (unordered) dictionary.
    QVariantMap toVariantMap() const;

    // "{", one "key = value;" line per key in order, "}", each line indented by four blanks per level.
    QString descriptionWithLocale(const QLocale& locale, int indent) const;

    bool operator==(const OrderedDictionary& other) const = default;

private:
    QHash<QString, QVariant> dictionary_;
    QStringList array_;
};

Q_DECLARE_METATYPE(OrderedDictionary)
