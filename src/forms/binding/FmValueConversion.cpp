#include "forms/binding/FmValueConversion.h"

#include <QDate>
#include <QDateTime>
#include <QJsonValue>
#include <QLocale>
#include <QTime>
#include <QUrl>
#include <cmath>
#include <limits>

namespace {

bool isIntegerType(int id) {
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isUnsignedType(int id) {
    return id == QMetaType::UInt || id == QMetaType::ULongLong || id == QMetaType::ULong ||
           id == QMetaType::UShort || id == QMetaType::UChar;
}

bool isFloatType(int id) {
    return id == QMetaType::Double || id == QMetaType::Float;
}

std::optional<QVariant> asText(const QVariant& value) {
    const int id = value.typeId();
    if (id == QMetaType::Bool)
        return QVariant(value.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
    if (isFloatType(id))
        return QVariant(QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest));
    if (isIntegerType(id))
        return QVariant(isUnsignedType(id) ? QString::number(value.toULongLong())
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
        return QVariant(value.toDateTime().toString(Qt::ISODate));
    default:
        return std::nullopt;
    }
}

std::optional<QVariant> asFlag(const QVariant& value) {
    const int id = value.typeId();
    if (id == QMetaType::Bool)
        return value;
    if (isIntegerType(id) || isFloatType(id))
        return QVariant(value.toDouble() != 0.0);
    if (id == QMetaType::QString) {
        const QString text = value.toString().trimmed().toLower();
        if (text == QLatin1String("1") || text == QLatin1String("true") || text == QLatin1String("yes"))
            return QVariant(true);
        if (text == QLatin1String("0") || text == QLatin1String("false") || text == QLatin1String("no"))
            return QVariant(false);
    }
    return std::nullopt;
}

std::optional<QVariant> asWhole(const QVariant& value, QMetaType type) {
    const int id = value.typeId();
    qint64 whole = 0;
    if (id == QMetaType::Bool) {
        whole = value.toBool() ? 1 : 0;
    } else if (isIntegerType(id)) {
        if (isUnsignedType(id) && value.toULongLong() > quint64(std::numeric_limits<qint64>::max())) {
            QVariant big = value;
            if (isUnsignedType(type.id()) && big.convert(type) && big.toULongLong() == value.toULongLong())
                return big;
            return std::nullopt;
        }
        whole = value.toLongLong();
    } else if (isFloatType(id) || id == QMetaType::QString) {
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
        whole = qint64(number);
    } else {
        return std::nullopt;
    }
    if (whole < 0 && isUnsignedType(type.id()))
        return std::nullopt;
    QVariant converted(whole);
    if (!converted.convert(type) || converted.toLongLong() != whole)
        return std::nullopt;
    return converted;
}

std::optional<QVariant> asReal(const QVariant& value, QMetaType type) {
    const int id = value.typeId();
    QVariant number;
    if (id == QMetaType::Bool || isIntegerType(id) || isFloatType(id)) {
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
    return isIntegerType(typeId) || isFloatType(typeId);
}

std::optional<QVariant> FmValueConversion::toType(const QVariant& given, QMetaType type) {
    QVariant value = given.typeId() == QMetaType::QJsonValue ? given.toJsonValue().toVariant() : given;
    if (type.id() == QMetaType::QVariant || value.metaType() == type)
        return value;
    if (!value.isValid())
        return std::nullopt;
    if (type.id() == QMetaType::QString)
        return asText(value);
    if (type.id() == QMetaType::Bool)
        return asFlag(value);
    if (isIntegerType(type.id()))
        return asWhole(value, type);
    if (isFloatType(type.id()))
        return asReal(value, type);
    // Lists, dictionaries, enumerations and the like: only what Qt itself converts.
    if (!QMetaType::canConvert(value.metaType(), type) || !value.convert(type))
        return std::nullopt;
    return value;
}
