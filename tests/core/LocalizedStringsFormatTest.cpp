/*
 * Checks StringFormat::fill against a table of formats, then getMessageWithFormat, which looks up
 * a translated format before filling it. The second test installs a string table of its own and
 * ends with an empty one, so its entry does not reach later tests.
 */
#include "core/strings/LocalizedStrings.h"
#include "core/strings/StringFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(StringFormatTest, fillsPlaceholdersAsTheTablesWriteThem) {
    struct Case {
        const char* format;
        QVariantList arguments;
        const char* expected;
    };
    // An argument that is missing or an invalid QVariant fills in as nothing, so "%@ and %@" with
    // one argument gives "only and ". An unknown conversion, a lone percent sign or an oversized
    // width or precision stays as written.
    const Case cases[] = {
        {"Delete %@?", {"Server"}, "Delete Server?"},
        {"%d rows", {12}, "12 rows"},
        {"%ld of %lu", {-1, 5u}, "-1 of 5"},
        {"%.2f", {3}, "3.00"},
        {"%5d|%-4@|", {42, "ab"}, "   42|ab  |"},
        {"%x", {255}, "ff"},
        {"100%%", {}, "100%"},
        {"%2$@ before %1$@", {"a", "b"}, "b before a"},
        {"%@ and %@", {"only"}, "only and "},
        {"%@", {QVariant()}, ""},
        {"ends in 5%", {}, "ends in 5%"},
        {"%n stays", {1}, "%n stays"},
        {"%999999999d", {1}, "%999999999d"},
        {"%.99999f", {1}, "%.99999f"},
        {"no placeholders", {"unused"}, "no placeholders"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(StringFormat::fill(QString::fromUtf8(c.format), c.arguments),
                  QString::fromUtf8(c.expected));
    }
}

TEST(StringFormatTest, getMessageWithFormatTakesTextsNumbersAndVariants) {
    LocalizedStrings::setTableForTesting({{"%@ of %d saved.", "%2$d von %1$@ gespeichert."}});
    EXPECT_EQ(LocalizedStrings::getMessageWithFormat("%@ of %d saved.", QStringLiteral("Ten"), 3),
              "3 von Ten gespeichert.");
    LocalizedStrings::setTableForTesting({});
    EXPECT_EQ(LocalizedStrings::getMessageWithFormat("%@/%@/%@", "text", QVariant(2.5), QChar(u'c')),
              "text/2.5/c");
}

} // namespace
