/*
 * Builds the JSON object sent for a filter. The localized conjunction and operator are translated
 * back to English through a lookup table, while column, value and SQL go out as they are.
 */
#include "core/bridge/Filter.h"

#include "core/strings/LocalizedStrings.h"

#include <QJsonValue>

namespace {

QJsonValue textOrNull(const QString& text) {
    return text.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

void insertWireText(QJsonObject& object, const QString& key, const QString& localized,
                    const QHash<QString, QString>& wireTexts) {
    // A null or unknown text leaves the key out of the object, whereas textOrNull keeps the key
    // with a JSON null.
    if (localized.isNull())
        return;
    const auto it = wireTexts.constFind(localized);
    if (it != wireTexts.cend())
        object.insert(key, *it);
}

} // namespace

QHash<QString, QString> Filter::wireTexts() {
    static const char* const english[] = {"Equal To",     "Not Equal To",
                                          "Greater Than", "Greater Than or Equal To",
                                          "Less Than",    "Less Than or Equal To",
                                          "Contains",     "Not Contains",
                                          "And",          "Or"};
    QHash<QString, QString> table;
    for (const char* key : english) {
        const QString wire = QString::fromLatin1(key);
        // The localized text is the key, so translations must differ from one another: a later
        // insert replaces an earlier one.
        table.insert(LocalizedStrings::getLocalizedString(wire), wire);
    }
    return table;
}

QJsonObject Filter::toDictionary() const {
    return toDictionary(wireTexts());
}

// Passing the table in lets several filters share one instead of rebuilding it for each.
QJsonObject Filter::toDictionary(const QHash<QString, QString>& wireTexts) const {
    QJsonObject object;
    insertWireText(object, QStringLiteral("AndOr"), AndOr, wireTexts);
    object.insert(QStringLiteral("Column"), textOrNull(Column));
    insertWireText(object, QStringLiteral("Operator"), Operator, wireTexts);
    object.insert(QStringLiteral("Value"), textOrNull(Value));
    object.insert(QStringLiteral("SQL"), textOrNull(SQL));
    return object;
}
