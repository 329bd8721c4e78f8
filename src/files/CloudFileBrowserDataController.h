#pragma once

#include "files/FileBrowserDataController.h"
#include "platform/CloudDocumentSync.h"

#include <QHash>
#include <QPointer>

// The cloud save dialog: lists the documents of the cloud container by name, deletes them, and turns
// the Save button into the name to write there. The container is flat: no folders, no folder form. The
// rows are the document names; the list arrives from the synchronisation helper after each load and
// whenever the container changes.
class CloudFileBrowserDataController : public FileBrowserDataController, public CloudDocumentSyncDelegate {
    Q_OBJECT
public:
    static inline const QString DialogScreenId = QStringLiteral("SCREEN_CLOUD_FILE_BROWSER_ID");

    Q_INVOKABLE explicit CloudFileBrowserDataController(QObject* parent = nullptr);

    // The helper's record of each document, in the order of the rows.
    QList<CloudDocumentMetadata> metadataList;
    // The helper, taken on the first load.
    QPointer<CloudDocumentSync> iCloud;

    // Asks the helper for the list; the grid fills when it answers.
    void loadData(const ParentPtr& parent) override;
    void fileListReceived(const QList<CloudDocumentMetadata>& metadata, const QStringList& names) override;

    // The document's record (none when unknown), its name and the file image.
    GMGridDataPtr getGMGridData(qint64 index) override;
    Q_INVOKABLE QString getDynamicImage(qint64 index);
    // 1: a delete button on each tile.
    Q_INVOKABLE int tilesButtons() const { return 1; }
    // The name of a shown row; empty outside them.
    QString documentAt(qint64 index) const;

    // Deletes the selected document under the progress overlay; the list follows from the helper.
    Q_INVOKABLE bool deleteRow();
    // A tap only selects the document.
    Q_INVOKABLE void tapOnDisclosure(qint64 index) override;
    // The typed name, refused when it is no plain file name or, in a save dialog, already there.
    Q_INVOKABLE void saveTouched(QObject* button);

protected:
    QString rowName(const QVariant& row) const override;

private:
    QHash<QString, qsizetype> metadataIndex_;
};
