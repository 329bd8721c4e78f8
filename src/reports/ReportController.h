#pragma once

#include "core/containers/OrderedDictionary.h"
#include "core/files/FileInfo.h"
#include "platform/AlertViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "reports/ReportProtocol.h"
#include "reports/pdf/DoralinGeneratorDataSource.h"
#include "reports/pdf/DoralinGeneratorDelegate.h"
#include "shell/presentation/FileBrowserProtocol.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QVariantMap>
#include <functional>
#include <memory>

class BaseViewController;

// The export of one grid: its menu of six choices, the save dialog, a snapshot of the grid's columns,
// and the CSV, XLS or PDF built on the background pool under the grid's progress overlay, then saved
// (with the offer to open the file) or mailed. Failures are shown to the user, never as a success.
// Made per share-button press and kept by the application delegate until the next one.
class ReportController : public QObject,
                         public AlertViewDelegate,
                         public FileBrowserProtocol,
                         public DoralinGeneratorDataSource,
                         public DoralinGeneratorDelegate,
                         public std::enable_shared_from_this<ReportController> {
    Q_OBJECT
public:
    // The theme colours a PDF is drawn in, read on the main thread with the snapshot.
    struct ReportColors {
        QColor imageColor;
        QColor toolbarColor;
        QColor rowBackColor;
    };

    using enum ReportProtocol::ExportCode;

    static constexpr int kMenuRows = 6;
    static constexpr double kMenuWidth = 645;
    static constexpr quint64 kItemsPerPage = 100;
    static constexpr qint64 kLandscape = 1;
    // The longest file name, in UTF-8 bytes, made from a title (before its extension).
    static constexpr qsizetype kMaxFileNameBytes = 200;

    ReportController(BaseViewController* parent, std::shared_ptr<ReportProtocol> datasource);
    ~ReportController() override;

    std::shared_ptr<ReportProtocol> reportDataSource;
    // The snapshot of one export, taken on the main thread before it runs.
    OrderedDictionary columns;
    QList<double> columnWidths;
    quint64 rowCount = 0;
    QString title;
    ReportColors colors;
    // The PDF's parameters, replaced by every PDF run.
    QVariantMap reportParameters;
    // The screen whose overlay this export shows.
    QPointer<BaseViewController> hudViewController;
    quint64 lastClickedButton = 0;
    QPointer<BaseViewController> mainGridViewController;
    // Path or cloud name of the file saved last, for the Open answer.
    QString lastSelectedFileName;
    // On a phone, the screen the save dialog was pushed over (the menu): closing the dialog comes back to
    // it from any folder level.
    QPointer<ViewController> dialogOpener;

    // ---- menu and dispatch ----
    void showMenu();
    // The menu's texts and images, in row order.
    static QStringList menuTexts();
    static QStringList menuImages();
    // The tablet popup of a menu of that many rows.
    static QSizeF menuContentSize(int rows);
    // Opens the save dialog or starts a mail for lastClickedButton.
    void shareHandler(qint64 index);
    void fileBrowseCompleted(const FileInfoPtr& file, QObject* sender) override;
    using FileBrowserProtocol::dismissPopup;
    void dismissPopup(QObject* dialog) override;
    // Reads title, row count, columns, widths and theme colours from the data source and the grid; main
    // thread.
    void takeSnapshot();
    // Takes the snapshot and runs the export of lastClickedButton; a save needs the chosen file.
    void shareButtonHandler(const FileInfoPtr& file);
    // Shows the overlay, runs the block on the pool, and hides the overlay when it returns, except for
    // the exports that hide it when they end (PDF, cloud saves).
    void executeBlock(std::function<void()> block);
    void showHud();
    void hideHud();
    // Hands the bytes to the grid to write; any thread.
    void saveFile(const QString& fileName, const QByteArray& data, bool iCloud);
    // The saved-file question: Open previews the file.
    void clickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;

    // ---- CSV and XLS (pool) ----
    QString toCSV();
    // The workbook's bytes; empty with a sentence in *error when it cannot be made, naming the workbook
    // by fileName (the saved file or the mailed attachment; empty: the title's name).
    QByteArray toExcelData(QString* error, const QString& fileName = QString());
    void saveCSV(const QString& fileName, bool iCloud);
    void saveXLS(const QString& fileName, bool iCloud);
    void mailCSV();
    void mailXLS();
    // The XLS column width of a width in points: ten points count as one character.
    static quint16 excelColumnWidth(double points);

    // ---- PDF ----
    // Builds the template and the parameters on the pool, then starts the report kit on the main thread.
    void generatePDF();
    // The report template with the table head and the row cells put in; null after showing why not.
    QString htmlTemplate();
    static QString headerFragments(const OrderedDictionary& columns, const QList<double>& widths);
    static QString contentFragments(const OrderedDictionary& columns, const QList<double>& widths);
    // Text put into the template as it is: HTML-escaped, and with its braces written as character
    // references, so no text from the bridge can open a template tag.
    static QString escapeTemplateText(const QString& text);
    static QVariantMap computeReportParameters(const ReportColors& colors, const QList<double>& widths,
                                               const QString& title, const QDateTime& now);
    // "RRGGBB" of the colour's components cut to 0..255.
    static QString colorHex(const QColor& color);
    static double luminance(const QColor& color);
    // The template resource ("report" of type "mustache"); tests may point it elsewhere (empty: back).
    static QString templatePath();
    static void setTemplatePathForTesting(const QString& path);

    // The kit's data source: "items" gives the formatted rows offset..offset+count-1 (cut at the row
    // count), any other tag the parameter of that name.
    QVariant reportsGenerator(DoralinGenerator* generator, const QString& reportName, const QString& tag,
                              quint64 page, quint64 offset, quint64 itemsCount) override;
    // The kit's delegate: the finished PDF is mailed or saved.
    void reportsGenerator(DoralinGenerator* generator, const QByteArray& pdf) override;
    void reportsGeneratorDidFail(DoralinGenerator* generator, const QString& message) override;

    // ---- names ----
    // "<title>.<extension>" made safe as one file name inside a folder (no separators, control
    // characters or leading dots, at most kMaxFileNameBytes before the extension); "Report" stands in
    // for a title with nothing left.
    static QString safeFileName(const QString& title, const QString& extension);

private:
    // The codes whose overlay stays up after the pool work: the PDF and cloud saves hide it themselves.
    static bool hidesOverlayLater(quint64 code);
    // Keeps this controller alive while work for it is queued, when an owner holds it in a shared
    // pointer; otherwise the work finds it gone through the guard.
    std::function<ReportController*()> keeper();
    // Shows the failure as an error and brings the overlay down; any thread.
    void reportFailure(const QString& message);
    void mailData(const QByteArray& data, const QString& mime, const QString& extension);
    void startReport(const QString& templateText);

    // Held while the report kit renders for this controller: the kit keeps no reference of its own.
    std::shared_ptr<ReportController> rendering_;
};
