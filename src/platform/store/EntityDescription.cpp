/*
 * Looks up a record type's attributes by name and converts loose values to the type an attribute
 * declares. Conversion does not report errors: a value that is unset or does not fit becomes a
 * null variant, so callers test for null.
 */
#include "platform/store/EntityDescription.h"

EntityDescription::EntityDescription(QString name, QList<AttributeDescription> attributes)
    : name_(std::move(name)), attributes_(std::move(attributes)) {}

// The pointer leads into this description's own list, so it must not outlive the description. An
// unknown name gives null.
const AttributeDescription* EntityDescription::attribute(const QString& name) const {
    for (const auto& a : attributes_) {
        if (a.name == name)
            return &a;
    }
    return nullptr;
}

QStringList EntityDescription::attributeNames() const {
    QStringList names;
    names.reserve(attributes_.size());
    for (const auto& a : attributes_)
        names << a.name;
    return names;
}

QVariant EntityDescription::coerce(const AttributeDescription& attribute, const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    bool ok = true;
    switch (attribute.kind) {
    case AttributeKind::String:
        if (!value.canConvert<QString>())
            return {};
        return value.toString();
    case AttributeKind::Integer: {
        // Numbers from JSON arrive as doubles; text from entry fields as strings.
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            const double d = value.toDouble();
            return static_cast<qint64>(d);
        }
        // Text must be a whole number: "12" gives 12, while "1.5" fails and gives null.
        const qint64 n = value.toLongLong(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    case AttributeKind::Double: {
        const double d = value.toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case AttributeKind::Boolean:
        if (value.typeId() == QMetaType::Bool)
            return value.toBool();
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString().trimmed().toLower();
            if (text == QLatin1String("true") || text == QLatin1String("yes"))
                return true;
            if (text == QLatin1String("false") || text == QLatin1String("no"))
                return false;
        }
        {
            // Other values, including text that is none of the four words, go by their number: "0"
            // is false, "2" is true, and "maybe" gives null.
            const double d = value.toDouble(&ok);
            return ok ? QVariant(d != 0.0) : QVariant();
        }
    }
    return {};
}
