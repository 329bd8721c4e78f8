#pragma once

#include "core/containers/OrderedDictionary.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// What an export reads from the grid it exports: the title, the rows it holds now, and the exported
// columns keyed "Column1", "Column2", ... in grid order. Every operation is optional; the defaults
// answer nothing. The title, the count, the columns and the widths are asked on the main thread before
// an export starts; the rows may be read from the background pool while the export runs.
class ReportProtocol {
public:
    // What an export does; the menu rows set the first six.
    enum ExportCode : quint64 {
        SaveCSVCode = 1001,
        SavePDFCode = 1002,
        SaveXLSCode = 1003,
        MailCSVCode = 1004,
        MailPDFCode = 1005,
        MailXLSCode = 1006,
        CloudCSVCode = 1007,
        CloudPDFCode = 1008,
        CloudXLSCode = 1009,
    };

    virtual ~ReportProtocol() = default;

    virtual QString reportTitle() { return {}; }
    virtual quint64 reportRowsCount() { return 0; }
    // Column key -> header text, in order. Asked before any row is read.
    virtual OrderedDictionary reportColumns() { return OrderedDictionary(); }
    // Width in points of each exported column, in the order of reportColumns.
    virtual QList<double> reportColumnWidths() { return {}; }
    // Column key -> the row's raw value, for the columns that have a value in the row.
    virtual QVariantMap reportRow(quint64 index) {
        (void)index;
        return {};
    }
    // reportRow with every value as its cell text.
    virtual QVariantMap reportRowFormatted(quint64 index) {
        (void)index;
        return {};
    }
};
