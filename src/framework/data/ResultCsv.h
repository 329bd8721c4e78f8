#pragma once

#include "core/bridge/MatrixResponse.h"

#include <QString>

// The CSV text a mailed result carries: every table of the reply with rows, image columns left out,
// double quotes inside texts turned into single quotes, lines ending "\r\n". Any thread.
class ResultCsv {
public:
    ResultCsv() = delete;

    // Empty when no table has rows.
    static QString text(const MatrixResponsePtr& reply);
    // Columns whose name begins with "QDGUDP" hold images and are not written.
    static bool isVisibleColumn(const ResponseColumn& column);
};
