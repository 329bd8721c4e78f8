#pragma once

#include <QMutex>
#include <QSettings>
#include <QVariantMap>
#include <memory>

// The application's persistent key-value store. Registered defaults answer for missing keys and are
// never written to disk. Safe to use from several threads.
class UserDefaults {
public:
    static UserDefaults& standard();

    void registerDefaults(const QVariantMap& defaults);
    QVariantMap registeredDefaults() const;

    // Stored value, else the registered default, else an invalid variant.
    QVariant objectForKey(const QString& key) const;
    bool boolForKey(const QString& key) const;
    bool hasStoredValue(const QString& key) const;

    void setObject(const QString& key, const QVariant& value);
    void removeObject(const QString& key);

    // Forces pending writes to disk.
    void synchronize();

    QString fileName() const;

    // Drops the open file and the registered defaults; tests start from a clean state with it.
    void resetForTesting();

private:
    UserDefaults();
    QSettings& settings() const;

    mutable QMutex mutex_;
    mutable std::unique_ptr<QSettings> settings_;
    QVariantMap registered_;
};
