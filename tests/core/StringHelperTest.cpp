/*
 * Checks that the StringHelper functions answer positions and lengths outside the text with a
 * shortened or empty string, and covers substring search and percent-encoding.
 */
#include "core/utilities/StringHelper.h"

#include <gtest/gtest.h>

namespace {

TEST(StringHelperTest, rangesStayInsideTheText) {
    struct Case {
        const char* text;
        qsizetype start;
        qsizetype length;
        const char* expected;
    };
    // A negative start counts as 0 and the length is kept, so -2 with length 2 gives "ab"; a
    // length past the end stops there, so 4 with length 10 gives "ef".
    const Case cases[] = {
        {"abcdef", 1, 3, "bcd"}, {"abcdef", 4, 10, "ef"}, {"abc", 5, 2, ""},    {"", 0, 3, ""},
        {"abc", -2, 2, "ab"},    {"abc", 1, -1, ""},      {"abc", 0, 3, "abc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringHelper::ExtSubStringStartFrom(QString::fromLatin1(c.text), c.start, c.length),
                  QString::fromLatin1(c.expected))
            << c.text << " " << c.start << " " << c.length;
    }
}

TEST(StringHelperTest, leftAndRightOnShortInput) {
    // The first text has 19 characters, so a count of 16 cuts three from one end; shorter text
    // comes back whole, without filling.
    const std::tuple<const char*, qsizetype, const char*, const char*> cases[] = {
        {"0123456789abcdefXYZ", 16, "0123456789abcdef", "3456789abcdefXYZ"},
        {"short", 16, "short", "short"},
        {"", 16, "", ""},
        {"abc", 0, "", ""},
        {"abc", -1, "", ""},
    };
    for (const auto& [text, count, left, right] : cases) {
        EXPECT_EQ(StringHelper::Left(QString::fromLatin1(text), count), QString::fromLatin1(left)) << text;
        EXPECT_EQ(StringHelper::Right(QString::fromLatin1(text), count), QString::fromLatin1(right)) << text;
    }
}

TEST(StringHelperTest, containsAndEncode) {
    EXPECT_TRUE(StringHelper::ExtContains(QStringLiteral("Server=db"), QStringLiteral("=d")));
    EXPECT_FALSE(StringHelper::ExtContains(QStringLiteral("abc"), QStringLiteral("abcd")));
    // An empty search text counts as not contained, unlike in QString::contains.
    EXPECT_FALSE(StringHelper::ExtContains(QStringLiteral("abc"), QString()));
    EXPECT_FALSE(StringHelper::ExtContains(QString(), QStringLiteral("a")));
    // The slash is encoded too, so this suits a single URL component and not a whole path.
    EXPECT_EQ(StringHelper::UrlEncode(QStringLiteral("a b/c")), QStringLiteral("a%20b%2Fc"));
}

} // namespace
