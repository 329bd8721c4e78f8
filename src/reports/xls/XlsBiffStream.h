#pragma once

#include <QByteArray>

struct XlsSheetData;

// The BIFF8 "Workbook" stream of a workbook of one worksheet: the globals (fonts, formats, shared strings,
// the sheet's entry) and then the worksheet's own records.
class XlsBiffStream {
public:
    // The cell format of cells written without one, and that of the first bold font.
    static constexpr quint16 kDefaultCellXf = 15;
    static constexpr quint16 kFirstBoldXf = 16;

    static QByteArray build(const XlsSheetData& data);
};
