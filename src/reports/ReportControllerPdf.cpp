// The PDF format: the report template with the grid's columns put in, the report's parameters, and the
// report kit's data source and delegate.
#include "reports/ReportController.h"

#include "core/helpers/DateHelper.h"
#include "core/helpers/Strings.h"
#include "core/messages/MailHelper.h"
#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "platform/Dispatch.h"
#include "reports/pdf/DoralinGenerator.h"
#include "shell/controllers/BaseViewController.h"

#include <QFile>
#include <QMutex>

namespace {

// Builds a PDF in two stages. On the pool, generatePDF fills the template's header and row cells
// from the snapshot and computes the parameters; on the main thread, startReport hands both to the
// shared report kit. The kit then calls back into the two reportsGenerator overloads, one for rows
// and parameters and one for the finished bytes, or into reportsGeneratorDidFail. rendering_ holds
// the controller from the start until one of the ending calls. The template path may be replaced
// at run time, so it sits behind a lock.
QMutex& reportTemplatePathLock() {
    static QMutex lock;
    return lock;
}

// Returns a reference to the shared string, so callers hold reportTemplatePathLock for as long as
// they use it.
QString& reportTemplatePathOverride() {
    static QString path;
    return path;
}

} // namespace

// The result is copied out while the lock is held, so a later change of the path cannot touch it.
QString ReportController::templatePath() {
    const QMutexLocker locked(&reportTemplatePathLock());
    const QString& path = reportTemplatePathOverride();
    return path.isEmpty() ? QStringLiteral(":/report.mustache") : path;
}

void ReportController::setTemplatePathForTesting(const QString& path) {
    const QMutexLocker locked(&reportTemplatePathLock());
    reportTemplatePathOverride() = path;
}

// ---- template ----

QString ReportController::escapeTemplateText(const QString& text) {
    // HTML escaping has to come first: done after the braces, it would turn the "&" of "&#123;"
    // into "&amp;". A caption "{{a}}" ends as "&#123;&#123;a&#125;&#125;", which a browser shows
    // as typed but the template parser does not see as a tag.
    QString out = Strings::withValidSurrogates(text).toHtmlEscaped();
    out.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    out.replace(QLatin1Char('{'), QStringLiteral("&#123;"));
    out.replace(QLatin1Char('}'), QStringLiteral("&#125;"));
    return out;
}

// Widths are matched to columns by position, and a missing one counts as 0. contentFragments walks
// the same order, which keeps each head above its cells.
QString ReportController::headerFragments(const OrderedDictionary& columns, const QList<double>& widths) {
    QString out;
    qsizetype k = 0;
    for (const QString& key : columns) {
        out += QString::asprintf("<th style=\"width:%fpx;\">\r\n", widths.value(k++, 0));
        out += escapeTemplateText(columns.objectForKey(key).toString()) + QStringLiteral(" \r\n");
        out += QStringLiteral("</th>\r\n");
    }
    return out;
}

QString ReportController::contentFragments(const OrderedDictionary& columns, const QList<double>& widths) {
    QString out;
    qsizetype k = 0;
    for (const QString& key : columns) {
        out += QString::asprintf("<td style=\"width:%fpx;\">\r\n", widths.value(k++, 0));
        // The key is ours ("Column1"); the renderer escapes the cell's text.
        out += QStringLiteral("{{%1}}\r\n").arg(key);
        out += QStringLiteral("</td>\r\n");
    }
    return out;
}

QString ReportController::htmlTemplate() {
    const QString path = templatePath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        MessageHelper::ShowMessage(
            LocalizedStrings::getMessageWithFormat(QStringLiteral("The file \"%@\" could not be read: %@"),
                                                   path, file.errorString()),
            true);
        // A null string is the failure signal that generatePDF tests for.
        return QString();
    }
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("{{{Header}}}"), headerFragments(columns, columnWidths));
    // Captions already in the text have their braces escaped, so a caption reading "{{{Content}}}"
    // is not replaced here.
    text.replace(QStringLiteral("{{{Content}}}"), contentFragments(columns, columnWidths));
    return text;
}

// ---- parameters ----

double ReportController::luminance(const QColor& color) {
    // Converted first, so a colour kept in another model such as HSV yields its red, green and
    // blue.
    const QColor rgb = color.toRgb();
    return 0.2126 * rgb.redF() + 0.7152 * rgb.greenF() + 0.0722 * rgb.blueF();
}

QString ReportController::colorHex(const QColor& color) {
    const QColor rgb = color.toRgb();
    // Components are kept in 16 bits; 8-bit ones scale back exactly, the small bias keeps a
    // component such as 1.0 * 255 from landing just under its integer.
    const auto cut = [](float component) { return static_cast<int>(component * 255.0 + 1e-6); };
    // Components are cut, not rounded: 0.5 gives 127.5 and so "7F", while 1.0 gives "FF".
    return QString::asprintf("%02X%02X%02X", cut(rgb.redF()), cut(rgb.greenF()), cut(rgb.blueF()));
}

QVariantMap ReportController::computeReportParameters(const ReportColors& colors, const QList<double>& widths,
                                                      const QString& title, const QDateTime& now) {
    // The darker of the two theme colours is used; on a tie it is the toolbar colour.
    const QColor darker = luminance(colors.imageColor) < luminance(colors.toolbarColor) ? colors.imageColor
                                                                                        : colors.toolbarColor;
    // Picks the header's contrast: a grey of 200 (about 0.78) gets white, a grey of 208 (about
    // 0.82) gets black.
    const bool dark = luminance(darker) < static_cast<double>(0.8f);
    double tableWidth = 0;
    for (const double width : widths)
        tableWidth += width;
    return {
        {QStringLiteral("htmlColorHex"), colorHex(darker)},
        {QStringLiteral("headerColorHex"), colorHex(dark ? QColor(Qt::white) : QColor(Qt::black))},
        {QStringLiteral("rowalternateColorHex"), colorHex(colors.rowBackColor)},
        {QStringLiteral("tableWidth"), QString::asprintf("%f", tableWidth)},
        {QStringLiteral("title"), title},
        {QStringLiteral("currentDate"), DateHelper::getDateTimeString(now)},
    };
}

// ---- run ----

void ReportController::generatePDF() {
    const QString templateText = htmlTemplate();
    if (templateText.isNull()) {
        // executeBlock leaves the overlay up for PDF codes, so this early exit has to bring it
        // down itself.
        Dispatch::dispatchMain([keep = keeper()] {
            if (ReportController* self = keep())
                self->hideHud();
        });
        return;
    }
    // Must be finished before startReport is queued, because the kit reads these values by tag
    // while rendering.
    reportParameters = computeReportParameters(colors, columnWidths, title, QDateTime::currentDateTime());
    Dispatch::dispatchMain([keep = keeper(), templateText] {
        if (ReportController* self = keep())
            self->startReport(templateText);
    });
}

void ReportController::startReport(const QString& templateText) {
    double width = 0;
    // Asked again: the grid's widths are read on the main thread.
    for (const double column : reportDataSource ? reportDataSource->reportColumnWidths() : QList<double>())
        width += column;
    // The kit holds this controller without keeping it; the export keeps it until the report ends. A
    // report of this controller that still renders keeps its hold when the new one is refused.
    const bool alreadyRendering = rendering_ != nullptr;
    // Taken before the kit is called, so the hold is in place for its callbacks. It stays null
    // when no shared pointer owns the controller.
    if (!alreadyRendering)
        rendering_ = weak_from_this().lock();
    QString error;
    DoralinGenerator::sharedGenerator()->createReportWithName1(title, templateText, kItemsPerPage, rowCount,
                                                               kLandscape, this, this, &error, width);
    // An empty error means the kit accepted the report; the overlay then stays until one of the
    // ending calls.
    if (error.isEmpty())
        return;
    // Refused: a template that does not parse, or another report still rendering.
    if (!alreadyRendering)
        Dispatch::dispatchMain([kept = std::move(rendering_)] {});
    MessageHelper::ShowMessage(error, true);
    hideHud();
}

// ---- the kit's data source and delegate ----

QVariant ReportController::reportsGenerator(DoralinGenerator* generator, const QString& reportName,
                                            const QString& tag, quint64 page, quint64 offset,
                                            quint64 itemsCount) {
    Q_UNUSED(generator);
    Q_UNUSED(reportName);
    Q_UNUSED(page);
    // Other tags are looked up in the map from computeReportParameters; an unknown one gives an
    // invalid QVariant.
    if (tag != QLatin1String("items"))
        return reportParameters.value(tag);
    QVariantList items;
    // With 250 rows, offset 200 and a count of 100, end is 200 + min(100, 50) = 250. An offset at
    // or past the row count gives an empty list, and the subtraction is skipped there because it
    // would wrap around in unsigned numbers.
    const quint64 end = offset < rowCount ? offset + std::min(itemsCount, rowCount - offset) : offset;
    items.reserve(static_cast<qsizetype>(end - offset));
    for (quint64 index = offset; index < end; ++index)
        items.append(reportDataSource ? reportDataSource->reportRowFormatted(index) : QVariantMap());
    return items;
}

void ReportController::reportsGenerator(DoralinGenerator* generator, const QByteArray& pdf) {
    Q_UNUSED(generator);
    // Let go once this call has returned to the kit.
    Dispatch::dispatchMain([kept = std::move(rendering_)] {});
    // Empty bytes are treated as a failure, so no empty file is saved or mailed. The hold has
    // already been moved out, so the failure method just queues an empty one.
    if (pdf.isEmpty()) {
        reportsGeneratorDidFail(
            generator, LocalizedStrings::getLocalizedString(QStringLiteral("The report could not be made.")));
        return;
    }
    switch (lastClickedButton) {
    case MailPDFCode:
        hideHud();
        MailHelper::sendEmailToWithFile(QString(), title, pdf, QStringLiteral("application/pdf"),
                                        QStringLiteral("%1.pdf").arg(title), mainGridViewController.data());
        break;
    case SavePDFCode:
        // A local save gives the grid no callback for the overlay, so it goes down here.
        hideHud();
        saveFile(lastSelectedFileName, pdf, false);
        break;
    case CloudPDFCode:
        // The overlay stays up on purpose: saveFile lowers it when the cloud save reports its end.
        saveFile(lastSelectedFileName, pdf, true);
        break;
    default:
        hideHud();
        break;
    }
}

// Ends the run as the success call does, by releasing the hold through the queue, so the
// controller outlives this call and can still lower the overlay.
void ReportController::reportsGeneratorDidFail(DoralinGenerator* generator, const QString& message) {
    Q_UNUSED(generator);
    Dispatch::dispatchMain([kept = std::move(rendering_)] {});
    MessageHelper::ShowMessage(message, true);
    hideHud();
}
