#pragma once

#include <QDateTime>
#include <QString>

// How date rows write their value in the user's locale: a short time, a medium date (abbreviated month,
// no weekday) or both, by picker mode; or a format of the row's own.
class FmDateFormat {
public:
    FmDateFormat() = delete;

    // Modes: 0 time, 1 date, 2 date and time.
    static QString format(const QDateTime& date, qint64 mode, const QString& customFormat = QString());
    static QString mediumDate(const QDate& date);
    // A count-down: "1 hrs, 30 mins"; under an hour only the minutes ("5 mins").
    static QString formatInterval(qint64 seconds);
};
