#include "core/strings/LocalizedStrings.h"

#include <QReadWriteLock>

namespace {

// Any thread may look a text up, so the table is guarded.
QReadWriteLock& tableLock() {
    static QReadWriteLock lock;
    return lock;
}

QHash<QString, QString>& table() {
    static QHash<QString, QString> strings;
    return strings;
}

} // namespace

QString LocalizedStrings::getLocalizedString(const QString& key) {
    QReadLocker locker(&tableLock());
    const auto it = table().constFind(key);
    return it == table().cend() ? key : *it;
}

void LocalizedStrings::setTableForTesting(QHash<QString, QString> strings) {
    QWriteLocker locker(&tableLock());
    table() = std::move(strings);
}
