/*
 * Builds each format on first request and shares it afterwards.
 */
#include "core/helpers/NumberFormatCache.h"

#include <QLocale>
#include <QMutexLocker>

NumberFormatPtr NumberFormatCache::formatterForKey(const QString& key,
                                                   const std::function<NumberFormat()>& make) {
    const QString locale = QLocale().bcp47Name();
    QMutexLocker lock(&mutex_);
    // make runs with the lock held, so it must not call back into this cache.
    NumberFormatPtr& slot = byLocale_[locale][key];
    if (!slot)
        slot = std::make_shared<const NumberFormat>(make());
    return slot;
}

void NumberFormatCache::clear() {
    QMutexLocker lock(&mutex_);
    byLocale_.clear();
}
