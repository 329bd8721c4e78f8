#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

// Lists fetched from the bridge and kept by name for the life of their owner (a screen's pick lists,
// a designer's data types). A failed fetch keeps nothing, so the next asks again. Any thread; the fetch
// runs outside the lock.
class CallCache {
public:
    using Fetch = std::function<std::optional<QVariantList>()>;

    // The kept list, else the fetched one (kept when the fetch succeeded); nothing when it failed.
    std::optional<QVariantList> value(const QString& name, const Fetch& fetch);
    void clear();

private:
    QMutex mutex_;
    QHash<QString, QVariantList> lists_;
};
