/*
 * Serves a report from lists held in memory and wraps such a source in a controller, so that
 * exports can be tested without a grid. Column keys are made from positions by one helper, and
 * both the header map and the row maps use it, so a cell finds its header by key. The calls read
 * members set once in the constructor and can therefore come in any order.
 */
#pragma once

#include "core/helpers/Strings.h"
#include "reports/ReportController.h"
#include "reports/ReportProtocol.h"

#include <QList>
#include <QStringList>

// A report source of fixed headers and rows; a row's missing or invalid value has no cell.
class ReportSourceDouble : public ReportProtocol {
public:
    ReportSourceDouble(QStringList headers, QList<QVariantList> rows,
                       QString title = QStringLiteral("Services"))
        : headers_(std::move(headers)), rows_(std::move(rows)), title_(std::move(title)) {}

    // n generated rows: "r<i>c<k>" texts.
    static ReportSourceDouble generated(int rows, int columns) {
        QStringList headers;
        for (int k = 0; k < columns; ++k)
            headers.append(QStringLiteral("Header %1").arg(k + 1));
        QList<QVariantList> values;
        values.reserve(rows);
        for (int i = 0; i < rows; ++i) {
            QVariantList row;
            for (int k = 0; k < columns; ++k)
                row.append(QStringLiteral("r%1c%2").arg(i).arg(k));
            values.append(row);
        }
        return ReportSourceDouble(headers, values);
    }

    QString reportTitle() override { return title_; }
    quint64 reportRowsCount() override { return static_cast<quint64>(rows_.size()); }
    OrderedDictionary reportColumns() override {
        OrderedDictionary columns;
        // Keys count from 1 while the lists count from 0: headers "Name" and "Size" get the keys
        // Column1 and Column2.
        for (qsizetype k = 0; k < headers_.size(); ++k)
            columns.setObject(headers_.at(k), key(k));
        return columns;
    }
    QList<double> reportColumnWidths() override { return QList<double>(headers_.size(), 115); }
    QVariantMap reportRow(quint64 index) override {
        QVariantMap row;
        // The index must be below reportRowsCount(), because QList::at has no answer for a row
        // past the end.
        const QVariantList& values = rows_.at(static_cast<qsizetype>(index));
        // The row's own length sets the loop, so a row shorter than the headers simply lacks the
        // last keys.
        for (qsizetype k = 0; k < values.size(); ++k) {
            if (values.at(k).isValid())
                row.insert(key(k), values.at(k));
        }
        return row;
    }
    // Formatted as the grid's own source formats it.
    QVariantMap reportRowFormatted(quint64 index) override {
        QVariantMap row = reportRow(index);
        // Changes the copy that reportRow built, so the stored values keep their types for later
        // raw reads.
        for (auto it = row.begin(); it != row.end(); ++it)
            it.value() = Strings::getString(it.value());
        return row;
    }

private:
    static QString key(qsizetype k) { return QStringLiteral("Column%1").arg(k + 1); }

    QStringList headers_;
    QList<QVariantList> rows_;
    QString title_;
};

// A controller over the source with the snapshot taken as an export takes it.
inline std::shared_ptr<ReportController> reportSnapshot(const std::shared_ptr<ReportProtocol>& source) {
    auto report = std::make_shared<ReportController>(nullptr, source);
    // These four values are copied once, so the controller keeps them even if the source would
    // answer differently later.
    report->rowCount = source->reportRowsCount();
    report->columns = source->reportColumns();
    report->columnWidths = source->reportColumnWidths();
    report->title = source->reportTitle();
    return report;
}
