#include "reports/xls/XlsBiffStream.h"

#include "reports/xls/BiffRecord.h"
#include "reports/xls/BiffWriter.h"
#include "reports/xls/XlsSheetData.h"

#include <algorithm>

namespace {

constexpr quint16 kBiff8Version = 0x0600;
constexpr quint16 kGlobalsSubstream = 0x0005;
constexpr quint16 kWorksheetSubstream = 0x0010;
constexpr quint16 kUtf16CodePage = 1200;
constexpr quint16 kFontHeightTwips = 200;
constexpr quint16 kNormalWeight = 400;
constexpr quint16 kBoldWeight = 700;
constexpr quint16 kFirstAddedFont = 5; // font index 4 does not exist in BIFF
constexpr int kStyleXfCount = 15;
// Foreground and background pattern colours: the system window colours.
constexpr quint16 kXfPatternColours = 0x40 | (0x41 << 7);

void writeBof(BiffWriter& w, quint16 substream) {
    w.begin(BiffRecord::Bof);
    w.u16(kBiff8Version);
    w.u16(substream);
    w.u16(0x0DBB);     // build
    w.u16(0x07CC);     // year
    w.u32(0x00000009); // last edited and ever edited on Windows
    w.u32(0x00000006); // lowest BIFF version that reads every record
    w.end();
}

void writeFont(BiffWriter& w, QStringView name, quint16 weight) {
    w.begin(BiffRecord::Font);
    w.u16(kFontHeightTwips);
    w.u16(weight >= kBoldWeight ? 0x0001 : 0); // bold (repeating the weight), not italic or struck out
    w.u16(0x7FFF);                             // automatic colour
    w.u16(weight);
    w.u16(0); // neither super- nor subscript
    w.u8(0);  // not underlined
    w.u8(0);  // family: any
    w.u8(0);  // character set: ANSI
    w.u8(0);
    w.shortString(name);
    w.end();
}

// `flags`: locked, style or cell, parent; `changed`: which attributes a cell format sets apart from its
// style.
void writeXf(BiffWriter& w, quint16 font, quint16 flags, quint8 changed) {
    w.begin(BiffRecord::Xf);
    w.u16(font);
    w.u16(0); // number format: General
    w.u16(flags);
    w.u8(0x20); // aligned left-to-right as the value asks, bottom
    w.u8(0);    // no rotation
    w.u8(0);    // no indent
    w.u8(changed);
    w.zeros(8); // no borders, no fill
    w.u16(kXfPatternColours);
    w.end();
}

void writeGlobals(BiffWriter& w, const XlsSheetData& data, qsizetype* sheetPositionField) {
    writeBof(w, kGlobalsSubstream);

    w.begin(BiffRecord::CodePage);
    w.u16(kUtf16CodePage);
    w.end();

    w.begin(BiffRecord::Window1);
    w.u16(0);      // left
    w.u16(0);      // top
    w.u16(0x4000); // width in twips
    w.u16(0x2000); // height in twips
    w.u16(0x0038); // scroll bars and sheet tabs shown
    w.u16(0);      // active sheet
    w.u16(0);      // first tab shown
    w.u16(1);      // selected sheets
    w.u16(600);    // tab bar width in 1/1000 of the window
    w.end();

    w.begin(BiffRecord::DateMode);
    w.u16(0); // dates count from 1900
    w.end();

    for (int i = 0; i < 4; ++i)
        writeFont(w, u"Arial", kNormalWeight);
    for (const QString& name : data.boldFonts)
        writeFont(w, name, kBoldWeight);

    // The built-in style formats: Normal and the outline levels, then the default cell format.
    constexpr quint16 styleFlags = 0xFFF5; // locked, style, no parent
    writeXf(w, 0, styleFlags, 0x00);
    for (int i = 1; i < kStyleXfCount; ++i)
        writeXf(w, i <= 2 ? 1 : (i <= 4 ? 2 : 0), styleFlags, 0xF4);
    constexpr quint16 cellFlags = 0x0001; // locked, cell, parent: Normal
    writeXf(w, 0, cellFlags, 0x00);
    for (qsizetype i = 0; i < data.boldFonts.size(); ++i)
        writeXf(w, quint16(kFirstAddedFont + i), cellFlags, 0x08); // its own font

    w.begin(BiffRecord::Style);
    w.u16(0x8000); // built-in, format 0
    w.u8(0);       // Normal
    w.u8(0xFF);    // no outline level
    w.end();

    w.begin(BiffRecord::BoundSheet);
    *sheetPositionField = w.position();
    w.u32(0); // the sheet's BOF, filled in once known
    w.u8(0);  // visible
    w.u8(0);  // worksheet
    w.shortString(data.name);
    w.end();
}

// The cells row after row, each place once: of two cells at one place the later one written wins.
std::vector<XlsCell> orderedCells(const XlsSheetData& data) {
    std::vector<XlsCell> cells = data.cells;
    const auto before = [](const XlsCell& a, const XlsCell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    };
    std::stable_sort(cells.begin(), cells.end(), before);
    std::vector<XlsCell> unique;
    unique.reserve(cells.size());
    for (const XlsCell& cell : cells) {
        if (!unique.empty() && unique.back().row == cell.row && unique.back().column == cell.column)
            unique.back() = cell;
        else
            unique.push_back(cell);
    }
    return unique;
}

void writeWorksheet(BiffWriter& w, const XlsSheetData& data, const std::vector<XlsCell>& cells) {
    writeBof(w, kWorksheetSubstream);

    w.begin(BiffRecord::DefaultRowHeight);
    w.u16(0);
    w.u16(255); // twips
    w.end();

    w.begin(BiffRecord::WsBool);
    w.u16(0x04C1); // page breaks shown, summaries below and right, outline symbols
    w.end();

    w.begin(BiffRecord::DefColWidth);
    w.u16(8);
    w.end();

    for (const auto& [column, width] : data.columnWidths) {
        w.begin(BiffRecord::ColInfo);
        w.u16(quint16(column));
        w.u16(quint16(column));
        w.u16(width);
        w.u16(XlsBiffStream::kDefaultCellXf);
        w.u16(0x0002); // width set by the user
        w.u16(0);
        w.end();
    }

    quint32 firstRow = 0, lastRow = 0;
    quint16 firstColumn = 0, lastColumn = 0;
    if (!cells.empty()) {
        firstRow = cells.front().row;
        lastRow = cells.back().row + 1u;
        firstColumn = 0xFFFF;
        for (const XlsCell& cell : cells) {
            firstColumn = std::min(firstColumn, cell.column);
            lastColumn = std::max<quint16>(lastColumn, cell.column + 1);
        }
    }
    w.begin(BiffRecord::Dimensions);
    w.u32(firstRow);
    w.u32(lastRow);
    w.u16(firstColumn);
    w.u16(lastColumn);
    w.u16(0);
    w.end();

    for (const XlsCell& cell : cells) {
        w.begin(BiffRecord::LabelSst);
        w.u16(cell.row);
        w.u16(cell.column);
        w.u16(cell.xf);
        w.u32(cell.string);
        w.end();
    }

    w.begin(BiffRecord::Window2);
    w.u16(0x06B6); // grid, headers, zeros, outline symbols shown; the sheet selected and shown
    w.u16(0);      // top row
    w.u16(0);      // left column
    w.u16(64);     // grid line colour: automatic
    w.u16(0);
    w.u16(0); // zoom of the page break preview: default
    w.u16(0); // zoom: default
    w.u32(0);
    w.end();

    w.emptyRecord(BiffRecord::Eof);
}

} // namespace

QByteArray XlsBiffStream::build(const XlsSheetData& data) {
    const std::vector<XlsCell> sorted = data.cellsInOrder ? std::vector<XlsCell>() : orderedCells(data);
    const std::vector<XlsCell>& cells = data.cellsInOrder ? data.cells : sorted;

    // 14 bytes per cell record, and room for a short text per cell.
    BiffWriter w(qsizetype(cells.size()) * 28 + 4096);
    qsizetype sheetPositionField = 0;
    writeGlobals(w, data, &sheetPositionField);
    data.strings.write(w, quint32(cells.size()));
    w.emptyRecord(BiffRecord::Eof);

    w.patchU32(sheetPositionField, quint32(w.position()));
    writeWorksheet(w, data, cells);
    return w.take();
}
