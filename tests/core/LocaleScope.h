#pragma once

#include <QLocale>

// Switches the default locale for one test and puts the previous one back.
class LocaleScope {
public:
    explicit LocaleScope(const QString& name) : previous_(QLocale()) { QLocale::setDefault(QLocale(name)); }
    ~LocaleScope() { QLocale::setDefault(previous_); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale previous_;
};
