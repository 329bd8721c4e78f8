#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <utility>

// Writes lines of fields as comma-separated text into memory. A field holding the delimiter, a double
// quote or any line break (LF, CR, VT, FF, NEL, U+2028, U+2029) is quoted with its quotes doubled; any
// other field is written as it is, except that a line of one empty field is written as "" so that it
// still reads back as a row, and an unpaired surrogate becomes U+FFFD. Every line ends with "\n".
class CsvWriter {
public:
    explicit CsvWriter(QChar delimiter = QLatin1Char(','));

    void reserve(qsizetype characters) { text_.reserve(characters); }
    // Fields are added to the current line; endLine closes it.
    void writeField(QStringView field);
    void endLine();
    void writeLine(const QStringList& fields);

    const QString& text() const { return text_; }
    QString takeText() { return std::exchange(text_, QString()); }

    bool needsQuoting(QStringView field) const;
    static bool isLineBreak(QChar c);

private:
    QString text_;
    QChar delimiter_;
    qsizetype fieldsInLine_ = 0;
    qsizetype lineStart_ = 0;
};
