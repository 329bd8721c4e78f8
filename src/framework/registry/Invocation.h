#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

// Operations named by text (selectors of screen definitions, optional hooks of data controllers) are
// found and called through the meta-object. A missing operation is logged and skipped, never a crash.
class Invocation {
public:
    // True when the object has an invocable method with that signature, e.g. "addTouched(QObject*)".
    static bool implements(const QObject* object, const char* signature);
    // Calls the invocable method with that name and as many arguments as given; a trailing
    // "first:second:" style name is accepted and matched on its first keyword. The arguments are
    // converted to the parameter types. Returns the method's result (invalid for void), or an invalid
    // variant after logging when the object, the method or a conversion is missing.
    static QVariant invoke(QObject* object, const QString& name, QVariantList args = {});
};
