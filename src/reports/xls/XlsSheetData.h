#pragma once

#include "reports/xls/XlsStringTable.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

// One text cell: its place, its cell format (XF index) and its string's index in the shared table.
struct XlsCell {
    quint32 string;
    quint16 row;
    quint16 column;
    quint16 xf;
};

// What a workbook holds until it is written.
struct XlsSheetData {
    QString name;
    std::map<int, quint16> columnWidths;
    // One bold cell format per font name, in the order they were asked for.
    QStringList boldFonts;
    XlsStringTable strings;
    std::vector<XlsCell> cells;
    // False once a cell came before one already written; the cells are then sorted when written.
    bool cellsInOrder = true;
};
