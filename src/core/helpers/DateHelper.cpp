/*
 * Moves, converts, formats and parses dates without keeping any per-object state. The
 * locale-styled texts share one path: a getter names a text kind, formatText takes the current
 * default locale, and cachedPattern supplies the pattern, building it on the first request under a
 * lock. The remaining functions work directly on QDateTime, and those that check their input
 * report bad values as an invalid date or NaN.
 */
#include "core/helpers/DateHelper.h"

#include <QDebug>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <cmath>

namespace {

// The numeric value of the kind becomes part of the cache key in cachedPattern, so two kinds must
// not share a number.
enum class DateText { Date, DateTime, Time, MonthYear, Year };

// The locale has long and short forms only; the medium one is the long date without the weekday and with
// abbreviated month names.
QString mediumDatePattern(const QLocale& locale) {
    QString pattern = locale.dateFormat(QLocale::LongFormat);
    // Takes the punctuation and spaces around the weekday with it, so "dddd, MMMM d, yyyy" becomes
    // " MMMM d, yyyy" and finally "MMM d, yyyy". One space is put back so that neighbours of a
    // weekday in the middle do not run together.
    static const QRegularExpression weekday(QStringLiteral("[\\s,.\u060C\u3001]*dddd[\\s,.\u060C\u3001]*"));
    pattern.replace(weekday, QStringLiteral(" "));
    pattern.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return pattern.trimmed();
}

QString mediumTimePattern(const QLocale& locale) {
    QString pattern = locale.timeFormat(QLocale::LongFormat);
    // Drops the zone along with its leading blanks and optional parentheses: "h:mm:ss t" becomes
    // "h:mm:ss".
    static const QRegularExpression zone(QStringLiteral("\\s*\\(?t+\\)?"));
    pattern.remove(zone);
    return pattern.trimmed();
}

QString makePattern(DateText text, const QLocale& locale) {
    switch (text) {
    case DateText::Date:
        return mediumDatePattern(locale);
    case DateText::DateTime:
        return mediumDatePattern(locale) + QLatin1Char(' ') + locale.timeFormat(QLocale::ShortFormat);
    case DateText::Time:
        return mediumTimePattern(locale);
    case DateText::MonthYear:
        return QStringLiteral("MMM yyyy");
    case DateText::Year:
        return QStringLiteral("yyyy");
    }
    return {};
}

// Patterns are worked out once per kind and locale; texts are asked for from the form-building pool too.
QString cachedPattern(DateText text, const QLocale& locale) {
    static QMutex mutex;
    static QHash<QString, QString> patterns;
    // Kind 1 in German gives "1|de", so a changed default locale gets its own entries instead of
    // reusing old ones.
    const QString key = QString::number(int(text)) + QLatin1Char('|') + locale.bcp47Name();
    QMutexLocker lock(&mutex);
    auto found = patterns.constFind(key);
    if (found != patterns.constEnd())
        return *found;
    // The text is copied into the return value while the lock is still held; a reference into the
    // hash could dangle once another thread inserts.
    return *patterns.insert(key, makePattern(text, locale));
}

QString formatText(const QDateTime& date, DateText text) {
    const QLocale locale;
    return locale.toString(date, cachedPattern(text, locale));
}

} // namespace

// Units are matched as whole values, so a sum such as Day + Hour (48) counts as unknown. Years and
// months follow the calendar and clamp the day: 31 January plus one month is the last day of
// February. Days and weeks keep the clock time across a daylight-saving change, while hours and
// smaller units count elapsed seconds.
QDateTime DateHelper::dateByAddingCalendarUnits(const QDateTime& date, quint64 unit, qint64 amount) {
    switch (unit) {
    case Year:
        return date.addYears(int(amount));
    case Month:
        return date.addMonths(int(amount));
    case Day:
        return date.addDays(amount);
    case Week:
        return date.addDays(amount * 7);
    case Hour:
        return date.addSecs(amount * 3600);
    case Minute:
        return date.addSecs(amount * 60);
    case Second:
        return date.addSecs(amount);
    default:
        qWarning().noquote() << QStringLiteral("addCalendar does not support that calendarUnit!");
        return date;
    }
}

double DateHelper::ConvertToUnixTime(const QDateTime& date) {
    if (!date.isValid())
        return std::nan("");
    return double(date.toMSecsSinceEpoch()) / 1000.0;
}

QDateTime DateHelper::ConvertFromUnixTime(double seconds) {
    if (!std::isfinite(seconds))
        return {};
    // Rounds to the nearest millisecond, because a product that lands just below a whole number
    // would lose one by truncation. The result is in local time.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)));
}

QString DateHelper::FormatDate(const QDateTime& date, const QString& pattern) {
    return QLocale().toString(date, pattern);
}

QDateTime DateHelper::getOnlyDate(const QDateTime& date) {
    if (!date.isValid())
        return {};
    // Converts before taking the day, since 23:30 UTC is already the next day at UTC+1. startOfDay
    // gives the first existing moment when a clock change skips midnight.
    return date.toLocalTime().date().startOfDay();
}

QDateTime DateHelper::getOnlyTime(const QDateTime& date) {
    if (!date.isValid())
        return {};
    const QTime time = date.toLocalTime().time();
    // A fixed day and dropped milliseconds make values from different dates comparable by time
    // alone: 14:05:09.750 becomes 14:05:09.
    return QDateTime(QDate(1, 1, 1), QTime(time.hour(), time.minute(), time.second()));
}

QString DateHelper::getDateString(const QDateTime& date) {
    return formatText(date, DateText::Date);
}

QString DateHelper::getDateTimeString(const QDateTime& date) {
    return formatText(date, DateText::DateTime);
}

QString DateHelper::getTimeString(const QDateTime& date) {
    return formatText(date, DateText::Time);
}

QString DateHelper::getMonthYearString(const QDateTime& date) {
    return formatText(date, DateText::MonthYear);
}

QString DateHelper::getYearString(const QDateTime& date) {
    return formatText(date, DateText::Year);
}

QDateTime DateHelper::convertFromString(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}) "
                       "(?:(?:GMT|UTC)?([+-])(\\d{2}):?(\\d{2})|GMT|UTC|Z)$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return {};
    // The expression checks only digit counts, so a month 13 gets this far and is refused here.
    const QDateTime local = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!local.isValid())
        return {};
    int offset = 0;
    if (match.hasCaptured(2)) {
        const int hours = match.captured(3).toInt();
        const int minutes = match.captured(4).toInt();
        if (hours > 23 || minutes > 59)
            return {};
        // "-01:30" gives (3600 + 1800) * -1 = -5400 seconds; a bare GMT, UTC or Z leaves the
        // offset at 0.
        offset = (hours * 3600 + minutes * 60) * (match.captured(2) == QLatin1String("-") ? -1 : 1);
    }
    const QDateTime zoned(local.date(), local.time(), Qt::OffsetFromUTC, offset);
    return zoned.toLocalTime();
}
