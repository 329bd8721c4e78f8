#pragma once

#include <QMetaObject>

// True when the class is the base class or derives from it; false when either is missing.
inline bool ClassInheritsFrom(const QMetaObject* cls, const QMetaObject* base) {
    return cls && base && cls->inherits(base);
}
