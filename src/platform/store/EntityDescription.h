#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <memory>

// How a stored attribute is kept on disk and which value type it holds in memory.
enum class AttributeKind { String, Integer, Double, Boolean };

struct AttributeDescription {
    QString name;
    AttributeKind kind = AttributeKind::String;
};

// One kind of stored record: its name (also its table's name) and its attributes in declaration order.
class EntityDescription {
public:
    EntityDescription(QString name, QList<AttributeDescription> attributes);

    const QString& name() const { return name_; }
    const QList<AttributeDescription>& attributes() const { return attributes_; }
    const AttributeDescription* attribute(const QString& name) const;
    QStringList attributeNames() const;

    // The value as the attribute's kind, or a null variant when it is unset or cannot be converted.
    static QVariant coerce(const AttributeDescription& attribute, const QVariant& value);

private:
    QString name_;
    QList<AttributeDescription> attributes_;
};

using EntityDescriptionPtr = std::shared_ptr<const EntityDescription>;
