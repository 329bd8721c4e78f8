/*
 * Checks the texts of plain, currency and percent numbers, the rewriting of number patterns and
 * the sharing of formatters. Tests that depend on the locale hold a LocaleScope while they call
 * the helpers, so the scope has to exist before the first call. The fixed format runs under two
 * locales and must give the same text in both. The last test calls the number, currency and date
 * helpers from a thread pool and counts wrong texts in an atomic.
 */
#include "core/helpers/NumberHelper.h"
#include "LocaleScope.h"
#include "core/helpers/DateHelper.h"
#include "core/utilities/Formatter.h"

#include <QThreadPool>
#include <atomic>
#include <gtest/gtest.h>

namespace {

TEST(NumberHelperTest, rewritesPatternsToFixedFractionDigits) {
    // Optional digits after the point turn into required ones, so "#,##0.##" becomes "#,##0.00"
    // and keeps its two places. The last whole digit becomes required too ("#,###" to "#,##0"),
    // while signs, brackets, percent and currency marks stay where they are.
    const std::pair<const char*, const char*> cases[] = {
        {"#,##0.##", "#,##0.00"},
        {"#,##0.###", "#,##0.000"},
        {"#,##0", "#,##0"},
        {"#,###", "#,##0"},
        {"-#,##0.##", "-#,##0.00"},
        {"¤#,##0.00", "¤#,##0.00"},
        {"(¤#,##0.00)", "(¤#,##0.00)"},
        {"#,##0.# ¤", "#,##0.0 ¤"},
        {"#,##0 ¤", "#,##0 ¤"},
        {"#,##0%", "#,##0%"},
    };
    for (const auto& [pattern, expected] : cases)
        EXPECT_EQ(NumberHelper::getFormat(QString::fromUtf8(pattern)), QString::fromUtf8(expected))
            << pattern;
}

// The fixed formats must not change with the user's locale.
class FixedNumberFormatTest : public ::testing::TestWithParam<const char*> {
protected:
    // As a member it is built before the test body runs, so the formatter is made and used under
    // the locale of the parameter.
    LocaleScope locale{QString::fromLatin1(GetParam())};
};

TEST_P(FixedNumberFormatTest, groupsWholeNumbersWithABlank) {
    // Fractions are rounded away, not cut: 1000.6 gives "1 001" and -1234567.4 gives "-1 234 567".
    const std::pair<double, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1234567, "1 234 567"}, {-1234567.4, "-1 234 567"}, {1000.6, "1 001"},
    };
    const NumberFormat format = Formatter::NumberFormatter();
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(format.stringFromNumber(value), QString::fromLatin1(expected)) << value;
}

// German groups with a point and English with a comma, so a format that followed the locale would
// fail under both.
INSTANTIATE_TEST_SUITE_P(Locales, FixedNumberFormatTest, ::testing::Values("de_DE", "en_US"));

TEST(NumberHelperTest, writesExactlyTheAskedFractionDigitsInTheUserLocale) {
    struct Case {
        const char* locale;
        double value;
        quint64 digits;
        const char* expected;
    };
    // Missing digits are filled up (3 becomes "3.00") and surplus ones rounded (-1234.56 with one
    // digit becomes "-1,234.6"). A negative value that rounds to zero loses its sign: -0.004 with
    // two digits is "0.00".
    const Case cases[] = {
        {"en_US", 3, 2, "3.00"},
        {"de_DE", 3, 2, "3,00"},
        {"en_US", 1234.5, 2, "1,234.50"},
        {"de_DE", 1234.5, 2, "1.234,50"},
        {"en_US", -1234.56, 1, "-1,234.6"},
        {"en_US", 0.004, 2, "0.00"},
        {"en_US", -0.004, 2, "0.00"},
        {"en_US", 1234567, 0, "1,234,567"},
        {"en_US", 0.5, 3, "0.500"},
    };
    for (const Case& c : cases) {
        // Made anew in each turn, so a case runs under its own locale and not that of the case
        // before.
        LocaleScope scope(QString::fromLatin1(c.locale));
        EXPECT_EQ(NumberHelper::getStringWithDecimal(c.value, c.digits), QString::fromLatin1(c.expected))
            << c.locale << " " << c.value;
    }
}

TEST(NumberHelperTest, writesCurrencyWithTheLocaleSymbol) {
    {
        LocaleScope scope(QStringLiteral("en_US"));
        EXPECT_EQ(NumberHelper::getCurrencySymbol(), QStringLiteral("$"));
        EXPECT_EQ(NumberHelper::getCurrencyWithDecimal(1234.5, 2), QStringLiteral("$1,234.50"));
        EXPECT_EQ(NumberHelper::getCurrencyWithDecimal(1234.4, 0), QStringLiteral("$1,234"));
    }
    {
        LocaleScope scope(QStringLiteral("de_DE"));
        EXPECT_EQ(NumberHelper::getCurrencySymbol(), QStringLiteral("€"));
        const QString text = NumberHelper::getCurrencyWithDecimal(1234.5, 2);
        // Only the two ends are compared, which leaves open what kind of space stands between
        // number and symbol.
        EXPECT_TRUE(text.startsWith(QStringLiteral("1.234,50"))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("€"))) << text.toStdString();
        // The symbol after the number survives the pattern rewrite for whole amounts.
        EXPECT_TRUE(NumberHelper::getCurrencyWithDecimal(7, 0).endsWith(QStringLiteral("€")));
        // A "70" would mean that a zero from the dropped fraction had stayed behind the 7.
        EXPECT_FALSE(NumberHelper::getCurrencyWithDecimal(7, 0).contains(QStringLiteral("70")));
    }
}

TEST(NumberHelperTest, cachesOneFormatPerDigitCountAndLocale) {
    LocaleScope scope(QStringLiteral("en_US"));
    // Comparing the pointers shows whether the same formatter is handed out again. Digit count,
    // number or currency style, and locale must each lead to a different one.
    const NumberFormatPtr first = NumberHelper::getNumberFormatterWithDecimal(4);
    EXPECT_EQ(first, NumberHelper::getNumberFormatterWithDecimal(4));
    EXPECT_NE(first, NumberHelper::getNumberFormatterWithDecimal(5));
    EXPECT_NE(first, NumberHelper::getCurrencyFormatterWithDecimal(4));
    EXPECT_EQ(first->positiveFormat(), QStringLiteral("#,##0.0000"));
    // Nested in the English scope; locals are destroyed in reverse order, so the German scope ends
    // first.
    LocaleScope german(QStringLiteral("de_DE"));
    EXPECT_NE(first, NumberHelper::getNumberFormatterWithDecimal(4));
}

TEST(NumberHelperTest, percentFormatShowsOneFractionDigit) {
    LocaleScope scope(QStringLiteral("en_US"));
    const NumberFormat percent = Formatter::NumberFormatterPercent();
    // One fraction digit is the most, not the least: 0.1234 is 12.34 percent and shows "12.3%",
    // but 0.5 shows "50%" without ".0".
    EXPECT_EQ(percent.stringFromNumber(0.1234), QStringLiteral("12.3%"));
    EXPECT_EQ(percent.stringFromNumber(0.5), QStringLiteral("50%"));
    EXPECT_EQ(percent.stringFromNumber(-0.25), QStringLiteral("-25%"));
}

// Forms are built on the pool: the caches are made and read from several threads at once.
TEST(NumberHelperTest, cachesGiveTheSameTextsFromManyThreads) {
    LocaleScope scope(QStringLiteral("en_US"));
    const QDateTime date(QDate(2024, 3, 5), QTime(7, 8, 9));
    QThreadPool pool;
    pool.setMaxThreadCount(8);
    // Workers only count mismatches; the expectations are made on the test's own thread once the
    // pool has finished.
    std::atomic<int> wrong{0};
    std::atomic<int> done{0};
    constexpr int Tasks = 64;
    for (int task = 0; task < Tasks; ++task) {
        pool.start([&] {
            for (int round = 0; round < 50; ++round) {
                // Digit counts above those used elsewhere, so their first making races here.
                for (quint64 digits = 11; digits < 16; ++digits) {
                    // The expected text is "1.5" padded with zeros: for 11 digits, a 5 and ten
                    // zeros after the point.
                    const QString text = NumberHelper::getStringWithDecimal(1.5, digits);
                    if (text != QStringLiteral("1.") +
                                    QStringLiteral("5").leftJustified(int(digits), QLatin1Char('0')))
                        ++wrong;
                    if (!NumberHelper::getCurrencyWithDecimal(2, digits).startsWith(QStringLiteral("$2.")))
                        ++wrong;
                }
                if (DateHelper::getMonthYearString(date) != QStringLiteral("Mar 2024"))
                    ++wrong;
                if (DateHelper::getDateString(date) != QStringLiteral("Mar 5, 2024"))
                    ++wrong;
            }
            ++done;
        });
    }
    ASSERT_TRUE(pool.waitForDone(60000));
    // Without this count, zero wrong texts could also mean that tasks never reached their end.
    EXPECT_EQ(done.load(), Tasks);
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
