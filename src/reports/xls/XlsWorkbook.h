#pragma once

#include <QString>

#include <memory>

// A workbook of one worksheet of text cells, written as an Excel 97-2003 (.xls) file.
class XlsWorkbook {
public:
    // One worksheet holds at most this many rows (header included) and columns.
    static constexpr int kMaxRows = 65536;
    static constexpr int kMaxColumns = 256;
    // Most UTF-16 code units one cell's text may hold.
    static constexpr int kMaxTextLength = 32767;
    // The format of a cell written without one.
    static constexpr int kDefaultFormat = -1;

    // The sheet name is made acceptable to the format (length, refused characters).
    explicit XlsWorkbook(const QString& sheetName);
    ~XlsWorkbook();
    XlsWorkbook(const XlsWorkbook&) = delete;
    XlsWorkbook& operator=(const XlsWorkbook&) = delete;

    QString sheetName() const;

    // Width of a column in 1/256 of the width of the default font's zero.
    void setColumnWidth(int column, quint16 width);
    // A cell format whose font is the named one in bold; returns its handle for label().
    int addBoldFormat(const QString& fontName);
    // A text cell. Cells are written row after row; false for a cell outside the worksheet, a text longer
    // than kMaxTextLength or a format this workbook did not make. An unpaired surrogate becomes U+FFFD.
    bool label(int row, int column, const QString& text, int format = kDefaultFormat);

    // Writes the whole file; false with a sentence in *error when it cannot, and in *reason the system's
    // reason alone ("No space left on device"), for a caller that names the file its own way.
    bool save(const QString& path, QString* error, QString* reason = nullptr) const;

private:
    struct Sheet;
    std::unique_ptr<Sheet> sheet_;
};
