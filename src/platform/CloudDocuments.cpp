/*
 * Maps plain document names to files in one local folder and saves them there. A save finds the
 * folder on the calling thread, then checks the name and writes on the pool, where the completion
 * gets the outcome.
 */
#include "platform/CloudDocuments.h"

#include "platform/AtomicFile.h"
#include "platform/Dispatch.h"

#include <QDir>
#include <QStandardPaths>

namespace {
const QString kDomain = QStringLiteral("CloudDocuments");

} // namespace

QString CloudDocuments::documentsPath() {
    // Qt builds this location from the organisation and application names, so both must be set
    // before the first call or the folder would be a different one.
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                         QStringLiteral("/Cloud/Documents");
    // A failure is only logged; the path is returned all the same.
    if (!QDir().mkpath(path))
        qWarning("Could not create the cloud documents folder %s", qPrintable(path));
    return path;
}

bool CloudDocuments::isValidDocumentName(const QString& fileName) {
    // Only the exact names "." and ".." are refused, so "..a" passes while "a/b" and "a\b" do not.
    return !fileName.isEmpty() && fileName != QLatin1String(".") && fileName != QLatin1String("..") &&
           !fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\'));
}

void CloudDocuments::saveAndCloseDocument(const QString& fileName, const QByteArray& contents,
                                          SaveCompletion completion) {
    const QString folder = documentsPath();
    Dispatch::dispatchBackground([fileName, contents, completion, folder] {
        Document document{fileName, QString()};
        ErrorInfo error;
        // The name comes from the user: it must not leave the container.
        if (!isValidDocumentName(fileName)) {
            error = ErrorInfo{kDomain, 1, QStringLiteral("Invalid document name \"%1\".").arg(fileName)};
        } else {
            document.path = QDir(folder).filePath(fileName);
            error = AtomicFile::write(document.path, contents);
        }
        if (completion)
            completion(document, contents, error);
    });
}
