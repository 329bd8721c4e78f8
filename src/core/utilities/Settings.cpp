/*
 * Reads a key from the standard user defaults and converts a value that is present with
 * Strings::getString.
 */
#include "core/utilities/Settings.h"

#include "core/helpers/Strings.h"
#include "platform/UserDefaults.h"

QString Settings::GetSettings(const QString& key) {
    const QVariant value = UserDefaults::standard().objectForKey(key);
    if (!value.isValid() || value.isNull())
        return {};
    return Strings::getString(value);
}
