/*
 * Browses folders on the bridge machine, where each level knows its folder only through its parent
 * link: folderColumn reads name and path from the row tapped one level up. tapOnDisclosure either
 * pushes the next level or delivers a file to the delegate, and saveTouched delivers a typed name.
 * addRow and editRow just open a form; its Save comes back to saveRow, where lastClickedButton
 * decides between creating and renaming. Create, rename and delete share callFileManager, which
 * shows the reply and runs the follow-up step only on success.
 */
#include "files/RemoteFileBrowserDataController.h"

#include "core/bridge/BridgeCaller.h"
#include "core/helpers/DeviceHelper.h"
#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "files/FileBrowserViewController.h"
#include "framework/data/GridViewControllerProtocol.h"
#include "framework/registry/Invocation.h"
#include "platform/NavigationController.h"

#include <QPointer>

namespace {
const QString kTypeColumn = QStringLiteral("Type");
const QString kNameColumn = QStringLiteral("Name");
const QString kPathColumn = QStringLiteral("Path");
const QString kFileType = QStringLiteral("File");
const QString kRemoteFolderImage = QStringLiteral("adbuiltin");
const QString kRemoteFileImage = QStringLiteral("workitems");
// Compared with lastClickedButton in saveRow. FileBrowserViewController::afterLoad tests the same
// button numbers as plain literals, so the two places must change together.
constexpr quint64 kAddButton = 1;
constexpr quint64 kEditButton = 2;

// Any other type gives null, which addItem and renameItem turn down in the same way as an empty
// name.
FileInfoPtr remoteFileInfoOf(const QVariant& value) {
    return value.metaType() == QMetaType::fromType<FileInfoPtr>() ? value.value<FileInfoPtr>() : nullptr;
}
} // namespace

RemoteFileBrowserDataController::RemoteFileBrowserDataController(QObject* parent)
    : TableDataController(parent) {}

FileBrowserViewController* RemoteFileBrowserDataController::fileBrowserViewController() const {
    return qobject_cast<FileBrowserViewController*>(viewController());
}

// The match is exact and case-sensitive. Every other type, an empty one included, is treated as a
// drive or folder.
bool RemoteFileBrowserDataController::isFileRow(const QString& type) {
    return type == kFileType;
}

// ---- where this level is ----

bool RemoteFileBrowserDataController::isFirstLevel() const {
    const FileBrowserViewController* level = fileBrowserViewController();
    const NavigationController* navigation = level ? level->navigationController() : nullptr;
    if (!navigation)
        return true;
    const QList<ViewController*> stack = navigation->viewControllers();
    if (!DeviceHelper::isIPHONE())
        return stack.size() == 1;
    // On a phone other screens may lie below the dialog, so the neighbour decides. In a stack of
    // menu, browser A, browser B, A is at 1 above the menu and is the first level, while B at 2
    // lies above A and is not. Positions 0 and -1 (not on the stack) count as first, which also
    // keeps at - 1 in range.
    const qsizetype at = stack.indexOf(const_cast<FileBrowserViewController*>(level));
    return at <= 0 || !qobject_cast<FileBrowserViewController*>(stack.at(at - 1));
}

// Gives an empty string when there is no such row or no table, so callers may pass an index they
// have not checked.
QString RemoteFileBrowserDataController::columnOf(qint64 index, const QString& column) const {
    const ResponseRowPtr row = getRowData(index).value<ResponseRowPtr>();
    if (!row || !table)
        return {};
    return row->GetColumnValue(column, table->Columns).toString();
}

QString RemoteFileBrowserDataController::folderColumn(const QString& column) const {
    const GridViewControllerProtocol* grid = mainGridViewController();
    const ParentPtr link = grid ? grid->parentLink() : nullptr;
    if (!link || !link->data.canConvert<ResponseRowPtr>())
        return {};
    const ResponseRowPtr row = link->data.value<ResponseRowPtr>();
    // The row belongs to the listing one level up, so its values must be looked up with that
    // table's columns, not this level's. If that controller or its table is gone, the result is
    // empty.
    const BaseDataController* source = link->dataController.data();
    if (!row || !source || !source->table)
        return {};
    return row->GetColumnValue(column, source->table->Columns).toString();
}

QVariantList RemoteFileBrowserDataController::fileBrowserParameters() {
    const FileBrowserViewController* level = fileBrowserViewController();
    // A null pattern is replaced by an empty string that is not null; the start folder below is
    // treated alike, so the list always has two string entries.
    const QString pattern = level && !level->defaultFileName.isNull() ? level->defaultFileName : QString("");
    if (isFirstLevel()) {
        const QString start = level && !level->startupDir.isNull() ? level->startupDir : QString("");
        return {start, pattern};
    }
    return {folderColumn(kPathColumn), pattern};
}

// ---- tiles ----

GMGridDataPtr RemoteFileBrowserDataController::getGMGridData(qint64 index) {
    GMGridDataPtr item = TableDataController::getGMGridData(index);
    // The base class may return no tile, so the image is set only on one that exists.
    if (item)
        item->Image = getDynamicImage(index);
    return item;
}

QString RemoteFileBrowserDataController::getDynamicImage(qint64 index) {
    return isFileRow(columnOf(index, kTypeColumn)) ? kRemoteFileImage : kRemoteFolderImage;
}

// ---- going into folders and choosing ----

void RemoteFileBrowserDataController::tapOnDisclosure(qint64 index) {
    const QVariant row = getRowData(index);
    const ResponseRowPtr entry = row.value<ResponseRowPtr>();
    if (!entry)
        return;
    // A file ends the browsing: its row is turned into a fresh FileInfo, as the delegate takes
    // that type and not a listing row.
    if (isFileRow(columnOf(index, kTypeColumn))) {
        auto file = std::make_shared<FileInfo>();
        file->name = columnOf(index, kNameColumn);
        file->fullName = columnOf(index, kPathColumn);
        closeFileBrowse(file);
        return;
    }
    FileBrowserViewController* current = fileBrowserViewController();
    GridViewControllerProtocol* grid = mainGridViewController();
    NavigationController* navigation = current ? current->navigationController() : nullptr;
    if (!current || !grid || !navigation)
        return;
    // The link carries the tapped folder's row, whichever row the grid had selected.
    const ParentPtr link = grid->createParent();
    link->data = row;
    FileBrowserViewController* next =
        FileBrowserViewController::instantiateLevel(current, link, DialogScreenId);
    if (!next)
        return;
    // The settings are copied before the view is first asked for, because loadView and viewDidLoad
    // of the new level already read saveDialog and defaultFileName.
    next->saveDialog = current->saveDialog;
    next->type = current->type;
    next->setFileBrowserDelegate(current->fileBrowserDelegate());
    next->defaultFileName = current->defaultFileName;
    next->startupDir = current->startupDir;
    // Loading the new view fills its field with defaultFileName, so the typed text has to go in
    // afterwards. With the pattern *.txt and the typed name report, the next level still lists by
    // *.txt but shows report.
    const QString typed = current->typedFileName();
    navigation->pushViewController(next, true);
    // The pattern stays the default name; the field shows what the person typed.
    if (QLineEdit* field = next->view() ? next->fileName() : nullptr)
        field->setText(typed);
}

void RemoteFileBrowserDataController::saveTouched(QObject* button) {
    Q_UNUSED(button);
    const FileBrowserViewController* level = fileBrowserViewController();
    if (!level)
        return;
    const QString typed = level->typedFileName();
    if (typed.isEmpty()) {
        MessageHelper::ShowMessage(LocalizedStrings::InvalidFileName(), false);
        return;
    }
    // The first level has no folder row behind it, so folderColumn would give an empty name and
    // path for the target.
    if (isFirstLevel()) {
        MessageHelper::ShowMessage(LocalizedStrings::NoDrive(), false);
        return;
    }
    auto folder = std::make_shared<FileInfo>();
    folder->name = folderColumn(kNameColumn);
    folder->fullName = folderColumn(kPathColumn);
    // Unlike a tapped file, this record gets no fullName: the delegate receives the typed name and
    // the folder as parent, and has to combine them.
    auto file = std::make_shared<FileInfo>();
    file->name = typed;
    file->parent = folder;
    closeFileBrowse(file);
}

// The level is passed along with the record. Without a level or a delegate the choice is dropped
// silently.
void RemoteFileBrowserDataController::closeFileBrowse(const FileInfoPtr& file) {
    FileBrowserViewController* level = fileBrowserViewController();
    if (FileBrowserProtocol* delegate = level ? level->fileBrowserDelegate() : nullptr)
        delegate->fileBrowseCompleted(file, level);
}

void RemoteFileBrowserDataController::homeTouched(QObject* button) {
    Q_UNUSED(button);
    const FileBrowserViewController* level = fileBrowserViewController();
    if (FileBrowserProtocol* delegate = level ? level->fileBrowserDelegate() : nullptr)
        delegate->dismissPopup();
}

// ---- create, rename, delete ----

void RemoteFileBrowserDataController::addRow() {
    // Checked before the form opens, since addItem would have no parent path to send from this
    // level.
    if (isFirstLevel()) {
        MessageHelper::ShowMessage(LocalizedStrings::NoDrive(), false);
        return;
    }
    if (GridViewControllerProtocol* grid = mainGridViewController())
        grid->ShowDetail(QVariant::fromValue(std::make_shared<FileInfo>()));
}

void RemoteFileBrowserDataController::editRow() {
    GridViewControllerProtocol* grid = mainGridViewController();
    if (!grid)
        return;
    // The form edits a separate record holding just the name, so typing does not alter the listed
    // row. The path is read from the grid when the form is saved.
    auto item = std::make_shared<FileInfo>();
    item->name = columnOf(grid->selectedIndex(), kNameColumn);
    grid->ShowDetail(QVariant::fromValue(item), QStringLiteral("DirectoryDetailViewController"),
                     LocalizedStrings::getLocalizedString(QStringLiteral("Rename Item")));
}

// The form does not say what it was opened for, so the last button decides; with any other button
// value the call does nothing.
void RemoteFileBrowserDataController::saveRow(const QVariant& row, QObject* sender) {
    const FileInfoPtr item = remoteFileInfoOf(row);
    if (lastClickedButton == kAddButton)
        addItem(item, sender);
    else if (lastClickedButton == kEditButton)
        renameItem(item, sender);
}

void RemoteFileBrowserDataController::addItem(const FileInfoPtr& item, QObject* sender) {
    if (!item || item->name.isEmpty()) {
        MessageHelper::ShowMessage(LocalizedStrings::InvalidDirectory(), false);
        return;
    }
    // The form may be closed before the reply arrives. The guarded pointer is then null and
    // afterSave is skipped; a failed reply does not reach afterSave either.
    const QPointer<QObject> form(sender);
    callFileManager(QStringLiteral("CreateDirectory"), {folderColumn(kPathColumn), item->name}, [form] {
        if (form)
            Invocation::invoke(form.data(), QStringLiteral("afterSave"));
    });
}

void RemoteFileBrowserDataController::renameItem(const FileInfoPtr& item, QObject* sender) {
    if (!item || item->name.isEmpty()) {
        MessageHelper::ShowMessage(LocalizedStrings::InvalidName(), false);
        return;
    }
    // The row selected now, which may not be the one the form was opened for.
    const GridViewControllerProtocol* grid = mainGridViewController();
    const qint64 selected = grid ? grid->selectedIndex() : -1;
    if (!getRowData(selected).value<ResponseRowPtr>())
        return;
    // The file manager is told by this flag whether the item is a file. Renaming the file
    // C:\Work\a.txt sends its path, the bare new name b.txt and Yes; for a folder the flag is
    // empty.
    const QString flag = isFileRow(columnOf(selected, kTypeColumn)) ? QStringLiteral("Yes") : QString("");
    const QPointer<QObject> form(sender);
    callFileManager(QStringLiteral("Rename"), {columnOf(selected, kPathColumn), item->name, flag}, [form] {
        if (form)
            Invocation::invoke(form.data(), QStringLiteral("afterSave"));
    });
}

QString RemoteFileBrowserDataController::deleteMessage() {
    const GridViewControllerProtocol* grid = mainGridViewController();
    return LocalizedStrings::Delete(grid ? columnOf(grid->selectedIndex(), kNameColumn) : QString());
}

// Returns false even when the call was sent, because nothing has been deleted at that point. The
// listing changes through refreshView once a successful reply is in.
bool RemoteFileBrowserDataController::deleteRow() {
    const GridViewControllerProtocol* grid = mainGridViewController();
    const qint64 selected = grid ? grid->selectedIndex() : -1;
    if (!getRowData(selected).value<ResponseRowPtr>())
        return false;
    const QString flag = isFileRow(columnOf(selected, kTypeColumn)) ? QStringLiteral("Yes") : QString("");
    const QPointer<RemoteFileBrowserDataController> self(this);
    callFileManager(QStringLiteral("Delete"), {columnOf(selected, kPathColumn), flag}, [self] {
        if (self)
            self->refreshView();
    });
    return false;
}

void RemoteFileBrowserDataController::callFileManager(const QString& method, QVariantList parameters,
                                                      std::function<void()> done) {
    GridViewControllerProtocol* grid = mainGridViewController();
    QObject* delegate = grid ? grid->bridgeDelegate() : nullptr;
    // Pressed again while the same call is under way: the bridge carries it out once.
    if (BridgeCaller::isRunning(delegate, FileManagerType, method, parameters))
        return;
    // Guards the follow-up step only: if the level is closed before the reply, the message still
    // appears but done is not run, and so no afterSave or refresh happens.
    const QPointer<RemoteFileBrowserDataController> self(this);
    BridgeCaller::InvokeAppSingle(
        FileManagerType, method, parameters, delegate,
        [self, done = std::move(done)](const BridgeResponsePtr& response) {
            const SingleResponsePtr reply = response ? response->singleResponse : nullptr;
            // A failed reply has had its message shown by the bridge client.
            if (!reply || !reply->Success)
                return;
            // A reply without rows still succeeded: it says so plainly.
            const QString text = reply->Rows.isEmpty() || reply->Rows.first().toString().isEmpty()
                                     ? LocalizedStrings::OperationSuccessful()
                                     : reply->Rows.first().toString();
            MessageHelper::ShowMessage(text, false);
            if (self && done)
                done();
        },
        QVariant(0));
}
