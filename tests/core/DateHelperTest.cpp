/*
 * Checks date formatting, parsing, calendar arithmetic and Unix time conversion. The parameterized
 * tests run once under a German and once under an American default locale, because fixed patterns
 * must not change with it, while the month, date and time texts tested at the end must. Invalid
 * dates take part as ordinary inputs: they format to an empty text, convert to NaN and come back
 * from text that cannot be parsed.
 */
#include "core/helpers/DateHelper.h"
#include "LocaleScope.h"
#include "core/utilities/Formatter.h"

#include <QMutex>
#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The 250 milliseconds matter: the Unix time round trip has to keep them, while the split into
// time of day has to drop them.
const QDateTime Sample(QDate(2024, 3, 5), QTime(7, 8, 9, 250));

// Fixed formats must give the same text whatever the user's locale is.
class FixedDateFormatTest : public ::testing::TestWithParam<const char*> {
protected:
    // As a member it is built before the test body runs, so the locale is already in force at the
    // first formatting call.
    LocaleScope locale{QString::fromLatin1(GetParam())};
};

TEST_P(FixedDateFormatTest, writesAndReadsTheFixedPatterns) {
    EXPECT_EQ(Formatter::FormatDate(Sample), QStringLiteral("2024-03-05"));
    EXPECT_EQ(DateHelper::FormatDate(Sample, QStringLiteral("yyyy-MM-dd HH:mm:ss")),
              QStringLiteral("2024-03-05 07:08:09"));
    EXPECT_EQ(DateHelper::getYearString(Sample), QStringLiteral("2024"));

    const QDateTime parsed = Formatter::DateForString(QStringLiteral("2024-03-05 07:08:09"));
    EXPECT_EQ(parsed, QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));
    // Day-first order is refused under de_DE too, although it is the usual German way to write a
    // date.
    EXPECT_FALSE(Formatter::DateForString(QStringLiteral("05.03.2024 07:08:09")).isValid());
    EXPECT_FALSE(Formatter::DateForString(QString()).isValid());
    EXPECT_TRUE(Formatter::FormatDate(QDateTime()).isEmpty());
}

TEST_P(FixedDateFormatTest, parsesTimesWithZone) {
    struct Case {
        const char* text;
        QDateTime utc; // invalid: refused
    };
    const QDateTime base(QDate(2024, 3, 5), QTime(7, 8, 9), Qt::UTC);
    // The accepted rows all name one instant. For example, 01:38:09 at -05:30 is 01:38:09 plus
    // five and a half hours, which is 07:08:09 UTC. The refused rows lack a zone, or have month
    // 13, an offset of 25 hours, a T between date and time, or no text at all.
    const Case cases[] = {
        {"2024-03-05 07:08:09 +0000", base},
        {"2024-03-05 08:08:09 +0100", base},
        {"2024-03-05 01:38:09 -05:30", base},
        {"2024-03-05 07:08:09 GMT", base},
        {"2024-03-05 09:08:09 GMT+02:00", base},
        {"2024-03-05 07:08:09 Z", base},
        {"2024-03-05 07:08:09", {}},
        {"2024-13-05 07:08:09 +0000", {}},
        {"2024-03-05 07:08:09 +2500", {}},
        {"2024-03-05T07:08:09 +0000", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const QDateTime parsed = DateHelper::convertFromString(QString::fromLatin1(c.text));
        EXPECT_EQ(parsed.isValid(), c.utc.isValid()) << c.text;
        // The parsed value may carry its own offset, so both sides are compared as UTC.
        if (c.utc.isValid()) {
            EXPECT_EQ(parsed.toUTC(), c.utc) << c.text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, FixedDateFormatTest, ::testing::Values("de_DE", "en_US"));

// Qt takes a plain function pointer as message handler, which cannot capture anything, so the
// collected messages have to live outside the test.
QStringList capturedWarnings;
QMutex capturedMutex;

void captureMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    // Qt calls the handler on whichever thread logs, so the append needs the lock.
    QMutexLocker lock(&capturedMutex);
    capturedWarnings.append(message);
}

TEST(DateHelperTest, addsCalendarUnits) {
    struct Case {
        quint64 unit;
        qint64 amount;
        QDateTime expected;
    };
    const QDateTime start(QDate(2024, 1, 31), QTime(10, 20, 30));
    // One month after 31 January is clamped to 29 February, the last day of that month in the leap
    // year 2024. Adding 14 hours to 10:20:30 passes midnight and gives 00:20:30 on 1 February.
    const Case cases[] = {
        {DateHelper::Day, -7, QDateTime(QDate(2024, 1, 24), QTime(10, 20, 30))},
        {DateHelper::Week, 1, QDateTime(QDate(2024, 2, 7), QTime(10, 20, 30))},
        {DateHelper::Month, 1, QDateTime(QDate(2024, 2, 29), QTime(10, 20, 30))},
        {DateHelper::Year, -1, QDateTime(QDate(2023, 1, 31), QTime(10, 20, 30))},
        {DateHelper::Hour, 14, QDateTime(QDate(2024, 2, 1), QTime(0, 20, 30))},
        {DateHelper::Minute, -21, QDateTime(QDate(2024, 1, 31), QTime(9, 59, 30))},
        {DateHelper::Second, 30, QDateTime(QDate(2024, 1, 31), QTime(10, 21, 0))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateHelper::dateByAddingCalendarUnits(start, c.unit, c.amount), c.expected) << c.unit;
}

TEST(DateHelperTest, unknownUnitLogsAndKeepsTheDate) {
    capturedWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    const QDateTime start(QDate(2024, 1, 31), QTime(10, 20, 30));
    const QDateTime result = DateHelper::dateByAddingCalendarUnits(start, 2, 5);
    // The earlier handler goes back before the checks, so messages logged from here on are no
    // longer collected.
    qInstallMessageHandler(previous);
    EXPECT_EQ(result, start);
    EXPECT_TRUE(capturedWarnings.contains(QStringLiteral("addCalendar does not support that calendarUnit!")));
}

TEST(DateHelperTest, convertsUnixTimeBothWays) {
    EXPECT_DOUBLE_EQ(DateHelper::ConvertToUnixTime(QDateTime::fromMSecsSinceEpoch(1500, Qt::UTC)), 1.5);
    EXPECT_EQ(DateHelper::ConvertFromUnixTime(1.5).toMSecsSinceEpoch(), 1500);
    EXPECT_EQ(DateHelper::ConvertFromUnixTime(DateHelper::ConvertToUnixTime(Sample)), Sample);
    // NaN stands for an invalid date in both directions. It compares unequal even to itself, hence
    // isnan rather than an equality check.
    EXPECT_TRUE(std::isnan(DateHelper::ConvertToUnixTime(QDateTime())));
    EXPECT_FALSE(DateHelper::ConvertFromUnixTime(std::nan("")).isValid());
}

TEST(DateHelperTest, splitsDateAndTimeOfDay) {
    const QDateTime onlyDate = DateHelper::getOnlyDate(Sample);
    EXPECT_EQ(onlyDate.date(), Sample.date());
    EXPECT_EQ(onlyDate.time(), QTime(0, 0));

    const QDateTime onlyTime = DateHelper::getOnlyTime(Sample);
    EXPECT_EQ(onlyTime.time(), QTime(7, 8, 9));
    // The time of day is carried on 1 January of year 1, so two such values compare by time alone.
    EXPECT_EQ(onlyTime.date(), QDate(1, 1, 1));
    EXPECT_FALSE(DateHelper::getOnlyDate(QDateTime()).isValid());
}

TEST(DateHelperTest, localeTextsFollowTheDefaultLocale) {
    QString english;
    QString german;
    {
        LocaleScope scope(QStringLiteral("en_US"));
        english = DateHelper::getMonthYearString(Sample);
        EXPECT_EQ(english, QStringLiteral("Mar 2024"));
        EXPECT_TRUE(DateHelper::getDateString(Sample).contains(QStringLiteral("Mar")));
        // 5 March 2024 is a Tuesday, so this shows that the date text leaves the weekday name out.
        EXPECT_FALSE(DateHelper::getDateString(Sample).contains(QStringLiteral("Tuesday")));
        EXPECT_TRUE(DateHelper::getTimeString(Sample).contains(QStringLiteral("7:08:09")));
        EXPECT_TRUE(DateHelper::getDateTimeString(Sample).contains(QStringLiteral("7:08")));
    }
    {
        LocaleScope scope(QStringLiteral("de_DE"));
        german = DateHelper::getMonthYearString(Sample);
        EXPECT_TRUE(DateHelper::getTimeString(Sample).contains(QStringLiteral("07:08:09")));
    }
    EXPECT_NE(english, german);
}

} // namespace
