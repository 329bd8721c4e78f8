#pragma once

#include "core/files/FileInfo.h"
#include "framework/data/TableDataController.h"

#include <QStringList>
#include <QVariantList>
#include <optional>

class FileBrowserViewController;

// The local open and save dialog: lists one folder of the application's documents, goes into folders,
// makes and deletes them, and turns the Save button or a chosen file into the dialog's result. Its rows
// are FileInfo records of the folder shown. Indexes are those of the rows shown, search or not.
class FileBrowserDataController : public TableDataController {
    Q_OBJECT
public:
    static inline const QString DialogScreenId = QStringLiteral("SCREEN_FILE_BROWSER");

    Q_INVOKABLE explicit FileBrowserDataController(QObject* parent = nullptr);

    // A name a person may type for an entry of the folder shown: not empty or blanks only, not "." or "..",
    // without "/", control characters or line and paragraph separators, so it names exactly one entry
    // inside that folder on one line.
    static bool isAcceptableName(const QString& name);

    // The folder shown: the record the screen was opened for, or the documents folder at the first level
    // (whatever else the opener's link holds).
    FileInfoPtr currentFolder() const;
    // The record of a shown row; null outside them.
    FileInfoPtr fileAt(qint64 index) const;
    // The dialog level this controller serves; null on a screen that is no dialog.
    FileBrowserViewController* dialog() const;

    void loadData(const ParentPtr& parent) override;
    GMGridDataPtr getGMGridData(qint64 index) override;
    Q_INVOKABLE QString getDynamicImage(qint64 index);
    Q_INVOKABLE QStringList columnHeaders();
    Q_INVOKABLE QVariantList columnWidths();
    Q_INVOKABLE QVariantList columnValues(qint64 index);
    // Keeps the loaded rows whose name holds the text, ignoring case and accents; reads no disk.
    Q_INVOKABLE void searchData(const QString& text) override;

    // A new folder record in the folder shown, named in the folder-name form.
    Q_INVOKABLE void addRow();
    // The form's Save: makes the folder, says so and closes the form; a bad name keeps the form open.
    Q_INVOKABLE void saveRow(const QVariant& row, QObject* sender);
    // Removes the selected entry, a folder with all it holds; true when the list should reload.
    Q_INVOKABLE bool deleteRow();
    // A folder opens as the next level of the dialog; a file is the dialog's result, unless a save dialog
    // could only fail to write it (a link to nothing, a file that may not be written), which is told.
    Q_INVOKABLE void tapOnDisclosure(qint64 index) override;
    // The Save button: the typed name in the folder shown, or "Invalid File Name.", or why a save there
    // could only fail (a folder of that name, a link to nothing), the dialog staying open.
    Q_INVOKABLE void saveTouched(QObject* button);
    // Closes the dialog (pops back to the delegate on the current stack, else dismisses its popup),
    // then hands the record to the delegate. Nothing happens once the delegate is gone.
    Q_INVOKABLE virtual void closeFileBrowse(const FileInfoPtr& file);

protected:
    // The name typed in the dialog's level, checked for its Save button; none on a screen that is no
    // dialog, or after saying "Invalid File Name." for a bad name.
    std::optional<QString> nameToSave() const;
    // Says why a save to the path could only fail (a folder, a link to nothing, a file that may not be
    // written), the dialog staying open; false when nothing refuses it.
    static bool refusedSave(const QString& path);
    // The name a row is shown, listed and searched by: the record's name here.
    virtual QString rowName(const QVariant& row) const;
    // Pushes a new FileBrowserViewController for the folder, with that screen; a dialog's level takes the
    // mode, the delegate and the text now in the file-name field.
    FileBrowserViewController* openFolder(const FileInfoPtr& folder, const QString& screenId);
};
