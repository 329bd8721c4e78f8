#pragma once

#include <QDateTime>
#include <QString>

// Date arithmetic, Unix-time conversion and the date texts of reports and lists.
// The texts follow the user's locale (QLocale()); their patterns are cached per locale, safely across
// threads.
class DateHelper {
public:
    DateHelper() = delete;

    // Calendar unit numbers as stored in screen definitions.
    enum CalendarUnit : quint64 {
        Year = 4,
        Month = 8,
        Day = 16,
        Hour = 32,
        Minute = 64,
        Second = 128,
        Week = 256,
    };

    // The date moved by amount units in the Gregorian calendar; an unknown unit is logged and leaves it.
    static QDateTime dateByAddingCalendarUnits(const QDateTime& date, quint64 unit, qint64 amount);

    // Seconds since 1970-01-01 00:00 UTC, with fraction; NaN for an invalid date.
    static double ConvertToUnixTime(const QDateTime& date);
    static QDateTime ConvertFromUnixTime(double seconds);

    // Written with a Qt date-time pattern in the user's locale.
    static QString FormatDate(const QDateTime& date, const QString& pattern);

    // Start of the date's day in local time.
    static QDateTime getOnlyDate(const QDateTime& date);
    // Only the time of day (seconds precision), on the calendar's first day.
    static QDateTime getOnlyTime(const QDateTime& date);

    static QString getDateString(const QDateTime& date);     // medium date
    static QString getDateTimeString(const QDateTime& date); // medium date, short time
    static QString getTimeString(const QDateTime& date);     // medium time
    static QString getMonthYearString(const QDateTime& date);
    static QString getYearString(const QDateTime& date);

    // Parses "yyyy-MM-dd HH:mm:ss ZZZ" (zone as +hhmm, +hh:mm, GMT, UTC or Z); invalid when it does not
    // match.
    static QDateTime convertFromString(const QString& text);
};
