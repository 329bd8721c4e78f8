/*
 * Calls methods by name on objects known only as QObject, through Qt's meta-object system. The
 * invoke function strips the name, picks a method by name and argument count, converts each
 * argument to the declared parameter type, calls it directly and returns the result as a variant.
 * Each failure is logged and gives an invalid variant, which is also what a void method gives, so
 * callers that must tell them apart can ask implements first.
 */
#include "framework/registry/Invocation.h"

#include <QDebug>
#include <QMetaMethod>
#include <array>

namespace {

// QMetaMethod::invoke takes at most ten arguments in this form, and the call below spells out all
// ten slots.
constexpr int kMaxArguments = 10;

QString methodName(const QString& name) {
    // Keeps the part before the first colon, so "select:row:" becomes "select".
    return name.section(QLatin1Char(':'), 0, 0).trimmed();
}

// The last declared match wins, so a subclass's method is found before a base's of the same shape.
int findMethod(const QMetaObject* meta, const QByteArray& name, qsizetype argumentCount) {
    // Inherited methods have the lower indexes, so counting down reaches the subclass first.
    // Parameter types are not compared: of two overloads with the same count, the later declared
    // one is taken.
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Method && method.methodType() != QMetaMethod::Slot)
            continue;
        if (method.name() == name && method.parameterCount() == argumentCount)
            return i;
    }
    return -1;
}

void logMissing(const QString& name, const QObject* object) {
    qWarning().noquote() << QStringLiteral("No method '%1' was found on controller %2")
                                .arg(name, object ? QString::fromLatin1(object->metaObject()->className())
                                                  : QStringLiteral("(null)"));
}

} // namespace

bool Invocation::implements(const QObject* object, const char* signature) {
    if (!object || !signature)
        return false;
    // Normalizing removes spacing and const-reference differences, which indexOfMethod would
    // otherwise treat as a mismatch. Unlike invoke, this check compares the parameter types as
    // well.
    const QByteArray normalized = QMetaObject::normalizedSignature(signature);
    const int index = object->metaObject()->indexOfMethod(normalized.constData());
    if (index < 0)
        return false;
    const QMetaMethod method = object->metaObject()->method(index);
    return method.methodType() == QMetaMethod::Method || method.methodType() == QMetaMethod::Slot;
}

QVariant Invocation::invoke(QObject* object, const QString& name, QVariantList args) {
    const QString bare = methodName(name);
    if (!object || bare.isEmpty()) {
        logMissing(name, object);
        return {};
    }
    if (args.size() > kMaxArguments) {
        qWarning().noquote() << "Too many arguments for" << bare;
        return {};
    }
    const QMetaObject* meta = object->metaObject();
    const int index = findMethod(meta, bare.toLatin1(), args.size());
    if (index < 0) {
        logMissing(bare, object);
        return {};
    }
    const QMetaMethod method = meta->method(index);

    std::array<QGenericArgument, kMaxArguments> arguments{};
    for (int i = 0; i < args.size(); ++i) {
        const QMetaType type = method.parameterMetaType(i);
        // A reference into the by-value list, so conversions happen in place without changing the
        // caller's arguments. The generic arguments only point at this storage, so the list must
        // not be resized before the call.
        QVariant& arg = args[i];
        if (type.id() == QMetaType::QVariant) {
            // The method takes the variant itself.
            arguments[static_cast<size_t>(i)] = QGenericArgument("QVariant", &arg);
            continue;
        }
        if (arg.metaType() != type) {
            // A null object pointer converts to any object pointer type.
            const bool nullObject =
                !arg.isValid() ||
                ((arg.metaType().flags() & QMetaType::PointerToQObject) && arg.value<QObject*>() == nullptr);
            // Handled before convert because an invalid variant has no type to convert from; the
            // new variant holds a null pointer of the declared type.
            if ((type.flags() & QMetaType::PointerToQObject) && nullObject)
                arg = QVariant(type, nullptr);
            else if (!arg.convert(type)) {
                qWarning().noquote() << QStringLiteral("Argument %1 of '%2' on %3 cannot be given as %4")
                                            .arg(i)
                                            .arg(bare, QString::fromLatin1(meta->className()),
                                                 QString::fromLatin1(type.name()));
                return {};
            }
        }
        arguments[static_cast<size_t>(i)] = QGenericArgument(type.name(), arg.constData());
    }

    QVariant result;
    QGenericReturnArgument returned;
    const QMetaType returnType = method.returnMetaType();
    if (returnType.isValid() && returnType.id() != QMetaType::Void) {
        // Allocates a default value of the return type for the call to write into, so result must
        // stay in place until the call has finished.
        result = QVariant(returnType);
        returned = QGenericReturnArgument(method.typeName(), result.data());
    }
    // A direct connection runs the method at once in the calling thread, which is why the pointers
    // to local storage remain valid throughout.
    const bool called = method.invoke(object, Qt::DirectConnection, returned, arguments[0], arguments[1],
                                      arguments[2], arguments[3], arguments[4], arguments[5], arguments[6],
                                      arguments[7], arguments[8], arguments[9]);
    if (!called) {
        qWarning().noquote() << "Calling" << bare << "on" << meta->className() << "failed";
        return {};
    }
    // A method that itself returns QVariant leaves a variant inside a variant; this hands back the
    // inner one.
    if (result.metaType().id() == QMetaType::QVariant)
        return result.value<QVariant>();
    return result;
}
