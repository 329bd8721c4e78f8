/*
 * Answers from the kept lists and fetches on a miss, storing only successful results.
 */
#include "forms/modules/CallCache.h"

#include <QMutexLocker>

std::optional<QVariantList> CallCache::value(const QString& name, const Fetch& fetch) {
    {
        QMutexLocker lock(&mutex_);
        const auto kept = lists_.constFind(name);
        if (kept != lists_.constEnd())
            return *kept;
    }
    std::optional<QVariantList> fetched = fetch ? fetch() : std::nullopt;
    if (fetched) {
        // Threads that miss together each fetch, and the last insert stays.
        QMutexLocker lock(&mutex_);
        lists_.insert(name, *fetched);
    }
    return fetched;
}

void CallCache::clear() {
    QMutexLocker lock(&mutex_);
    lists_.clear();
}
