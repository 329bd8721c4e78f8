#pragma once

#include "core/bridge/BridgeResponse.h"
#include "core/bridge/ResponseRow.h"
#include "core/files/FileInfo.h"
#include "framework/data/TableDataController.h"

class FileBrowserViewController;

// The remote open and save dialog: the drives and folders of the bridge machine, one level per screen,
// listed by the bridge's file manager, with creating, renaming and deleting there. The rows are the
// listing reply's rows ("Type", "Name", "Path"). The delegate closes the dialog itself.
class RemoteFileBrowserDataController : public TableDataController {
    Q_OBJECT
public:
    static inline const QString DialogScreenId = QStringLiteral("SCREEN_REMOTE_FILE_BROWSER");
    static inline const QString FileManagerType = QStringLiteral("Brenlow.Service.FileManager");

    Q_INVOKABLE explicit RemoteFileBrowserDataController(QObject* parent = nullptr);

    // The dialog level this controller serves; null on a screen that is no dialog.
    FileBrowserViewController* fileBrowserViewController() const;

    // [the start folder or the folder's "Path", the name pattern]: the listing's parameters.
    Q_INVOKABLE QVariantList fileBrowserParameters();
    bool isAsyncLoad() const override { return true; }

    GMGridDataPtr getGMGridData(qint64 index) override;
    // "workitems" for a file, "adbuiltin" for a drive or folder.
    Q_INVOKABLE QString getDynamicImage(qint64 index);

    // A folder opens as the next level; a file is the dialog's result.
    Q_INVOKABLE void tapOnDisclosure(qint64 index) override;
    // New folder in the folder shown; refused on the first level.
    Q_INVOKABLE void addRow();
    // Renames the selected item.
    Q_INVOKABLE void editRow() override;
    // The name form's Save: creates (after add) or renames (after edit).
    Q_INVOKABLE void saveRow(const QVariant& row, QObject* sender);
    Q_INVOKABLE QString deleteMessage();
    // Sends the delete; the level reloads only after a successful reply.
    Q_INVOKABLE bool deleteRow();
    // The Save button: the typed name in the folder shown.
    Q_INVOKABLE void saveTouched(QObject* button);
    // Hands the record to the delegate; the dialog stays open.
    Q_INVOKABLE void closeFileBrowse(const FileInfoPtr& file);
    // The delegate closes the whole dialog without a result.
    Q_INVOKABLE void homeTouched(QObject* button) override;

    // The first level lists the start folder: on a tablet its navigation controller holds only it, on a
    // phone the screen under it is no file browser.
    bool isFirstLevel() const;

private:
    void addItem(const FileInfoPtr& item, QObject* sender);
    void renameItem(const FileInfoPtr& item, QObject* sender);
    // A single call to the file manager; a successful reply's first row (or a plain success text when it
    // has none) is shown, then done runs while this controller is alive.
    void callFileManager(const QString& method, QVariantList parameters, std::function<void()> done);
    // A column of a shown row, or of the folder row this level was opened for.
    QString columnOf(qint64 index, const QString& column) const;
    QString folderColumn(const QString& column) const;
    static bool isFileRow(const QString& type);
};
