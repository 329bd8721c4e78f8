/*
 * Layers an INI file, opened on first use, over an in-memory map of registered defaults. Lookups
 * try the file first and fall back to the map, while setters touch only the file. mutex_ guards
 * both layers: settings() relies on its caller holding it, and as it is not recursive, a method
 * that holds it must not call another that locks.
 */
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

UserDefaults& UserDefaults::standard() {
    static UserDefaults instance;
    return instance;
}

UserDefaults::UserDefaults() = default;

QSettings& UserDefaults::settings() const {
    if (!settings_) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        // The folder may not exist yet on a first run.
        QDir().mkpath(folder);
        settings_ = std::make_unique<QSettings>(folder + QStringLiteral("/Pellorin.ini"), QSettings::IniFormat);
    }
    return *settings_;
}

void UserDefaults::registerDefaults(const QVariantMap& defaults) {
    QMutexLocker lock(&mutex_);
    // Merges into what is registered already: a key given again takes the new value, the others
    // stay.
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        registered_.insert(it.key(), it.value());
}

QVariantMap UserDefaults::registeredDefaults() const {
    QMutexLocker lock(&mutex_);
    return registered_;
}

QVariant UserDefaults::objectForKey(const QString& key) const {
    QMutexLocker lock(&mutex_);
    QSettings& s = settings();
    if (s.contains(key))
        return s.value(key);
    return registered_.value(key);
}

bool UserDefaults::boolForKey(const QString& key) const {
    const QVariant v = objectForKey(key);
    if (!v.isValid())
        return false;
    // INI files keep booleans as text.
    if (v.typeId() == QMetaType::QString) {
        // Parsed by hand because QVariant would turn a text such as "no" into true. Here "Yes" and
        // "2" are true, "no" and "0" false.
        const QString s = v.toString().trimmed().toLower();
        return s == QLatin1String("true") || s == QLatin1String("yes") || s.toInt() != 0;
    }
    return v.toBool();
}

bool UserDefaults::hasStoredValue(const QString& key) const {
    QMutexLocker lock(&mutex_);
    return settings().contains(key);
}

void UserDefaults::setObject(const QString& key, const QVariant& value) {
    QMutexLocker lock(&mutex_);
    // An invalid value removes the entry, so the registered default shows through again.
    if (!value.isValid())
        settings().remove(key);
    else
        settings().setValue(key, value);
}

void UserDefaults::removeObject(const QString& key) {
    QMutexLocker lock(&mutex_);
    settings().remove(key);
}

void UserDefaults::synchronize() {
    QMutexLocker lock(&mutex_);
    settings().sync();
}

QString UserDefaults::fileName() const {
    QMutexLocker lock(&mutex_);
    return settings().fileName();
}

void UserDefaults::resetForTesting() {
    QMutexLocker lock(&mutex_);
    if (settings_) {
        settings_->clear();
        settings_->sync();
    }
    // The next access opens the file anew and works out its folder again, so a location changed in
    // between takes effect.
    settings_.reset();
    registered_.clear();
}
