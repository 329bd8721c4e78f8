/*
 * Supplies the TFS lists with what depends on the user's place in the chain of screens: the
 * arguments of a list's call, the screen a row opens and the row's image. Values come by three
 * routes: valueIn reads the row selected on a named screen, openerValue the row that opened this
 * screen, and selectedValue the current row here. List calls replace missing values through
 * orEmpty so that later arguments keep their positions, while complete refuses the whole call.
 * Choosers return a screen id, and some also change the screen's segue.
 */
#include "modules/tfs/TFSBridgeDataController.h"

#include "core/bridge/ResponseRow.h"
#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "framework/data/GridViewControllerProtocol.h"
#include "modules/tfs/TFSNames.h"

using namespace TFSNames;

namespace {

// A value of a list call: an empty text in the place of one that cannot be found.
QVariant orEmpty(const QVariant& value) {
    return value.isValid() && !value.isNull() ? value : QVariant(QString(QLatin1String("")));
}

bool isFolder(const QVariant& type) {
    return type.toString() == QLatin1String("Folder");
}

} // namespace

TFSBridgeDataController::TFSBridgeDataController(QObject* parent) : TableDataController(parent) {}

void TFSBridgeDataController::tapOnItem(qint64 index) {
    Q_UNUSED(index);
}

QString TFSBridgeDataController::getDynamicImage(qint64 index) {
    const GridViewControllerProtocol* grid = mainGridViewController();
    const ScreenDataPtr screen = grid ? grid->screen() : nullptr;
    if (!screen)
        return {};
    // Only the source-control list looks at the row itself. There a row that cannot be read, or a
    // table not yet set, falls back to the file image.
    if (screen->id != QLatin1String(SourceControl))
        return screen->image;
    const ResponseRowPtr row = getRowData(index).value<ResponseRowPtr>();
    const bool folder =
        row && table && isFolder(row->GetColumnValue(QStringLiteral("ItemType"), table->Columns));
    return folder ? QStringLiteral("adbuiltin") : QStringLiteral("workitems");
}

// ---- reading rows ----

QVariant TFSBridgeDataController::valueIn(const char* screenId, const char* column) const {
    // The search starts from this grid's parent link; without a grid a null link is passed on.
    const GridViewControllerProtocol* grid = mainGridViewController();
    return getColumnValueInScreen(QString::fromLatin1(screenId), QString::fromLatin1(column),
                                  grid ? grid->parentLink() : nullptr);
}

QVariant TFSBridgeDataController::listValue(const char* screenId, const char* column) const {
    return orEmpty(valueIn(screenId, column));
}

QVariant TFSBridgeDataController::openerValue(const char* column) const {
    const GridViewControllerProtocol* grid = mainGridViewController();
    const ParentPtr link = grid ? grid->parentLink() : nullptr;
    if (!link)
        return {};
    // The link carries the row itself, but a row is read by means of a column list, and this
    // screen's table describes other rows. The opener's table is therefore needed too, and the
    // result is invalid if the opener or its table is gone.
    const ResponseRowPtr row = link->data.value<ResponseRowPtr>();
    const BaseDataController* opener = link->dataController.data();
    if (!row || !opener || !opener->table)
        return {};
    return row->GetColumnValue(QString::fromLatin1(column), opener->table->Columns);
}

QString TFSBridgeDataController::openerId() const {
    const GridViewControllerProtocol* grid = mainGridViewController();
    const ParentPtr link = grid ? grid->parentLink() : nullptr;
    // The link holds its screen weakly, so an expired one gives an empty id. Callers that compare
    // the id then take their root case.
    const ScreenDataPtr opener = link ? link->screen.lock() : nullptr;
    return opener ? opener->id : QString();
}

QVariant TFSBridgeDataController::selectedValue(const char* column) const {
    const GridViewControllerProtocol* grid = mainGridViewController();
    if (!grid || !table)
        return {};
    const ResponseRowPtr row = getRowData(grid->selectedIndex()).value<ResponseRowPtr>();
    return row ? row->GetColumnValue(QString::fromLatin1(column), table->Columns) : QVariant();
}

std::optional<QVariantList> TFSBridgeDataController::complete(const QVariantList& values) {
    // The test is on the text, so a number 0 or a false passes, as "0" and "false", while an empty
    // text fails. The first failing value ends the loop, which keeps it to one message per call.
    for (const QVariant& value : values)
        if (!value.isValid() || value.isNull() || value.toString().isEmpty()) {
            // The server would read a shorter or shifted call as another item: nothing is sent.
            MessageHelper::ShowMessage(LocalizedStrings::OperationFailed(), true);
            return std::nullopt;
        }
    return values;
}

// ---- parameter builders ----

QVariantList TFSBridgeDataController::queryParameters() {
    // A folder opened from a query list: its path; the project's root queries otherwise.
    const QVariant path =
        openerId() == QLatin1String("SCREEN_TFS_QUERY_ID") ? openerValue("Path") : QVariant();
    // An empty third value stands for the root, so the list always sends three arguments.
    return {listValue(Collection, "Id"), listValue(Project, "Name"), orEmpty(path)};
}

QVariantList TFSBridgeDataController::executeQueryParameters() {
    return {listValue(Collection, "Id"), listValue("SCREEN_TFS_QUERY_ID", "Id")};
}

QVariantList TFSBridgeDataController::buildDetailParameters() {
    return {listValue(Collection, "Id"), listValue(Project, "Name"),
            listValue("SCREEN_TFS_BUILD_ID", "Name")};
}

QVariantList TFSBridgeDataController::buildChangesetParameters() {
    return {listValue(Collection, "Id"), listValue(Project, "Name"), listValue("SCREEN_TFS_BUILD_ID", "Name"),
            listValue("SCREEN_TFS_BUILD_DETAIL_ID", "Number")};
}

QVariantList TFSBridgeDataController::changesParameters() {
    // The Id is that of whichever row opened this screen, not of a fixed screen, which is why the
    // two methods below can share these parameters although their lists open from different
    // places.
    return {listValue(Collection, "Id"), orEmpty(openerValue("Id"))};
}

QVariantList TFSBridgeDataController::changesetWorkItemParameters() {
    return changesParameters();
}

QVariantList TFSBridgeDataController::workitemChangesetParameters() {
    return changesParameters();
}

QVariantList TFSBridgeDataController::pendingChangesParameters() {
    return {listValue(Collection, "Id"), listValue(Project, "Name"),
            listValue("SCREEN_TFS_PENDINGSET_ID", "Name")};
}

QVariantList TFSBridgeDataController::labelItemsParameters() {
    return {listValue(Collection, "Id"), listValue(Project, "Name"),
            listValue("SCREEN_TFS_LABEL_ID", "Name")};
}

QVariantList TFSBridgeDataController::sourceControlParameters() {
    // A folder opened from the source-control list sends its own ServerItem. Opened from
    // elsewhere, the list starts at the project's root: a project named "Demo" gives "$/Demo".
    if (openerId() == QLatin1String(SourceControl))
        return {listValue(Collection, "Id"), orEmpty(openerValue("ServerItem"))};
    return {listValue(Collection, "Id"), QStringLiteral("$/") + valueIn(Project, "Name").toString()};
}

QVariantList TFSBridgeDataController::shelvesetParameters() {
    return {listValue(Collection, "Id"), QString(QLatin1String("")), QString(QLatin1String(""))};
}

// ---- child choosers ----

QString TFSBridgeDataController::queryChildScreen() {
    // Folders open the same query list again, one level down, where queryParameters picks up the
    // folder's Path through openerValue; other rows are run as queries.
    if (isFolder(selectedValue("Type")))
        return QStringLiteral("SCREEN_TFS_QUERY_ID");
    return QStringLiteral("SCREEN_TFS_EXECUTE_QUERY_ID");
}

QString TFSBridgeDataController::fileOrNothing(bool switchToSource) {
    // A folder has no text to view, so the empty id stops the opening before the segue is touched.
    if (isFolder(selectedValue("ItemType")))
        return {};
    // This changes the shared screen data, not a copy held here, so the new segue stays in force
    // until something sets it back.
    if (switchToSource)
        if (GridViewControllerProtocol* grid = mainGridViewController())
            if (const ScreenDataPtr screen = grid->screen())
                screen->toSegue = QStringLiteral("Source"); // the disclosure puts the list's own back
    return QString::fromLatin1(SourceViewer);
}

QString TFSBridgeDataController::sourceControlChildScreen() {
    // Folders must be caught before fileOrNothing, which would return an empty id for them and
    // make it impossible to go down the tree.
    if (isFolder(selectedValue("ItemType")))
        return QString::fromLatin1(SourceControl);
    return fileOrNothing(true);
}

QString TFSBridgeDataController::changesChildScreen() {
    return fileOrNothing(false);
}

QString TFSBridgeDataController::labelItemsChildScreen() {
    return fileOrNothing(false);
}

QString TFSBridgeDataController::shelvesetChangeseChildScreen() {
    return fileOrNothing(true);
}
