#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <ostream>

// What Debian's python3-xlrd reads from a workbook file (read_workbook.py beside this file).
struct XlrdFont {
    QString name;
    int weight = 0;
    bool bold = false;
};

struct XlrdWorkbook {
    // Empty when the reader ran and read the file; else what went wrong, for the test's message.
    QString failure;
    QStringList sheets;
    int rows = 0;
    int columns = 0;
    // Cell texts row by row; a cell that is not a text cell reads as kNotText.
    QList<QStringList> cells;
    int nonTextCells = 0;
    QMap<int, int> widths;
    QList<XlrdFont> headerFonts;
    QList<XlrdFont> bodyFonts;
    // Empty when every EXTSST entry points at its string (checked with cells only).
    QString extSstProblem;
    // SHA-256 of every cell's UTF-8 text followed by 0x1F, each row followed by 0x1E.
    QString digest;

    static inline const QString kNotText = QStringLiteral("<not a text cell>");
};

// `withCells` false reads only the digest and the counts, for workbooks too big to compare cell by cell.
XlrdWorkbook readWithXlrd(const QString& path, bool withCells = true);

// The digest read_workbook.py computes, over expected rows.
QString xlrdDigest(const QList<QStringList>& rows);

// Failure messages show texts as text rather than as bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
