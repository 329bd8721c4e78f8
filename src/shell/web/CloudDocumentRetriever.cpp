/*
 * Hands a document request to an installed fetch function, or checks the local documents folder
 * when none is installed. The local check is queued to the main thread, and there a failure is
 * shown before the handler hears false.
 */
#include "shell/web/CloudDocumentRetriever.h"

#include "core/messages/MessageHelper.h"
#include "platform/CloudDocuments.h"
#include "platform/Dispatch.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Built at first use, so a fetch can be installed whatever the order of static initialisation.
CloudDocumentRetriever::Retrieve& replacement() {
    static CloudDocumentRetriever::Retrieve instance;
    return instance;
}

// The local container: a plain name of a file that is there.
void retrieveLocally(const QString& fileName, CloudDocumentRetriever::Handler handler) {
    Dispatch::dispatchMain([fileName, handler = std::move(handler)] {
        ErrorInfo error;
        // The name is checked before a path is made from it; a folder of that name also counts as
        // not found.
        if (!CloudDocuments::isValidDocumentName(fileName))
            error = {QStringLiteral("CloudDocuments"), 1,
                     QStringLiteral("\"%1\" is not the name of a cloud document.").arg(fileName)};
        else if (!QFileInfo(CloudDocumentRetriever::documentPath(fileName)).isFile())
            error = {QStringLiteral("CloudDocuments"), 2,
                     QStringLiteral("The cloud document \"%1\" could not be found.").arg(fileName)};
        if (!error.isNull())
            MessageHelper::ShowError(error);
        // Calling an empty std::function throws, so a request without a handler ends here.
        if (handler)
            handler(error.isNull());
    });
}

} // namespace

void CloudDocumentRetriever::retrieveDocuemnt(const QString& fileName, Handler handler) {
    if (const Retrieve& retrieve = replacement())
        retrieve(fileName, std::move(handler));
    else
        retrieveLocally(fileName, std::move(handler));
}

QString CloudDocumentRetriever::documentPath(const QString& fileName) {
    return QDir(CloudDocuments::documentsPath()).filePath(fileName);
}

CloudDocumentRetriever::Retrieve CloudDocumentRetriever::setRetriever(Retrieve retrieve) {
    Retrieve previous = std::move(replacement());
    replacement() = std::move(retrieve);
    return previous;
}
