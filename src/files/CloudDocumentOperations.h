#pragma once

#include "platform/ErrorInfo.h"

#include <QString>
#include <functional>

// The application's own operations on the cloud documents' synchronisation: fetching a document before
// it is shown and deleting one, each showing its failures to the user. Handlers run on the main thread.
class CloudDocumentOperations {
public:
    CloudDocumentOperations() = delete;

    // Fetches the document; false to the handler when it failed, its state could not be read (both
    // shown as errors) or it is in conflict ("Operation Failed." as information).
    static void retrieveDocuemnt(const QString& fileName, std::function<void(bool available)> handler);
    // Deletes the document; a failure is shown, then the handler gets it (null on success).
    static void deleteDocument(const QString& fileName, std::function<void(const ErrorInfo& error)> handler);
};
