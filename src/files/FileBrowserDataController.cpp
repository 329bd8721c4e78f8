/*
 * Lists a folder as rows and turns a tap or a typed name into the file handed to the dialog's
 * delegate. loadData stores the entries as FileInfoPtr variants, and tiles, columns, search,
 * deletion and taps read them back through fileInfoOf. The folder shown is not kept in a field but
 * read from the parent link, which is also how openFolder passes a folder to the next level. A
 * save checks the name, then the path, and reaches closeFileBrowse only when both pass.
 */
#include "files/FileBrowserDataController.h"

#include "core/files/FileManager.h"
#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "files/FileBrowserViewController.h"
#include "framework/data/GridViewControllerProtocol.h"
#include "framework/factory/BridgeScreenFactory.h"
#include "framework/registry/Invocation.h"
#include "platform/AtomicFile.h"
#include "platform/NavigationController.h"
#include "platform/ui/Storyboard.h"

#include <QDebug>
#include <exception>

namespace {
const QString kFolderImage = QStringLiteral("adbuiltin");
const QString kFileImage = QStringLiteral("workitems");
constexpr int kNameColumnWidth = 200;

// The type must match exactly: an invalid variant or one of another type gives null, so a caller
// needs just one null check.
FileInfoPtr fileInfoOf(const QVariant& value) {
    return value.metaType() == QMetaType::fromType<FileInfoPtr>() ? value.value<FileInfoPtr>() : nullptr;
}
} // namespace

FileBrowserDataController::FileBrowserDataController(QObject* parent) : TableDataController(parent) {}

// The name is only tested, never trimmed, so blanks around other characters stay part of it.
bool FileBrowserDataController::isAcceptableName(const QString& name) {
    // Blanks alone name nothing the user could find again, and would blank the title they become.
    if (!FileManager::isValidEntryName(name) || name.trimmed().isEmpty())
        return false;
    // The line and paragraph separators break a name across lines as a line break does.
    for (const QChar c : name) {
        // A tab is Other_Control and refuses the name, as does U+2028, the line separator; an
        // ordinary space is Separator_Space and passes.
        const QChar::Category kind = c.category();
        if (kind == QChar::Other_Control || kind == QChar::Separator_Line ||
            kind == QChar::Separator_Paragraph)
            return false;
    }
    return true;
}

// Each missing step passes null to the next, so the single fallback at the end covers no grid, no
// link and a link holding something else.
FileInfoPtr FileBrowserDataController::currentFolder() const {
    const GridViewControllerProtocol* grid = mainGridViewController();
    const ParentPtr link = grid ? grid->parentLink() : nullptr;
    const FileInfoPtr folder = link ? fileInfoOf(link->data) : nullptr;
    return folder ? folder : FileManager::getHomeDirectory();
}

FileInfoPtr FileBrowserDataController::fileAt(qint64 index) const {
    return fileInfoOf(getRowData(index));
}

FileBrowserViewController* FileBrowserDataController::dialog() const {
    return qobject_cast<FileBrowserViewController*>(viewController());
}

// ---- listing ----

void FileBrowserDataController::loadData(const ParentPtr& parent) {
    // Cleared before the folder is read, so a failed read leaves an empty list and not the entries
    // of an earlier load.
    rows.clear();
    const FileInfoPtr folder = parent ? fileInfoOf(parent->data) : nullptr;
    try {
        const QList<FileInfoPtr> entries =
            folder ? FileManager::getChilds(folder) : FileManager::getHomeDirectoryContents();
        rows.reserve(entries.size());
        for (const FileInfoPtr& entry : entries)
            rows.append(QVariant::fromValue(entry));
    } catch (const std::exception& error) {
        MessageHelper::ShowException(error);
    }
}

GMGridDataPtr FileBrowserDataController::getGMGridData(qint64 index) {
    const QVariant row = getRowData(index);
    const FileInfoPtr entry = fileInfoOf(row);
    if (!entry)
        return nullptr;
    auto item = std::make_shared<GMGridData>(row);
    item->Menu = entry->name;
    item->Image = getDynamicImage(index);
    return item;
}

QString FileBrowserDataController::getDynamicImage(qint64 index) {
    const FileInfoPtr entry = fileAt(index);
    // An index without a record gets the file image too, since the null test comes before isDir is
    // read.
    return entry && entry->isDir ? kFolderImage : kFileImage;
}

// Headers, widths and values describe the same single column; another column has to be added to
// all three at the same position.
QStringList FileBrowserDataController::columnHeaders() {
    return {LocalizedStrings::Name()};
}

QVariantList FileBrowserDataController::columnWidths() {
    return {kNameColumnWidth};
}

QVariantList FileBrowserDataController::columnValues(qint64 index) {
    return {rowName(getRowData(index))};
}

QString FileBrowserDataController::rowName(const QVariant& row) const {
    const FileInfoPtr entry = fileInfoOf(row);
    return entry ? entry->name : QString();
}

void FileBrowserDataController::searchData(const QString& text) {
    // The test keeps this controller's own naming, so subclasses with other rows search alike.
    filterRows(text, [this, text](const QVariant& row) {
        // A null name marks a row without a record and drops it; an empty name is not null and is
        // still compared.
        const QString name = rowName(row);
        return !name.isNull() && containsFolded(name, text);
    });
}

// ---- new folder and delete ----

void FileBrowserDataController::addRow() {
    // Nothing is written to disk yet: the record has only its parent, and saveRow makes the
    // directory once the form has supplied the name.
    auto folder = std::make_shared<FileInfo>();
    folder->parent = currentFolder();
    if (GridViewControllerProtocol* grid = mainGridViewController())
        grid->ShowDetail(QVariant::fromValue(folder));
}

void FileBrowserDataController::saveRow(const QVariant& row, QObject* sender) {
    const FileInfoPtr folder = fileInfoOf(row);
    if (!folder || !isAcceptableName(folder->name)) {
        MessageHelper::ShowMessage(LocalizedStrings::InvalidDirectory(), false);
        return;
    }
    // A record from addRow already has its parent and keeps it; this fills in one that arrived
    // without.
    if (!folder->parent)
        folder->parent = currentFolder();
    try {
        // An existing entry of that name has been reported by the file manager; the form stays open.
        if (!FileManager::createDirectory(folder))
            return;
    } catch (const std::exception& error) {
        MessageHelper::ShowException(error);
        return;
    }
    MessageHelper::ShowMessage(LocalizedStrings::FolderCreated(), false);
    // Called by name, so the sender needs no type known here; it is reached only after the
    // directory was made, which is why a failure leaves the form open.
    if (sender)
        Invocation::invoke(sender, QStringLiteral("afterSave"));
}

bool FileBrowserDataController::deleteRow() {
    const GridViewControllerProtocol* grid = mainGridViewController();
    // With nothing selected the index, such as -1, has no record, so the method ends before
    // touching the disk.
    const FileInfoPtr entry = grid ? fileAt(grid->selectedIndex()) : nullptr;
    if (!entry)
        return false;
    try {
        FileManager::removeFileInfo(entry);
    } catch (const std::exception& error) {
        MessageHelper::ShowException(error);
        return false;
    }
    return true;
}

// ---- the dialog ----

void FileBrowserDataController::tapOnDisclosure(qint64 index) {
    const FileInfoPtr entry = fileAt(index);
    if (!entry)
        return;
    if (entry->isDir) {
        openFolder(entry, DialogScreenId);
        return;
    }
    // Only a save dialog tests the path; when opening, the file goes straight on as the result.
    const FileBrowserViewController* level = dialog();
    if (level && level->saveDialog && refusedSave(entry->fullName))
        return;
    closeFileBrowse(entry);
}

// True means a message has been shown and the caller must stop; a null ErrorInfo is no objection.
bool FileBrowserDataController::refusedSave(const QString& path) {
    const ErrorInfo refused = AtomicFile::refusal(path);
    if (refused.isNull())
        return false;
    MessageHelper::ShowMessage(refused.description, true);
    return true;
}

FileBrowserViewController* FileBrowserDataController::openFolder(const FileInfoPtr& folder,
                                                                 const QString& screenId) {
    auto* current = qobject_cast<BaseViewController*>(viewController());
    GridViewControllerProtocol* grid = mainGridViewController();
    NavigationController* navigation = current ? current->navigationController() : nullptr;
    // Checked before anything is built, so a screen outside a navigation stack creates no level
    // that could not be pushed.
    if (!current || !grid || !navigation)
        return nullptr;
    // The link carries the folder itself, whichever row the grid had selected.
    const ParentPtr link = grid->createParent();
    link->data = QVariant::fromValue(folder);
    FileBrowserViewController* next = FileBrowserViewController::instantiateLevel(current, link, screenId);
    if (!next)
        return nullptr;
    next->setTitle(folder->name);
    // Copied before the push, so the new level is complete when it appears. Every level gets the
    // same delegate, so a file chosen several folders deep still reaches the screen that opened
    // the dialog.
    if (const FileBrowserViewController* level = dialog()) {
        next->saveDialog = level->saveDialog;
        next->setFileBrowserDelegate(level->fileBrowserDelegate());
        next->defaultFileName = level->typedFileName();
    }
    navigation->pushViewController(next, true);
    return next;
}

std::optional<QString> FileBrowserDataController::nameToSave() const {
    const FileBrowserViewController* level = dialog();
    if (!level)
        return std::nullopt;
    const QString typed = level->typedFileName();
    if (!isAcceptableName(typed)) {
        MessageHelper::ShowMessage(LocalizedStrings::InvalidFileName(), false);
        return std::nullopt;
    }
    return typed;
}

void FileBrowserDataController::saveTouched(QObject* button) {
    Q_UNUSED(button);
    const std::optional<QString> typed = nameToSave();
    if (!typed)
        return;
    auto file = std::make_shared<FileInfo>();
    file->name = *typed;
    file->parent = currentFolder();
    // For a folder "/docs/a" and the typed name "b.txt" this gives "/docs/a/b.txt"; the name check
    // has already excluded "/", so the file stays directly in that folder.
    file->fullName = file->parent->fullName + QLatin1Char('/') + *typed;
    if (refusedSave(file->fullName))
        return;
    closeFileBrowse(file);
}

// The delegate's dynamic type decides how the dialog closes: a screen is popped to or dismisses
// its popup, a data controller does so through its own screen, and another kind of delegate
// dismisses the level itself.
void FileBrowserDataController::closeFileBrowse(const FileInfoPtr& file) {
    FileBrowserViewController* level = dialog();
    FileBrowserProtocol* delegate = level ? level->fileBrowserDelegate() : nullptr;
    if (!delegate)
        return;
    NavigationController* navigation = level->navigationController();
    // Worked out before anything is popped, because popping changes the very stack it asks about.
    const bool onCurrentStack = navigation && BaseViewController::isInNavigationStack(level);
    if (auto* opener = dynamic_cast<ViewController*>(delegate)) {
        // Popping to the opener removes all levels at once: from opener, level 1, level 2 only the
        // opener remains.
        if (onCurrentStack)
            navigation->popToViewController(opener, true);
        else if (auto* screen = qobject_cast<BaseViewController*>(opener))
            screen->dismissPopup();
    } else if (auto* data = dynamic_cast<BaseDataController*>(delegate)) {
        // May be null when the controller has no screen; then nothing is popped or dismissed, but
        // the file is still delivered below.
        auto* owner = qobject_cast<ViewController*>(data->viewController());
        if (onCurrentStack && owner)
            navigation->popToViewController(owner, true);
        else if (auto* screen = qobject_cast<BaseViewController*>(owner))
            screen->dismissPopup();
    } else {
        delegate->dismissPopup(level);
    }
    // The popped levels go later, so the level is still there to be named as the sender.
    delegate->fileBrowseCompleted(file, level);
}
