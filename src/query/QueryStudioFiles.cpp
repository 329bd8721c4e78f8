// Query files of the studio: the local dialog's answer, saving (asking before overwriting) and opening.
#include "query/QueryStudioViewController.h"

#include "core/files/FileManager.h"
#include "core/messages/AlertViewHelper.h"
#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "platform/AtomicFile.h"
#include "query/QueryGuard.h"
#include "query/QueryStudioContentViewController.h"
#include "shell/presentation/FileBrowserDialog.h"
#include "shell/tabs/MultiTabView.h"

#include <QPlainTextEdit>

void QueryStudioViewController::fileBrowseCompleted(const FileInfoPtr& file, QObject* sender) {
    QueryGuard::run("fileDialog", [this, file, sender] {
        const auto* dialog = dynamic_cast<const FileBrowserDialog*>(sender);
        if (dialog && dialog->saveDialog)
            saveQuery(file);
        else
            openQuery(file);
    });
}

void QueryStudioViewController::saveQuery(const FileInfoPtr& file) {
    const QueryStudioContentViewController* content = contentController();
    if (!content || content->queryText().isEmpty()) {
        MessageHelper::ShowMessage(LocalizedStrings::QueryInvalid(), false);
        return;
    }
    saveFileInfo = file;
    // What the write could only fail on (a folder of that name, a link to nothing) is said at once, unasked.
    if (file && file->parent) {
        const ErrorInfo refused = AtomicFile::refusal(file->parent->fullName + QLatin1Char('/') + file->name);
        if (!refused.isNull()) {
            MessageHelper::ShowMessage(refused.description, true);
            return;
        }
    }
    if (FileManager::isFileExists(file)) {
        AlertViewHelper::showAlertWithTitle(LocalizedStrings::Confirmation(),
                                            LocalizedStrings::FileAlreadyExistsOverwrite(), this,
                                            OverwriteAlertTag);
        return;
    }
    localSaveFile();
}

// The write replaces the file whole or not at all; a failure leaves the title and says why.
void QueryStudioViewController::localSaveFile() {
    const TabPagePtr shown = fromTab();
    const QueryStudioContentViewController* content = contentOf(shown);
    if (!content || !saveFileInfo)
        return;
    FileManager::writeToTextFile(saveFileInfo, content->queryText());
    shown->title = saveFileInfo->name;
    multiTab_->refreshTitle();
    MessageHelper::ShowMessage(LocalizedStrings::SaveSuccess(), false);
}

void QueryStudioViewController::openQuery(const FileInfoPtr& file) {
    // Read first: a file that cannot be read adds no tab.
    const QString text = FileManager::readtTextFile(file);
    QueryStudioContentViewController* content = addQueryPage(file->name);
    // Shown before the text goes in: a long text is laid out once, for the page it shows in.
    multiTab_->selectLastTab();
    content->setQueryText(text);
    // The keyboard goes with what the user chose: into the opened query.
    if (QPlainTextEdit* query = content->query(); query && query->isVisible())
        query->setFocus(Qt::OtherFocusReason);
}
