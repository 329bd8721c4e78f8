#pragma once

#include "reports/pdf/DoralinGenerator.h"
#include "reports/pdf/DoralinGeneratorDataSource.h"
#include "reports/pdf/DoralinGeneratorDelegate.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>

// A report's data source and delegate as the export is one: rows of "Column1".."ColumnN" texts, the
// parameters by name, and the outcome kept for the test.
class FakeReport : public QObject, public DoralinGeneratorDataSource, public DoralinGeneratorDelegate {
    Q_OBJECT
public:
    quint64 rowCount = 0;
    int columns = 3;
    QVariantMap parameters{{"title", "Pump stations"},         {"currentDate", "14 Dec 2026, 10:00"},
                           {"htmlColorHex", "203040"},         {"headerColorHex", "FFFFFF"},
                           {"rowalternateColorHex", "EEEEEE"}, {"tableWidth", "600.000000"}};
    // Cell text of a row and column; by default "row <n> col <c>".
    std::function<QString(quint64 row, int column)> cell = [](quint64 row, int column) {
        return QStringLiteral("row %1 col %2").arg(row + 1, 3, 10, QLatin1Char('0')).arg(column);
    };
    QList<quint64> itemCountsAsked;

    QByteArray pdf;
    QString failure;

    QVariant reportsGenerator(DoralinGenerator*, const QString&, const QString& tag, quint64, quint64 offset,
                              quint64 itemsCount) override {
        if (tag != QLatin1String("items"))
            return parameters.value(tag);
        itemCountsAsked.append(itemsCount);
        QVariantList items;
        for (quint64 row = offset; row < qMin(offset + itemsCount, rowCount); ++row) {
            QVariantMap item;
            for (int c = 1; c <= columns; ++c)
                item.insert(QStringLiteral("Column%1").arg(c), cell(row, c));
            items.append(item);
        }
        return items;
    }
    void reportsGenerator(DoralinGenerator*, const QByteArray& bytes) override {
        pdf = bytes;
        emit ended();
    }
    void reportsGeneratorDidFail(DoralinGenerator*, const QString& message) override {
        failure = message;
        emit ended();
    }

    // The report template as the export makes it: the head cells and the row cells filled in.
    QString templateText() const {
        QFile file(QStringLiteral(":/report.mustache"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QString header;
        QString content;
        for (int c = 1; c <= columns; ++c) {
            header += QStringLiteral("<th style=\"width:200.000000px;\">\r\nHead %1 \r\n</th>\r\n").arg(c);
            content +=
                QStringLiteral("<td style=\"width:200.000000px;\">\r\n{{Column%1}}\r\n</td>\r\n").arg(c);
        }
        return QString::fromUtf8(file.readAll())
            .replace(QStringLiteral("{{{Header}}}"), header)
            .replace(QStringLiteral("{{{Content}}}"), content);
    }

    // Starts a report and waits for its end; the start's refusal, if any, comes back.
    QString run(const QString& text, quint64 itemsPerPage = 100, qint64 orientation = 1, double width = 600) {
        QString error;
        start(text, itemsPerPage, orientation, width, &error);
        if (!error.isEmpty())
            return error;
        QSignalSpy spy(this, &FakeReport::ended);
        spy.wait(120000);
        return {};
    }
    void start(const QString& text, quint64 itemsPerPage, qint64 orientation, double width, QString* error) {
        pdf.clear();
        failure.clear();
        DoralinGenerator::sharedGenerator()->createReportWithName1(
            QStringLiteral("Report"), text, itemsPerPage, rowCount, orientation, this, this, error, width);
    }

signals:
    void ended();
};

// What a poppler tool prints about a PDF: the tool is run on the PDF written to a file of its own, with
// the arguments before and after the file's name. Empty when the file cannot be written.
inline QString pdfToolOutput(const QByteArray& pdf, const QString& tool, const QStringList& before,
                             const QStringList& after = {}) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("report.pdf")));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(pdf);
    file.close();
    QProcess process;
    process.start(tool, before + QStringList{file.fileName()} + after);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of a PDF through poppler's pdftotext, one string per page; pages from first to last.
inline QStringList pdfPages(const QByteArray& pdf) {
    QStringList pages =
        pdfToolOutput(pdf, QStringLiteral("pdftotext"), {QStringLiteral("-layout")}, {QStringLiteral("-")})
            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The page sizes in points that poppler's pdfinfo reads.
inline QString pdfPageSize(const QByteArray& pdf) {
    for (const QString& line : pdfToolOutput(pdf, QStringLiteral("pdfinfo"), {}).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Page size:")))
            return line.mid(10).trimmed();
    }
    return {};
}
