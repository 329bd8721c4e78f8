/*
 * Scans a format once from left to right and copies plain characters to the result. At each "%"
 * readPlaceholder parses what follows into a Placeholder, fill picks the argument by position or
 * by a running counter, and convert turns it into text. Numbers are passed on to QString::asprintf
 * with a rebuilt pattern, while texts and characters are padded here. Whatever does not parse as a
 * known placeholder stays in the result as written.
 */
#include "core/strings/StringFormat.h"

namespace {

struct Placeholder {
    int position = 0; // 1-based when the format names it, else 0
    QString flags;
    QString width;
    QString precision; // with its leading "."
    QChar conversion;
};

bool isFlag(QChar c) {
    return c == u'-' || c == u'+' || c == u' ' || c == u'0' || c == u'#';
}

bool isLengthModifier(QChar c) {
    return c == u'h' || c == u'l' || c == u'q' || c == u'z' || c == u't' || c == u'j' || c == u'L';
}

QString readDigits(const QString& format, qsizetype& i) {
    const qsizetype start = i;
    while (i < format.size() && format.at(i).isDigit())
        ++i;
    return format.mid(start, i - start);
}

// Reads the placeholder after a "%" at i; on success i is past it.
bool readPlaceholder(const QString& format, qsizetype& i, Placeholder& placeholder) {
    // Works on a copy of i, so that a failed parse leaves the caller's index untouched.
    qsizetype j = i;
    const QString digits = readDigits(format, j);
    if (!digits.isEmpty() && j < format.size() && format.at(j) == u'$') {
        placeholder.position = digits.toInt();
        ++j;
    } else {
        // The digits were not a position, so they are read again as flags and width: "%2$@" has
        // position 2, but "%05d" has the flag "0" and the width 5.
        j = i;
    }
    while (j < format.size() && isFlag(format.at(j)))
        placeholder.flags += format.at(j++);
    placeholder.width = readDigits(format, j);
    if (j < format.size() && format.at(j) == u'.') {
        ++j;
        placeholder.precision = u'.' + readDigits(format, j);
    }
    // A width or precision of thousands is no real format; refusing it keeps a bad table from
    // allocating without bound.
    if (placeholder.width.size() > 3 || placeholder.precision.size() > 4)
        return false;
    // Length modifiers are skipped and not stored, because printfNumber supplies the one that fits
    // the type it passes.
    while (j < format.size() && isLengthModifier(format.at(j)))
        ++j;
    if (j >= format.size())
        return false;
    placeholder.conversion = format.at(j);
    i = j + 1;
    return true;
}

QString padded(const QString& text, const Placeholder& placeholder) {
    const int width = placeholder.width.toInt();
    if (text.size() >= width)
        return text;
    return placeholder.flags.contains(u'-') ? text.leftJustified(width) : text.rightJustified(width);
}

QString printfNumber(const Placeholder& placeholder, const char* length, const QVariant& value) {
    // The length must match the C type passed below: "ll" for the 64-bit integers, nothing for a
    // double. "%05ld" with 42 thus becomes "%05lld" and gives "00042".
    const QString pattern = u'%' + placeholder.flags + placeholder.width + placeholder.precision +
                            QLatin1String(length) + placeholder.conversion;
    const QByteArray c = pattern.toLatin1();
    switch (placeholder.conversion.unicode()) {
    case 'd':
    case 'i':
        return QString::asprintf(c.constData(), value.toLongLong());
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        return QString::asprintf(c.constData(), value.toULongLong());
    default:
        return QString::asprintf(c.constData(), value.toDouble());
    }
}

QString convert(const Placeholder& placeholder, const QVariant& value) {
    switch (placeholder.conversion.unicode()) {
    case '@':
    case 's':
    case 'S': {
        QString text = value.toString();
        // The precision limits the number of characters: "%.3@" turns "Monday" into "Mon", and a
        // lone "." counts as 0 and leaves no text.
        if (!placeholder.precision.isEmpty())
            text.truncate(placeholder.precision.mid(1).toInt());
        return padded(text, placeholder);
    }
    case 'c':
    case 'C':
        // A text gives its first character; any other value is taken as a UTF-16 code unit, so 65
        // gives "A".
        return padded(value.typeId() == QMetaType::QString ? value.toString().left(1)
                                                           : QString(QChar(char16_t(value.toUInt()))),
                      placeholder);
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        return printfNumber(placeholder, "ll", value);
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        return printfNumber(placeholder, "", value);
    case 'p':
        return QStringLiteral("0x") + QString::number(value.toULongLong(), 16);
    default:
        return QString();
    }
}

bool isConversion(QChar c) {
    // Keep this in step with the switch in convert: a letter missing here stays in the text as
    // written, while one listed only here would vanish from it.
    static const QString known = QStringLiteral("@sScCdiuxXofFeEgGaAp");
    return known.contains(c);
}

} // namespace

QString StringFormat::fill(const QString& format, const QVariantList& arguments) {
    QString result;
    result.reserve(format.size());
    int next = 0;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        if (c != u'%') {
            result += c;
            ++i;
            continue;
        }
        // Has to come before the placeholder parsing, which would refuse the second "%" and leave
        // both signs in the text.
        if (i + 1 < format.size() && format.at(i + 1) == u'%') {
            result += u'%';
            i += 2;
            continue;
        }
        qsizetype end = i + 1;
        Placeholder placeholder;
        if (!readPlaceholder(format, end, placeholder) || !isConversion(placeholder.conversion)) {
            // Not a placeholder: keep the text as written.
            result += c;
            ++i;
            continue;
        }
        // Positional placeholders do not advance the counter: "%2$@ %@" with the arguments a and b
        // gives "b a".
        const int index = placeholder.position > 0 ? placeholder.position - 1 : next++;
        if (index < arguments.size())
            result += convert(placeholder, arguments.at(index));
        i = end;
    }
    return result;
}
