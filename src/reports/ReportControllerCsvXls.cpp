// The CSV and XLS formats: built on the pool from the snapshot and the data source's rows.
#include "reports/ReportController.h"

#include "core/app/VantelAppDelegate.h"
#include "core/helpers/Strings.h"
#include "core/messages/MailHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "platform/Dispatch.h"
#include "platform/FileWriting.h"
#include "reports/csv/CsvWriter.h"
#include "reports/xls/XlsWorkbook.h"
#include "shell/controllers/BaseViewController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

QString ReportController::toCSV() {
    CsvWriter writer;
    const QStringList keys = columns.keyEnumerator();
    constexpr quint64 sampleRows = 256;
    writer.reserve(static_cast<qsizetype>(std::min(rowCount, sampleRows) + 1) * (keys.size() * 12 + 1));
    for (const QString& key : keys)
        writer.writeField(columns.objectForKey(key).toString());
    writer.endLine();
    for (quint64 index = 0; index < rowCount; ++index) {
        // The first rows tell the usual line length: the text is then sized once for the whole table,
        // instead of being copied each time it outgrows its room.
        if (index == sampleRows && rowCount > 2 * sampleRows) {
            const double perLine = double(writer.text().size()) / double(sampleRows + 1);
            writer.reserve(static_cast<qsizetype>(perLine * double(rowCount + 1) * 1.05));
        }
        const QVariantMap row = reportDataSource ? reportDataSource->reportRow(index) : QVariantMap();
        for (const QString& key : keys) {
            const auto found = row.constFind(key);
            writer.writeField(found == row.constEnd() ? QString() : Strings::getString(found.value()));
        }
        writer.endLine();
    }
    return writer.takeText();
}

quint16 ReportController::excelColumnWidth(double points) {
    if (!(points > 0))
        return 0;
    const qint64 whole = static_cast<qint64>(std::min(points, 65535.0));
    return static_cast<quint16>(std::min<qint64>(whole * 256 / 10, 65535));
}

QByteArray ReportController::toExcelData(QString* error, const QString& fileName) {
    const auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return QByteArray();
    };
    const qsizetype columnCount = columns.count();
    // A worksheet cannot hold more; cutting the table short would lose rows without a word.
    if (rowCount + 1 > static_cast<quint64>(XlsWorkbook::kMaxRows) ||
        columnCount > XlsWorkbook::kMaxColumns) {
        return fail(LocalizedStrings::getMessageWithFormat(
            QStringLiteral("The table has %@ rows and %@ columns; one worksheet holds at most %@ rows and %@ "
                           "columns. Export it as CSV instead."),
            QString::number(rowCount), QString::number(columnCount),
            QString::number(XlsWorkbook::kMaxRows - 1), QString::number(XlsWorkbook::kMaxColumns)));
    }
    // Failures name the file as the user knows it, never the temporary one it is made in.
    const QString shownName = fileName.isEmpty() ? safeFileName(title, QStringLiteral("xls")) : fileName;
    const auto workbookFailed = [&](const QString& reason) {
        return fail(LocalizedStrings::getMessageWithFormat(
            QStringLiteral("The workbook \"%@\" could not be made: %@."), shownName, reason));
    };
    XlsWorkbook workbook(title);
    for (qsizetype k = 0; k < columnCount; ++k)
        workbook.setColumnWidth(static_cast<int>(k), excelColumnWidth(columnWidths.value(k, 0)));
    const int bold = workbook.addBoldFormat(QStringLiteral("Verdana"));
    const QStringList keys = columns.keyEnumerator();
    // A cell holds a limited text; name the cell rather than cut the text short.
    const auto tooLong = [&](quint64 row, qsizetype column) {
        return fail(LocalizedStrings::getMessageWithFormat(
            QStringLiteral(
                "The cell in row %@, column \"%@\" holds more than %@ characters, the most a worksheet "
                "cell holds. Export it as CSV instead."),
            QString::number(row), columns.objectForKey(keys.at(column)).toString(),
            QString::number(XlsWorkbook::kMaxTextLength)));
    };
    bool written = true;
    for (qsizetype k = 0; k < keys.size(); ++k) {
        const QString header = columns.objectForKey(keys.at(k)).toString();
        if (header.size() > XlsWorkbook::kMaxTextLength)
            return tooLong(0, k);
        written = workbook.label(0, static_cast<int>(k), header, bold) && written;
    }
    for (quint64 d = 0; d < rowCount && written; ++d) {
        const QVariantMap row = reportDataSource ? reportDataSource->reportRowFormatted(d) : QVariantMap();
        for (qsizetype k = 0; k < keys.size(); ++k) {
            const QString text = row.value(keys.at(k)).toString();
            if (text.size() > XlsWorkbook::kMaxTextLength)
                return tooLong(d + 1, k);
            written = workbook.label(static_cast<int>(d + 1), static_cast<int>(k), text) && written;
        }
    }
    if (!written)
        return workbookFailed(
            LocalizedStrings::getLocalizedString(QStringLiteral("a cell could not be written")));

    // A folder of its own for every export, so two exports never share a file.
    const QString folder = VantelAppDelegate::URLForTemporaryFolder().toLocalFile();
    if (folder.isEmpty()) {
        return workbookFailed(
            LocalizedStrings::getLocalizedString(QStringLiteral("no temporary folder could be made")));
    }
    const QString path = QDir(folder).filePath(safeFileName(title, QStringLiteral("xls")));
    QString reason;
    QByteArray bytes;
    const bool saved = workbook.save(path, nullptr, &reason);
    if (saved) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        else
            reason = FileWriting::reason(file);
    }
    // A removal error leaves a stray folder in the temporary place, nothing worse.
    QDir(folder).removeRecursively();
    if (!reason.isEmpty())
        return workbookFailed(reason);
    if (bytes.isEmpty())
        return workbookFailed(LocalizedStrings::getLocalizedString(QStringLiteral("it came out empty")));
    return bytes;
}

void ReportController::saveCSV(const QString& fileName, bool iCloud) {
    saveFile(fileName, toCSV().toUtf8(), iCloud);
}

void ReportController::saveXLS(const QString& fileName, bool iCloud) {
    QString error;
    const QByteArray bytes = toExcelData(&error, QFileInfo(fileName).fileName());
    // An empty file saved as "Successfully Saved." would hide the failure.
    if (bytes.isEmpty()) {
        reportFailure(error);
        return;
    }
    saveFile(fileName, bytes, iCloud);
}

void ReportController::mailData(const QByteArray& data, const QString& mime, const QString& extension) {
    Dispatch::dispatchMain([keep = keeper(), data, mime, extension] {
        ReportController* self = keep();
        if (!self)
            return;
        // The work is done: the bars come back first, with the keyboard on the button that asked, so the
        // mail window (or the alert that there is no mail program) knows where to give it back.
        self->hideHud();
        Dispatch::dispatchMain([keep, data, mime, extension] {
            ReportController* self = keep();
            if (!self)
                return;
            // No recipient: the user fills the To field in the composer.
            MailHelper::sendEmailToWithFile(QString(), self->title, data, mime,
                                            QStringLiteral("%1.%2").arg(self->title, extension),
                                            self->mainGridViewController.data());
        });
    });
}

void ReportController::mailCSV() {
    mailData(toCSV().toUtf8(), QStringLiteral("text/csv"), QStringLiteral("csv"));
}

void ReportController::mailXLS() {
    QString error;
    const QByteArray bytes = toExcelData(&error, QStringLiteral("%1.xls").arg(title));
    if (bytes.isEmpty()) {
        reportFailure(error);
        return;
    }
    mailData(bytes, QStringLiteral("application/vnd.ms-excel"), QStringLiteral("xls"));
}
