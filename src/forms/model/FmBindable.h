#pragma once

#include "core/mapping/PropertyTarget.h"

#include <QMetaObject>
#include <QString>
#include <QVariant>
#include <optional>

// Declares a form node's run-time class, so that its properties (Q_PROPERTYs of its Q_GADGET) are found
// by name on the most derived class. Every Q_GADGET node class puts it after Q_GADGET.
#define FM_NODE                                                                                              \
public:                                                                                                      \
    const QMetaObject* metaObject() const override {                                                         \
        return &staticMetaObject;                                                                            \
    }                                                                                                        \
    PropertyTarget propertyTarget() override {                                                               \
        return PropertyTarget(&staticMetaObject, this);                                                      \
    }                                                                                                        \
                                                                                                             \
private:

// A node of a form (row, section or root) whose properties bindings and the form builder read and write
// by name. Writing converts the value to the property's type or refuses it; a node never holds a value
// of the wrong type.
class FmBindable {
public:
    virtual ~FmBindable() = default;

    virtual const QMetaObject* metaObject() const = 0;
    virtual PropertyTarget propertyTarget() = 0;
    // The node's binding expression.
    virtual QString bind() const = 0;

    QString className() const { return QString::fromLatin1(metaObject()->className()); }
    bool hasProperty(const QString& name) const;

    // Invalid when the node has no such property; a dotted path goes on into the property's value.
    QVariant valueForKey(const QString& key);
    QVariant valueForKeyPath(const QString& keyPath);

    // False, with a log line, when the node has no such property or the value cannot be of its type.
    // An unset value goes to setNilValueForKey.
    bool setValueForKey(const QString& key, const QVariant& value);
    bool setValueForKeyPath(const QString& keyPath, const QVariant& value);

    // How an unset value reaches a property: it takes its empty value (a null text, 0, NO). Row kinds
    // whose properties mean something else by "unset" override it.
    virtual bool setNilValueForKey(const QString& key);

protected:
    std::optional<QMetaProperty> property(const QString& name) const;
    // The value as that type for the named property of a row's own setter; nullopt, with a log line,
    // when refused.
    std::optional<QVariant> convertedFor(const char* propertyName, const QVariant& value,
                                         QMetaType type) const;
};
