// The export menu, the save dialog, the snapshot, the background run under the overlay, saving and the
// offer to open the saved file.
#include "reports/ReportController.h"

#include "core/helpers/DeviceHelper.h"
#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "framework/factory/ScreenFactory.h"
#include "platform/AlertView.h"
#include "platform/Dispatch.h"
#include "platform/NavigationController.h"
#include "platform/ui/NavigationViewController.h"
#include "reports/csv/CsvWriter.h"
#include "shell/controllers/BaseViewController.h"
#include "shell/controllers/ListSelectViewController.h"
#include "shell/theme/Theme.h"
#include "shell/web/VantelPreviewController.h"

#include <QTextBoundaryFinder>

// Carries one export from the menu choice to the saved file. showMenu stores the chosen code in
// lastClickedButton; shareHandler then opens a save dialog, or goes straight on for mail, and
// shareButtonHandler turns the code into a job. The snapshot is taken before executeBlock sends
// that job to the pool, because the job reads the columns, widths and title from it. Later steps
// read lastClickedButton again to decide who hides the overlay. saveFile and reportFailure may be
// called from the pool and queue their work on the main thread through keeper().
ReportController::ReportController(BaseViewController* parent, std::shared_ptr<ReportProtocol> datasource)
    : reportDataSource(std::move(datasource)), mainGridViewController(parent) {}

ReportController::~ReportController() = default;

// ---- menu ----

QStringList ReportController::menuTexts() {
    // The order is a contract: showMenu adds the row index to SaveCSVCode to get the export code,
    // so moving a text here without moving its code starts a different export.
    return {LocalizedStrings::SaveCSV(), LocalizedStrings::SavePDF(), LocalizedStrings::SaveXLS(),
            LocalizedStrings::MailCSV(), LocalizedStrings::MailPDF(), LocalizedStrings::MailXLS()};
}

// Matched to menuTexts by position, so both lists must change together.
QStringList ReportController::menuImages() {
    return {QStringLiteral("savecsv"), QStringLiteral("savepdf"), QStringLiteral("savexls"),
            QStringLiteral("mailcsv"), QStringLiteral("mailpdf"), QStringLiteral("mailxls")};
}

// Rounds an odd row count up to a full line. Six rows give 3 lines, so the height is 4 * 50 + 5 *
// 15 = 275; five rows give the same.
QSizeF ReportController::menuContentSize(int rows) {
    // Two tiles to a line: k lines of 50 points with 15 points around and between them, plus one line.
    const int lines = (rows + 1) / 2;
    return QSizeF(kMenuWidth, (lines + 1) * 50 + (lines + 2) * 15);
}

void ReportController::showMenu() {
    BaseViewController* grid = mainGridViewController.data();
    if (!grid)
        return;
    const QStringList texts = menuTexts();
    QVariantList rows;
    for (const QString& text : texts)
        rows.append(text);
    // The list can outlive this controller, so its callback holds a guarded pointer and does
    // nothing once the controller is gone.
    const QPointer<ReportController> self(this);
    auto* list = new ListSelectViewController(rows, [self](const QVariant&, qint64 index) {
        if (!self)
            return;
        // On a tablet the menu popup is closed before the choice is handled, since the save dialog
        // is shown through the same grid. On a phone the menu stays on the stack and becomes
        // dialogOpener.
        if (DeviceHelper::isIPAD() && self->mainGridViewController)
            self->mainGridViewController->dismissPopup();
        // Row 0 is SaveCSVCode itself and row 5 is SaveCSVCode + 5. It must be stored before
        // shareHandler runs, which ignores its index and reads this field.
        self->lastClickedButton = SaveCSVCode + static_cast<quint64>(index);
        self->shareHandler(index);
    });
    list->images = menuImages();
    const ScreenDataPtr screen = ScreenFactory::GetScreen(QStringLiteral("List Image Selector"), nullptr);
    if (screen)
        screen->title = LocalizedStrings::Options();
    list->setScreen(screen);
    list->setTitle(LocalizedStrings::Options());
    if (DeviceHelper::isIPAD()) {
        grid->showSimplePopupcontroller(new NavigationViewController(list), menuContentSize(texts.size()),
                                        QPointF(0, 0), true);
        return;
    }
    // Without a navigation controller nothing takes the list over, so it is deleted here.
    if (NavigationController* navigation = grid->navigationController())
        navigation->pushViewController(list, true);
    else
        delete list;
}

// ---- dispatch ----

void ReportController::shareHandler(qint64 index) {
    Q_UNUSED(index);
    BaseViewController* grid = mainGridViewController.data();
    const QString gridTitle = reportDataSource ? reportDataSource->reportTitle() : QString();
    // Shared by the save cases. It does nothing when the grid is gone; otherwise the dialog
    // answers later through fileBrowseCompleted or dismissPopup, with this controller as its
    // delegate.
    const auto dialog = [&](bool cloud, const QString& extension, const QString& dialogTitle) {
        if (!grid)
            return;
        // The title comes from the bridge: as the name offered in the dialog it must not lead elsewhere.
        const QString name = safeFileName(gridTitle, extension);
        NavigationController* navigation = grid->navigationController();
        // Recorded before the dialog is pushed, while the top screen is still the one to come back
        // to. On a tablet it stays null, because dismissPopup closes a popup there instead of
        // walking the stack.
        dialogOpener = navigation && !DeviceHelper::isIPAD() ? navigation->topViewController() : nullptr;
        if (cloud)
            grid->showCloudFileBrowser(true, name, extension, QString(), dialogTitle, this);
        else
            grid->showLocalFileBrowser(true, name, extension, QString(), dialogTitle, this);
    };
    switch (lastClickedButton) {
    case SaveCSVCode:
    case CloudCSVCode:
        dialog(lastClickedButton == CloudCSVCode, QStringLiteral("csv"), LocalizedStrings::SaveCSV());
        break;
    case SavePDFCode:
    case CloudPDFCode:
        dialog(lastClickedButton == CloudPDFCode, QStringLiteral("pdf"), LocalizedStrings::SavePDF());
        break;
    case SaveXLSCode:
    case CloudXLSCode:
        dialog(lastClickedButton == CloudXLSCode, QStringLiteral("xls"), LocalizedStrings::SaveXLS());
        break;
    case MailCSVCode:
    case MailPDFCode:
    case MailXLSCode:
        // Mail needs no target file, so the dialog is skipped and the null file is accepted
        // further on.
        shareButtonHandler(nullptr);
        break;
    default:
        break;
    }
}

void ReportController::fileBrowseCompleted(const FileInfoPtr& file, QObject* sender) {
    Q_UNUSED(sender);
    shareButtonHandler(file);
}

void ReportController::dismissPopup(QObject* dialog) {
    Q_UNUSED(dialog);
    BaseViewController* grid = mainGridViewController.data();
    if (!grid)
        return;
    if (DeviceHelper::isIPAD()) {
        grid->dismissPopup();
        return;
    }
    NavigationController* navigation = grid->navigationController();
    if (!navigation)
        return;
    // The dialog may be folders deep: all its levels go at once.
    ViewController* opener = dialogOpener.data();
    // The opener may have left the stack in the meantime; then a single level is popped instead.
    if (opener && navigation->viewControllers().contains(opener))
        navigation->popToViewController(opener, true);
    else
        navigation->popViewControllerAnimated(true);
}

// ---- run ----

void ReportController::takeSnapshot() {
    // Without a data source each field falls back to an empty value, so nothing from an earlier
    // export remains. The rows themselves are not copied: the export asks the data source for them
    // while it runs.
    rowCount = reportDataSource ? reportDataSource->reportRowsCount() : 0;
    columns = reportDataSource ? reportDataSource->reportColumns() : OrderedDictionary();
    columnWidths = reportDataSource ? reportDataSource->reportColumnWidths() : QList<double>();
    title = reportDataSource ? reportDataSource->reportTitle() : QString();
    // The theme belongs to the main thread; the PDF's parameters are computed on the pool.
    std::shared_ptr<Theme> theme = mainGridViewController ? mainGridViewController->currentStyle : nullptr;
    // The grid's own style wins; the current theme fills in when the grid is gone or has none.
    if (!theme)
        theme = Theme::current();
    colors = theme ? ReportColors{theme->imageColor(), theme->toolbarColor(), theme->RowBackColor()}
                   : ReportColors{};
}

void ReportController::shareButtonHandler(const FileInfoPtr& file) {
    std::function<void()> work;
    const quint64 code = lastClickedButton;
    const bool needsFile = code == SaveCSVCode || code == SavePDFCode || code == SaveXLSCode ||
                           code == CloudCSVCode || code == CloudPDFCode || code == CloudXLSCode;
    // A save without a chosen file ends here, before the snapshot and the overlay, so there is
    // nothing to undo.
    if (needsFile && !file)
        return;
    switch (code) {
    case SaveCSVCode:
        // The path is copied into the job, so the job does not depend on the file object the
        // dialog handed over. Local saves take the full path, cloud saves just the name.
        work = [this, path = file->fullName] { saveCSV(path, false); };
        break;
    case SaveXLSCode:
        work = [this, path = file->fullName] { saveXLS(path, false); };
        break;
    case CloudCSVCode:
        work = [this, name = file->name] { saveCSV(name, true); };
        break;
    case CloudXLSCode:
        work = [this, name = file->name] { saveXLS(name, true); };
        break;
    case SavePDFCode:
        // generatePDF takes no file name, so the target is parked in this field until the report
        // kit delivers the finished bytes.
        lastSelectedFileName = file->fullName;
        work = [this] { generatePDF(); };
        break;
    case CloudPDFCode:
        lastSelectedFileName = file->name;
        work = [this] { generatePDF(); };
        break;
    case MailCSVCode:
        work = [this] { mailCSV(); };
        break;
    case MailPDFCode:
        work = [this] { generatePDF(); };
        break;
    case MailXLSCode:
        work = [this] { mailXLS(); };
        break;
    default:
        return;
    }
    // Comes after the switch, so an unknown code leaves the previous snapshot alone, and before
    // executeBlock, so the pool finds the fields filled.
    takeSnapshot();
    executeBlock(std::move(work));
}

// A code listed here must have its own hideHud on success and on failure, or the overlay stays up.
// A code left out has it removed as soon as its pool block returns.
bool ReportController::hidesOverlayLater(quint64 code) {
    return code == SavePDFCode || code == MailPDFCode || code == CloudCSVCode || code == CloudPDFCode ||
           code == CloudXLSCode;
}

// lock() gives null when no shared pointer owns the controller, and the returned function then
// relies on the guard, which may yield null. Callers therefore test the result each time, on the
// main thread.
std::function<ReportController*()> ReportController::keeper() {
    const std::shared_ptr<ReportController> strong = weak_from_this().lock();
    const QPointer<ReportController> guard(this);
    return [strong, guard]() -> ReportController* { return strong ? strong.get() : guard.data(); };
}

void ReportController::executeBlock(std::function<void()> block) {
    showHud();
    // The block holds a bare this; the keeper captured beside it is what keeps a shared controller
    // alive while the block runs.
    Dispatch::dispatchBackground([keep = keeper(), block = std::move(block)]() mutable {
        block();
        // The controller is let go on the main thread, where it lives.
        Dispatch::dispatchMain([keep = std::move(keep)] {
            ReportController* self = keep();
            if (self && !hidesOverlayLater(self->lastClickedButton))
                self->hideHud();
        });
    });
}

void ReportController::showHud() {
    BaseViewController* grid = mainGridViewController.data();
    NavigationController* navigation = grid ? grid->navigationController() : nullptr;
    ViewController* top = navigation ? navigation->topViewController() : grid;
    // The screen is remembered, so hideHud reaches the one that got the overlay even if another is
    // on top by then. A top screen of another class gives null and no overlay is shown.
    hudViewController = qobject_cast<BaseViewController*>(top);
    if (hudViewController)
        hudViewController->showHud();
}

void ReportController::hideHud() {
    if (BaseViewController* shown = hudViewController.data()) {
        // Cleared first, which makes a second call do nothing. A mailed CSV relies on this: both
        // mailData and executeBlock ask for the overlay to go.
        hudViewController.clear();
        shown->hideHud();
    }
}

void ReportController::reportFailure(const QString& message) {
    Dispatch::dispatchMain([keep = keeper(), message] {
        // The message is shown even if the controller is gone by then; just the overlay needs it.
        MessageHelper::ShowMessage(message, true);
        if (ReportController* self = keep())
            self->hideHud();
    });
}

// ---- saving ----

void ReportController::saveFile(const QString& fileName, const QByteArray& data, bool iCloud) {
    Dispatch::dispatchMain([keep = keeper(), fileName, data, iCloud] {
        ReportController* self = keep();
        if (!self)
            return;
        // Set before the grid writes, because the saved-file question asked afterwards reads this
        // name to open the file.
        self->lastSelectedFileName = fileName;
        BaseViewController* grid = self->mainGridViewController.data();
        if (!grid) {
            self->hideHud();
            return;
        }
        // A cloud save passes a callback that lowers the overlay when the grid reports the end. A
        // local save passes an empty one, since its overlay is handled by executeBlock or by the
        // PDF delegate.
        std::function<void()> done;
        if (iCloud) {
            done = [guard = QPointer<ReportController>(self)] {
                if (guard)
                    guard->hideHud();
            };
        }
        grid->saveFile(fileName, data, iCloud, true, self, std::move(done));
    });
}

void ReportController::clickedButtonAtIndex(AlertView* alertView, int buttonIndex) {
    if (buttonIndex != 1 || !alertView)
        return;
    // The alert's tag tells whether the remembered name is a cloud name or a local path.
    VantelPreviewController::createPreviewController(
        lastSelectedFileName, alertView->tag() == BaseViewController::SavedCloudFileAlertTag,
        mainGridViewController.data());
}

// ---- names ----

namespace {

// Marks that reorder the text around them: "gpj.exe" after U+202E shows as "exe.jpg".
bool isDirectionControl(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069);
}

} // namespace

// Cleans in a fixed order: replace or drop characters, strip the front, cut the length, trim the
// end. "../a/b" with "csv" becomes ".._a_b", then "_a_b", and returns as "_a_b.csv".
QString ReportController::safeFileName(const QString& title, const QString& extension) {
    QString name;
    name.reserve(title.size());
    for (const QChar c : title) {
        if (isDirectionControl(c))
            continue;
        // Separators, control characters and line breaks become "_" rather than vanish, so the
        // words they parted stay apart.
        const bool refused = c == QLatin1Char('/') || c == QLatin1Char('\\') ||
                             c.category() == QChar::Other_Control || CsvWriter::isLineBreak(c);
        name += refused ? QLatin1Char('_') : c;
    }
    // Leading dots would hide the file or name the folder above; "..": nothing but dots. Spaces before
    // them would only hide them from this.
    qsizetype lead = 0;
    while (lead < name.size() && (name.at(lead) == QLatin1Char('.') || name.at(lead).isSpace()))
        ++lead;
    name.remove(0, lead);
    // Folders hold names of at most 255 bytes, and a safe write adds a suffix of its own: a long title
    // (a hundred CJK characters are enough) would leave no file written at all. The cut falls between
    // characters as the reader sees them, never between a letter and its accent or inside a flag.
    qsizetype bytes = 0;
    qsizetype kept = 0;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, name);
    // Adds up whole characters until the next one would pass the limit. For three-byte CJK
    // characters, 66 make 198 bytes and are kept; the 67th would make 201. The finder returns -1
    // at the end, which also ends the loop for an empty name.
    for (qsizetype next = characters.toNextBoundary(); next > 0; next = characters.toNextBoundary()) {
        bytes += QStringView(name).mid(kept, next - kept).toUtf8().size();
        if (bytes > kMaxFileNameBytes)
            break;
        kept = next;
    }
    name.truncate(kept);
    // The cut can leave a space at the end, so trimming follows it, and the test for an empty name
    // comes last.
    name = name.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Report");
    // Both arguments are filled in one call, so a "%2" inside the title stays as text.
    return QStringLiteral("%1.%2").arg(name, extension);
}
