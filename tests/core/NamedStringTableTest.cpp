/*
 * Checks looking up a text by key and table name under different language settings. Each case
 * first writes the language into the shared UserDefaults and then asks LocalizedStrings, so the
 * setting must come before the lookup. The fixture resets those defaults before and after the
 * test, so that no language leaks into another one.
 */
#include "core/strings/LocalizedStrings.h"
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

class NamedStringTableTest : public ::testing::Test {
protected:
    void SetUp() override { UserDefaults::standard().resetForTesting(); }
    void TearDown() override { UserDefaults::standard().resetForTesting(); }

    // An empty language switches the ioslanguage flag off, yet AppleLanguages still gets a list
    // holding one empty string.
    static void useLanguage(const QString& language) {
        UserDefaults::standard().setObject(QStringLiteral("ioslanguage"), !language.isEmpty());
        UserDefaults::standard().setObject(QStringLiteral("AppleLanguages"), QStringList{language});
    }
};

// A table of its own answers for its keys only; a missing table or key gives the key back.
TEST_F(NamedStringTableTest, looksTextsUpInTheNamedTableOfTheLanguage) {
    struct Case {
        const char* language;
        const char* key;
        const char* table;
        const char* text;
    };
    // "de-AT" must find the German text, while "fr" gives the key "Open in Safari" and not the
    // "Open in Browser" of the empty language.
    const QList<Case> cases = {
        {"", "Open in Safari", "UlmoraWebViewController", "Open in Browser"},
        {"de", "Open in Safari", "UlmoraWebViewController", "Im Browser öffnen"},
        {"de-AT", "Cancel", "UlmoraWebViewController", "Abbrechen"},
        {"fr", "Open in Safari", "UlmoraWebViewController", "Open in Safari"},
        {"de", "Not in the table", "UlmoraWebViewController", "Not in the table"},
        {"de", "Open in Safari", "NoSuchTable", "Open in Safari"},
        // The main table is not the named one's.
        {"", "Open in Safari", "", "Open in Safari"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.language) + " " + each.key + " " + each.table);
        useLanguage(QString::fromUtf8(each.language));
        EXPECT_EQ(
            LocalizedStrings::getLocalizedString(QString::fromUtf8(each.key), QString::fromUtf8(each.table))
                .toStdString(),
            std::string(each.text));
    }
}

} // namespace
