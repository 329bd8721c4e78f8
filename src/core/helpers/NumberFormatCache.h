#pragma once

#include "core/helpers/NumberFormat.h"

#include <QHash>
#include <QMutex>
#include <functional>
#include <memory>

using NumberFormatPtr = std::shared_ptr<const NumberFormat>;

// Process-wide store of finished number formats by key. Lookups and the first making of a format happen
// under one lock, so the caches can be used from the pool as well as the main thread. Formats are kept
// per locale, so a changed default locale is followed.
class NumberFormatCache {
public:
    NumberFormatPtr formatterForKey(const QString& key, const std::function<NumberFormat()>& make);

    void clear();

private:
    QMutex mutex_;
    QHash<QString, QHash<QString, NumberFormatPtr>> byLocale_;
};
