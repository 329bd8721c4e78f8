#pragma once

#include <QHash>
#include <QString>

// The user-visible texts, looked up by their English text; a missing translation shows the English text.
class LocalizedStrings {
public:
    LocalizedStrings() = delete;

    // The text of the current language for the English key, or the key itself.
    static QString getLocalizedString(const QString& key);

    // Replaces the string table (tests only); an empty table turns the lookup off again.
    static void setTableForTesting(QHash<QString, QString> table);
};
