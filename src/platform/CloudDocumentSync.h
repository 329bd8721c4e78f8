#pragma once

#include "platform/CloudDocuments.h"
#include "platform/ErrorInfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

// What the container knows of one document.
struct CloudDocumentMetadata {
    QString fileName;
    QString path;
    qint64 size = 0;
    QDateTime modified;
};
Q_DECLARE_METATYPE(CloudDocumentMetadata)

// Told of the container's documents whenever the list is asked for or changes.
class CloudDocumentSyncDelegate {
public:
    virtual ~CloudDocumentSyncDelegate() = default;
    // The metadata and the names of every document, in the same order; on the main thread.
    virtual void fileListReceived(const QList<CloudDocumentMetadata>& metadata, const QStringList& names) = 0;
};

// The document synchronisation of the cloud container: lists, checks, fetches and deletes documents and
// reports their state. The container is a local folder (CloudDocuments::documentsPath()); another
// device's version of a document that conflicts with it lies in the hidden ".conflicts" folder beside it.
// File work runs on the background pool; completions run there too, the delegate's list on the main
// thread. The delegate is held weakly.
class CloudDocumentSync : public QObject {
    Q_OBJECT
public:
    // The states a document can be in; a conflicting version makes it InConflict.
    enum DocumentState { Normal = 0, Closed = 1, InConflict = 2, SavingError = 4 };

    using ErrorCompletion = std::function<void(const ErrorInfo& error)>;
    using RetrieveCompletion = std::function<void(const CloudDocuments::Document& document,
                                                  const QByteArray& data, const ErrorInfo& error)>;
    using StateCompletion = std::function<void(int state, const ErrorInfo& error)>;

    static CloudDocumentSync* sharedInstance();

    // A QObject delegate is forgotten when it goes; null stops the reports.
    void setDelegate(CloudDocumentSyncDelegate* delegate);
    CloudDocumentSyncDelegate* delegate() const;

    // Reads the container on the pool and reports the list to the delegate.
    void updateFileList();
    // True when a document of that plain name is in the container.
    bool fileExistInCloud(const QString& fileName) const;
    // Removes the document (and any conflicting version), then reports the new list.
    void deleteDocument(const QString& fileName, ErrorCompletion completion);
    // Reads the document's contents.
    void retrieveDocument(const QString& fileName, RetrieveCompletion completion);
    // The document's state by its file name.
    void documentState(const QString& fileName, StateCompletion completion);

    // Where another device's conflicting version of the document lies.
    static QString conflictVersionPath(const QString& fileName);

private:
    CloudDocumentSync() = default;
    void reportList(const QList<CloudDocumentMetadata>& metadata);

    CloudDocumentSyncDelegate* delegate_ = nullptr;
    QPointer<QObject> delegateObject_;
    bool delegateIsObject_ = false;
};
