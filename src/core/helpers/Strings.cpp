/*
 * Turns variants into text and repairs broken UTF-16. getString handles plain types itself, then
 * tries jsonText, then the variant's own conversion. The surrogate functions are separate from
 * that path, and the caller has to apply them.
 */
#include "core/helpers/Strings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

QString Strings::getString(const QVariant& value) {
    // Also catches typed nulls, such as a null QString, so the result is an empty text and not a
    // null one.
    if (!value.isValid() || value.isNull())
        return QStringLiteral("");
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        // The shortest text that reads back as the same number, never in the user's locale.
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
        return QString::number(value.toLongLong());
    // Kept apart from the signed types, because values above the signed 64-bit range would turn
    // negative.
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        return QString::number(value.toULongLong());
    default:
        break;
    }
    // A null text means neither list nor map; an empty list still gives "[]".
    if (const QString json = jsonText(value); !json.isNull())
        return json;
    if (value.canConvert<QString>())
        return value.toString();
    // The last resort is the type's name, not its content.
    return QString::fromLatin1(value.typeName());
}

QString Strings::jsonText(const QVariant& value) {
    QJsonDocument document;
    switch (value.typeId()) {
    case QMetaType::QVariantList:
    case QMetaType::QVariantMap:
        document = QJsonDocument::fromVariant(value);
        break;
    case QMetaType::QJsonArray:
        document = QJsonDocument(value.toJsonArray());
        break;
    case QMetaType::QJsonObject:
        document = QJsonDocument(value.toJsonObject());
        break;
    default:
        return QString();
    }
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

bool Strings::hasUnpairedSurrogate(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Steps over the low half of a proper pair, which would otherwise be reported as unpaired
        // on the next round.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

QString Strings::withValidSurrogates(const QString& text) {
    // Well-formed text is returned as it is, without a second pass.
    if (!hasUnpairedSurrogate(text))
        return text;
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c.isHighSurrogate() && i + 1 < out.size() && out.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}
