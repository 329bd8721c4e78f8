/*
 * Lists, reads, deletes and checks documents in the container folder without blocking the caller,
 * apart from the direct lookup in fileExistInCloud. Each request queues a background job that
 * checks the name before it touches a path, and hands its outcome to the completion on the pool
 * thread. Lists take one more hop: reportList moves to the main thread and looks up the delegate
 * there. Updating the list and a successful delete both end in that report.
 */
#include "platform/CloudDocumentSync.h"

#include "platform/Dispatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString kSyncDomain = QStringLiteral("CloudDocuments");
const QString kConflictFolder = QStringLiteral(".conflicts");

ErrorInfo badNameError(const QString& fileName) {
    return ErrorInfo{kSyncDomain, 1,
                     QStringLiteral("\"%1\" is not the name of a cloud document.").arg(fileName)};
}

ErrorInfo missingDocumentError(const QString& fileName) {
    return ErrorInfo{kSyncDomain, 2,
                     QStringLiteral("The cloud document \"%1\" could not be found.").arg(fileName)};
}

// Every document of the container by name; hidden entries (the conflicting versions) are not documents.
QList<CloudDocumentMetadata> listContainer(const QString& folder) {
    QList<CloudDocumentMetadata> documents;
    // QDir::Files leaves out folders, so the conflict folder inside the container is not listed.
    // Sorting by name gives the delegate a stable order.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    documents.reserve(entries.size());
    for (const QFileInfo& entry : entries)
        documents.append({entry.fileName(), entry.filePath(), entry.size(), entry.lastModified()});
    return documents;
}
} // namespace

CloudDocumentSync* CloudDocumentSync::sharedInstance() {
    // The instance is never deleted, so the jobs that capture this can still use it however late
    // they run.
    static CloudDocumentSync* instance = new CloudDocumentSync;
    return instance;
}

void CloudDocumentSync::setDelegate(CloudDocumentSyncDelegate* delegate) {
    delegate_ = delegate;
    // Only a delegate that is also a QObject can be tracked. Any other kind has to be unset with
    // setDelegate(nullptr) before it is destroyed, as its raw pointer would otherwise still be
    // returned.
    delegateObject_ = dynamic_cast<QObject*>(delegate);
    // A null QPointer alone is ambiguous: the delegate may never have been a QObject, or may have
    // been one and be gone. The flag tells the two apart for delegate().
    delegateIsObject_ = delegateObject_ != nullptr;
}

CloudDocumentSyncDelegate* CloudDocumentSync::delegate() const {
    return delegateIsObject_ && !delegateObject_ ? nullptr : delegate_;
}

void CloudDocumentSync::reportList(const QList<CloudDocumentMetadata>& metadata) {
    // The delegate is fetched when the main thread runs this, not when it is queued, so one
    // replaced or destroyed in between gets no call. The list is captured by value because the
    // pool job may have finished by then.
    Dispatch::dispatchMain([this, metadata] {
        CloudDocumentSyncDelegate* target = delegate();
        if (!target)
            return;
        QStringList names;
        names.reserve(metadata.size());
        for (const CloudDocumentMetadata& document : metadata)
            names.append(document.fileName);
        target->fileListReceived(metadata, names);
    });
}

void CloudDocumentSync::updateFileList() {
    const QString folder = CloudDocuments::documentsPath();
    Dispatch::dispatchBackground([this, folder] { reportList(listContainer(folder)); });
}

bool CloudDocumentSync::fileExistInCloud(const QString& fileName) const {
    // The name is checked first, so a name such as "../x" is false without a look at the disk. A
    // folder of that name is false too.
    return CloudDocuments::isValidDocumentName(fileName) &&
           QFileInfo(QDir(CloudDocuments::documentsPath()).filePath(fileName)).isFile();
}

void CloudDocumentSync::deleteDocument(const QString& fileName, ErrorCompletion completion) {
    const QString folder = CloudDocuments::documentsPath();
    Dispatch::dispatchBackground([this, fileName, folder, completion] {
        ErrorInfo error;
        // The name must not lead out of the container.
        if (!CloudDocuments::isValidDocumentName(fileName)) {
            error = badNameError(fileName);
        } else {
            // The conflicting version goes only after the document itself has been removed, so a
            // failed delete leaves both in place.
            const QString path = QDir(folder).filePath(fileName);
            if (!QFileInfo(path).isFile())
                error = missingDocumentError(fileName);
            else if (!QFile::remove(path))
                error = ErrorInfo{
                    kSyncDomain, 3,
                    QStringLiteral("The cloud document \"%1\" could not be deleted.").arg(fileName)};
            else
                QFile::remove(conflictVersionPath(fileName));
        }
        // The completion runs before the new list is reported. A failed delete reports no list,
        // since the container has not changed.
        if (completion)
            completion(error);
        if (error.isNull())
            reportList(listContainer(folder));
    });
}

void CloudDocumentSync::retrieveDocument(const QString& fileName, RetrieveCompletion completion) {
    const QString folder = CloudDocuments::documentsPath();
    Dispatch::dispatchBackground([fileName, folder, completion] {
        // The path stays empty when the name is refused. For a missing or unreadable file it is
        // filled in, but the data is empty, so the error is what tells a failure from an empty
        // document.
        CloudDocuments::Document document{fileName, QString()};
        QByteArray data;
        ErrorInfo error;
        if (!CloudDocuments::isValidDocumentName(fileName)) {
            error = badNameError(fileName);
        } else {
            document.path = QDir(folder).filePath(fileName);
            QFile file(document.path);
            if (!file.exists())
                error = missingDocumentError(fileName);
            else if (!file.open(QIODevice::ReadOnly))
                error = ErrorInfo{kSyncDomain, 4, file.errorString()};
            else
                data = file.readAll();
        }
        if (completion)
            completion(document, data, error);
    });
}

void CloudDocumentSync::documentState(const QString& fileName, StateCompletion completion) {
    Dispatch::dispatchBackground([fileName, completion] {
        ErrorInfo error;
        // The state is still Normal when an error is reported, so a completion has to look at the
        // error first. Only Normal and InConflict are produced here.
        int state = Normal;
        if (!CloudDocuments::isValidDocumentName(fileName))
            error = badNameError(fileName);
        else if (!QFileInfo(QDir(CloudDocuments::documentsPath()).filePath(fileName)).isFile())
            error = missingDocumentError(fileName);
        else if (QFileInfo(conflictVersionPath(fileName)).isFile())
            state = InConflict;
        if (completion)
            completion(state, error);
    });
}

QString CloudDocumentSync::conflictVersionPath(const QString& fileName) {
    // Does not check the name itself; deleteDocument and documentState call it only with names
    // that have passed isValidDocumentName.
    return QDir(CloudDocuments::documentsPath()).filePath(kConflictFolder + QLatin1Char('/') + fileName);
}
