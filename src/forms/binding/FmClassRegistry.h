#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

class FmBindable;

// Row and section classes named by text in form descriptions ("type"). The model's own classes are
// known from the start; row kinds register theirs once at start-up. Any thread.
class FmClassRegistry {
public:
    using Factory = std::function<std::shared_ptr<FmBindable>()>;

    FmClassRegistry() = delete;

    static void registerClass(const QString& className, Factory factory);
    template <typename T> static void registerClass() {
        registerClass(QString::fromLatin1(T::staticMetaObject.className()),
                      [] { return std::make_shared<T>(); });
    }
    static bool isRegistered(const QString& className);
    // A new node of that class; null when the name is unknown.
    static std::shared_ptr<FmBindable> create(const QString& className);
};
