#include "files/CloudFileBrowserDataController.h"

#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "files/CloudDocumentOperations.h"
#include "files/FileBrowserViewController.h"
#include "framework/data/GridViewControllerProtocol.h"
#include "platform/Dispatch.h"

namespace {
const QString kDocumentImage = QStringLiteral("workitems");
} // namespace

CloudFileBrowserDataController::CloudFileBrowserDataController(QObject* parent)
    : FileBrowserDataController(parent) {}

void CloudFileBrowserDataController::loadData(const ParentPtr& parent) {
    Q_UNUSED(parent);
    if (!iCloud) {
        iCloud = CloudDocumentSync::sharedInstance();
        metadataList.clear();
        metadataIndex_.clear();
    }
    // A dialog kept for reuse must hear of the list again after another screen took the helper.
    if (iCloud->delegate() != this)
        iCloud->setDelegate(this);
    iCloud->updateFileList();
}

void CloudFileBrowserDataController::fileListReceived(const QList<CloudDocumentMetadata>& metadata,
                                                      const QStringList& names) {
    rows.clear();
    rows.reserve(names.size());
    metadataIndex_.clear();
    for (const QString& name : names)
        rows.append(name);
    metadataList = metadata;
    for (qsizetype i = 0; i < metadataList.size(); ++i)
        metadataIndex_.insert(metadataList.at(i).fileName, i);
    // As after any load: the search is taken again from the new names, a selection beyond them goes, and
    // the grid is drawn.
    if (GridViewControllerProtocol* grid = mainGridViewController())
        grid->afterLoad();
}

QString CloudFileBrowserDataController::rowName(const QVariant& row) const {
    return row.metaType() == QMetaType::fromType<QString>() ? row.toString() : QString();
}

QString CloudFileBrowserDataController::documentAt(qint64 index) const {
    return rowName(getRowData(index));
}

GMGridDataPtr CloudFileBrowserDataController::getGMGridData(qint64 index) {
    const QString name = documentAt(index);
    if (name.isNull())
        return nullptr;
    // Looked up by name: under a search the shown index is no index into the helper's list.
    const qsizetype at = metadataIndex_.value(name, -1);
    auto item = std::make_shared<GMGridData>(at >= 0 ? QVariant::fromValue(metadataList.at(at)) : QVariant());
    item->Menu = name;
    item->Image = getDynamicImage(index);
    return item;
}

QString CloudFileBrowserDataController::getDynamicImage(qint64 index) {
    Q_UNUSED(index);
    return kDocumentImage;
}

bool CloudFileBrowserDataController::deleteRow() {
    GridViewControllerProtocol* grid = mainGridViewController();
    const QString name = grid ? documentAt(grid->selectedIndex()) : QString();
    if (name.isEmpty())
        return false;
    grid->showHud();
    const QPointer<CloudFileBrowserDataController> self(this);
    Dispatch::dispatchBackground([self, name] {
        CloudDocumentOperations::deleteDocument(name, [self](const ErrorInfo&) {
            GridViewControllerProtocol* screen = self ? self->mainGridViewController() : nullptr;
            if (!screen)
                return;
            screen->hideHud();
            screen->setSelectedIndex(-1);
        });
    });
    // The list changes when the helper reports it.
    return false;
}

void CloudFileBrowserDataController::tapOnDisclosure(qint64 index) {
    Q_UNUSED(index);
}

void CloudFileBrowserDataController::saveTouched(QObject* button) {
    Q_UNUSED(button);
    // The name becomes a file of the container: it must be one plain name inside it.
    const std::optional<QString> typed = nameToSave();
    if (!typed)
        return;
    CloudDocumentSync* sync = iCloud ? iCloud.data() : CloudDocumentSync::sharedInstance();
    if (dialog()->saveDialog && sync->fileExistInCloud(*typed)) {
        MessageHelper::ShowMessage(LocalizedStrings::FileAlreadyExists(), false);
        return;
    }
    auto file = std::make_shared<FileInfo>();
    file->name = *typed;
    closeFileBrowse(file);
}
