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

#include <QFileInfo>
#include <QPlainTextEdit>

namespace {

// The file a path finally names, links followed; empty when there is none.
QString queryFileFinalPath(const FileInfoPtr& file) {
    if (!file || !file->parent)
        return {};
    return QFileInfo(file->parent->fullName + QLatin1Char('/') + file->name).canonicalFilePath();
}

bool overwritesInexactSource(const QueryStudioContentViewController& content, const FileInfoPtr& file) {
    if (content.inexactSourcePath.isEmpty())
        return false;
    return queryFileFinalPath(file) == content.inexactSourcePath;
}

} // namespace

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
        // Over the file the text was read from, the question says what the save cannot write back.
        QString question = LocalizedStrings::FileAlreadyExistsOverwrite();
        if (overwritesInexactSource(*content, file))
            question = content->inexactReading + QStringLiteral("\r\n") + question;
        AlertViewHelper::showAlertWithTitle(LocalizedStrings::Confirmation(), question, this,
                                            OverwriteAlertTag);
        return;
    }
    localSaveFile();
}

// The write replaces the file whole or not at all; a failure leaves the title and says why.
void QueryStudioViewController::localSaveFile() {
    const TabPagePtr shown = fromTab();
    QueryStudioContentViewController* content = contentOf(shown);
    if (!content || !saveFileInfo)
        return;
    const bool overSource = overwritesInexactSource(*content, saveFileInfo);
    FileManager::writeToTextFile(saveFileInfo, content->queryText());
    // The file now holds what the tab shows.
    if (overSource) {
        content->inexactSourcePath.clear();
        content->inexactReading.clear();
    }
    shown->title = saveFileInfo->name;
    multiTab_->refreshTitle();
    MessageHelper::ShowMessage(LocalizedStrings::SaveSuccess(), false);
}

void QueryStudioViewController::openQuery(const FileInfoPtr& file) {
    // Read first: a file that cannot be read adds no tab.
    const TextFileDecoding::DecodedText read = FileManager::readTextFileDecoded(file);
    QueryStudioContentViewController* content = addQueryPage(file->name);
    // Shown before the text goes in: a long text is laid out once, for the page it shows in.
    multiTab_->selectLastTab();
    content->setQueryText(read.text);
    if (!read.isExact()) {
        content->inexactSourcePath = queryFileFinalPath(file);
        content->inexactReading = FileManager::describeInexactReading(file->name, read);
        MessageHelper::ShowMessage(content->inexactReading, false);
    }
    // The keyboard goes with what the user chose: into the opened query.
    if (QPlainTextEdit* query = content->query(); query && query->isVisible())
        query->setFocus(Qt::OtherFocusReason);
}
