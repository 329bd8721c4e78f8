#include "reports/csv/CsvWriter.h"

#include "core/helpers/Strings.h"

#include <utility>

CsvWriter::CsvWriter(QChar delimiter) : delimiter_(delimiter) {}

bool CsvWriter::isLineBreak(QChar c) {
    switch (c.unicode()) {
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

bool CsvWriter::needsQuoting(QStringView field) const {
    for (const QChar c : field) {
        if (c == delimiter_ || c == QLatin1Char('"') || isLineBreak(c))
            return true;
    }
    return false;
}

void CsvWriter::writeField(QStringView field) {
    // Half a character cannot be written as UTF-8; it would come out as "?".
    if (Strings::hasUnpairedSurrogate(field)) {
        writeField(Strings::withValidSurrogates(field.toString()));
        return;
    }
    if (fieldsInLine_ > 0)
        text_ += delimiter_;
    else
        lineStart_ = text_.size();
    ++fieldsInLine_;
    if (!needsQuoting(field)) {
        text_ += field;
        return;
    }
    text_ += QLatin1Char('"');
    for (const QChar c : field) {
        if (c == QLatin1Char('"'))
            text_ += QLatin1Char('"');
        text_ += c;
    }
    text_ += QLatin1Char('"');
}

void CsvWriter::endLine() {
    // A line of one empty field would read back as no field at all, and a reader would drop the row.
    if (fieldsInLine_ == 1 && text_.size() == lineStart_)
        text_ += QStringLiteral("\"\"");
    text_ += QLatin1Char('\n');
    fieldsInLine_ = 0;
}

void CsvWriter::writeLine(const QStringList& fields) {
    for (const QString& field : fields)
        writeField(field);
    endLine();
}
