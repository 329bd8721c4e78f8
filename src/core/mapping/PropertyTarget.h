#pragma once

#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>
#include <QVariant>

// One record whose properties are read and written by name: a QObject or a Q_GADGET value.
class PropertyTarget {
public:
    PropertyTarget() = default;
    explicit PropertyTarget(QObject* object);
    PropertyTarget(const QMetaObject* metaObject, void* gadget);

    template <typename Gadget> static PropertyTarget ofGadget(Gadget& gadget) {
        return PropertyTarget(&Gadget::staticMetaObject, &gadget);
    }
    // Only for reading: writing through such a target is a fault of the caller.
    template <typename Gadget> static PropertyTarget ofConstGadget(const Gadget& gadget) {
        return PropertyTarget(&Gadget::staticMetaObject, const_cast<Gadget*>(&gadget));
    }

    bool isValid() const { return metaObject_ != nullptr && (object_ != nullptr || gadget_ != nullptr); }
    // The record's own class: for a QObject its run-time class.
    const QMetaObject* metaObject() const { return metaObject_; }
    // The QObject behind the target; null for a gadget.
    QObject* object() const { return object_; }

    QVariant read(const QMetaProperty& property) const;
    bool write(const QMetaProperty& property, const QVariant& value) const;

private:
    const QMetaObject* metaObject_ = nullptr;
    QObject* object_ = nullptr;
    void* gadget_ = nullptr;
};
