#pragma once

#include "platform/ErrorInfo.h"

#include <QByteArray>
#include <QString>
#include <functional>

// The cloud documents container. On the desktop it is a local folder under the app's data folder,
// reached with the same calls: a document is named by its file name alone and is saved and closed with
// its contents.
class CloudDocuments {
public:
    // A saved document: its name in the container and where it lies.
    struct Document {
        QString fileName;
        QString path;
    };
    // Runs on the background pool once the document is saved and closed, or has failed.
    using SaveCompletion =
        std::function<void(const Document& document, const QByteArray& contents, const ErrorInfo& error)>;

    CloudDocuments() = delete;

    // "<app data>/Cloud/Documents", created when missing.
    static QString documentsPath();
    // A plain file name: no folder part, not "." or "..", not empty.
    static bool isValidDocumentName(const QString& fileName);
    // Writes the document atomically on the background pool, then runs the completion there. A name that
    // is not a plain file name fails without writing.
    static void saveAndCloseDocument(const QString& fileName, const QByteArray& contents,
                                     SaveCompletion completion);
};
