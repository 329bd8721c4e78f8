/*
 * Writes dates and times in the default locale's manner, and durations in fixed English words.
 */
#include "forms/elements/FmDateFormat.h"

#include <QLocale>
#include <QRegularExpression>

QString FmDateFormat::mediumDate(const QDate& date) {
    const QLocale locale;
    QString pattern = locale.dateFormat(QLocale::LongFormat);
    // Takes out the weekday name with the comma or dot and spaces after it: "dddd, MMMM d, yyyy"
    // ends up as "MMM d, yyyy". The single d of the day number does not match.
    static const QRegularExpression weekday(QStringLiteral("d{4}[,.]?\\s*"));
    pattern.remove(weekday);
    pattern.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return locale.toString(date, pattern.trimmed());
}

QString FmDateFormat::format(const QDateTime& date, qint64 mode, const QString& customFormat) {
    if (!date.isValid())
        return {};
    const QLocale locale;
    // A custom format wins over the mode.
    if (!customFormat.isEmpty())
        return locale.toString(date, customFormat);
    switch (mode) {
    case 0:
        return locale.toString(date.time(), QLocale::ShortFormat);
    case 1:
        return mediumDate(date.date());
    default:
        return mediumDate(date.date()) + QLatin1Char(' ') +
               locale.toString(date.time(), QLocale::ShortFormat);
    }
}

QString FmDateFormat::formatInterval(qint64 seconds) {
    QString text;
    // Left-over seconds are dropped: 5430 gives "1 hrs, 30 mins" and 59 gives "0 mins".
    if (seconds >= 3600)
        text = QStringLiteral("%1 hrs, ").arg(seconds / 3600);
    return text + QStringLiteral("%1 mins").arg(seconds / 60 % 60);
}
