/*
 * Converts a bound value to the type a property declares, or refuses it. toType unwraps JSON, lets
 * a value that already fits pass, and picks a helper by the target type: text, flag, whole number
 * or real number; other targets are left to Qt's own conversions. A refusal is nullopt, which
 * differs from an optional holding an invalid variant, the form in which an unset value passes to
 * a QVariant property. No state is kept between calls.
 */
#include "forms/binding/FmValueConversion.h"

#include "core/mapping/NumberTypes.h"

#include <QDate>
#include <QDateTime>
#include <QJsonValue>
#include <QLocale>
#include <QTime>
#include <QUrl>
#include <cmath>
#include <limits>

namespace {

std::optional<QVariant> asText(const QVariant& value) {
    const int id = value.typeId();
    // Flags become "1" or "0", where Qt's own conversion would write "true" or "false".
    if (id == QMetaType::Bool)
        return QVariant(value.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
    // The shortest text that reads back as the same double: 0.1 gives "0.1", not
    // "0.10000000000000001".
    if (NumberTypes::isFloat(id))
        return QVariant(QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest));
    // Unsigned numbers take their own path because those above the signed 64-bit maximum would
    // come out negative.
    if (NumberTypes::isInteger(id))
        return QVariant(NumberTypes::isUnsigned(id) ? QString::number(value.toULongLong())
                                                    : QString::number(value.toLongLong()));
    switch (id) {
    case QMetaType::QByteArray:
        return QVariant(QString::fromUtf8(value.toByteArray()));
    case QMetaType::QChar:
    case QMetaType::QUrl:
        return QVariant(value.toString());
    case QMetaType::QDate:
        return QVariant(value.toDate().toString(Qt::ISODate));
    case QMetaType::QTime:
        return QVariant(value.toTime().toString(Qt::ISODate));
    case QMetaType::QDateTime:
        // This ISO form has whole seconds, so milliseconds are dropped. An invalid date or time
        // gives an empty text.
        return QVariant(value.toDateTime().toString(Qt::ISODate));
    default:
        return std::nullopt;
    }
}

std::optional<QVariant> asFlag(const QVariant& value) {
    const int id = value.typeId();
    if (id == QMetaType::Bool)
        return value;
    if (NumberTypes::isInteger(id) || NumberTypes::isFloat(id))
        return QVariant(value.toDouble() != 0.0);
    // Only these six words count, whatever their case and outer white space. The text "2" is
    // refused although the number 2 is true, since numbers are merely compared with zero.
    if (id == QMetaType::QString) {
        const QString text = value.toString().trimmed().toLower();
        if (text == QLatin1String("1") || text == QLatin1String("true") || text == QLatin1String("yes"))
            return QVariant(true);
        if (text == QLatin1String("0") || text == QLatin1String("false") || text == QLatin1String("no"))
            return QVariant(false);
    }
    return std::nullopt;
}

// Bring the value into a signed 64-bit number first, then convert that to the target type and
// check that nothing was lost. Unsigned values too large for the signed step are handled on their
// own.
std::optional<QVariant> asWhole(const QVariant& value, QMetaType type) {
    const int id = value.typeId();
    qint64 whole = 0;
    if (id == QMetaType::Bool) {
        whole = value.toBool() ? 1 : 0;
    } else if (NumberTypes::isInteger(id)) {
        if (NumberTypes::isUnsigned(id) &&
            value.toULongLong() > quint64(std::numeric_limits<qint64>::max())) {
            // Such a number fits no signed type. It is kept only when an unsigned target gives the
            // same value back: 9223372036854775808 passes for a 64-bit unsigned property and is
            // refused for a 32-bit one.
            QVariant big = value;
            if (NumberTypes::isUnsigned(type.id()) && big.convert(type) &&
                big.toULongLong() == value.toULongLong())
                return big;
            return std::nullopt;
        }
        whole = value.toLongLong();
    } else if (NumberTypes::isFloat(id) || id == QMetaType::QString) {
        double number = 0;
        if (id == QMetaType::QString) {
            bool ok = false;
            const QString text = value.toString().trimmed();
            whole = QLocale::c().toLongLong(text, &ok);
            if (ok)
                number = double(whole);
            else
                number = QLocale::c().toDouble(text, &ok);
            if (!ok)
                return std::nullopt;
        } else {
            number = value.toDouble();
        }
        // A fraction or a number beyond the range is not quietly cut.
        if (!std::isfinite(number) || number != std::trunc(number) || std::abs(number) >= 9.2e18)
            return std::nullopt;
        // The cast is defined because the limit of 9.2e18 lies below the signed 64-bit maximum of
        // about 9.22e18. The text "1e3" arrives here as 1000 and "3.0" as 3, while "2.5" has been
        // refused.
        whole = qint64(number);
    } else {
        return std::nullopt;
    }
    // Without this test -1 could wrap round to a huge unsigned number.
    if (whole < 0 && NumberTypes::isUnsigned(type.id()))
        return std::nullopt;
    QVariant converted(whole);
    // Reading the result back catches a target that is too narrow: 70000 put into 16 bits would
    // come back as 4464 and is refused.
    if (!converted.convert(type) || converted.toLongLong() != whole)
        return std::nullopt;
    return converted;
}

// Everything passes through double, so whole numbers beyond 2^53 may be rounded. A flag becomes 1
// or 0, and text must be a complete number once trimmed.
std::optional<QVariant> asReal(const QVariant& value, QMetaType type) {
    const int id = value.typeId();
    QVariant number;
    if (id == QMetaType::Bool || NumberTypes::isInteger(id) || NumberTypes::isFloat(id)) {
        number = QVariant(value.toDouble());
    } else if (id == QMetaType::QString) {
        bool ok = false;
        const double parsed = QLocale::c().toDouble(value.toString().trimmed(), &ok);
        if (!ok)
            return std::nullopt;
        number = QVariant(parsed);
    } else {
        return std::nullopt;
    }
    if (!number.convert(type))
        return std::nullopt;
    return number;
}

} // namespace

bool FmValueConversion::isNumberType(int typeId) {
    return NumberTypes::isInteger(typeId) || NumberTypes::isFloat(typeId);
}

QVariant FmValueConversion::ticksOf(const QDateTime& date) {
    // Milliseconds become fractions of a second: 1500 gives 1.5. An invalid date gives an invalid
    // variant, because 0 would mean the start of 1970.
    return date.isValid() ? QVariant(double(date.toMSecsSinceEpoch()) / 1000.0) : QVariant();
}

QDateTime FmValueConversion::dateFromTicks(double seconds) {
    // The result is in local time, whatever time zone the date once given to ticksOf had.
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000.0));
}

std::optional<QVariant> FmValueConversion::toType(const QVariant& given, QMetaType type) {
    QVariant value = given.typeId() == QMetaType::QJsonValue ? given.toJsonValue().toVariant() : given;
    // Comes before the validity test so that a property of type QVariant can take an unset value;
    // for a typed property the next test refuses it.
    if (type.id() == QMetaType::QVariant || value.metaType() == type)
        return value;
    if (!value.isValid())
        return std::nullopt;
    if (type.id() == QMetaType::QString)
        return asText(value);
    if (type.id() == QMetaType::Bool)
        return asFlag(value);
    if (NumberTypes::isInteger(type.id()))
        return asWhole(value, type);
    if (NumberTypes::isFloat(type.id()))
        return asReal(value, type);
    // Lists, dictionaries, enumerations and the like: only what Qt itself converts.
    if (!QMetaType::canConvert(value.metaType(), type) || !value.convert(type))
        return std::nullopt;
    return value;
}
