#pragma once

#include <QString>

// A user default read as text.
class Settings {
public:
    Settings() = delete;

    // The stored or registered value as text (numbers as decimal text); null when there is none.
    static QString GetSettings(const QString& key);
};
