#pragma once

#include <QString>
#include <functional>

// Fetches a cloud document before it is shown. The file browsers' layer puts its own fetch in at
// start-up; until then the documents folder on this machine answers. The handler runs on the main
// thread, on a later turn of the event loop, with true once the document can be read at documentPath.
class CloudDocumentRetriever {
public:
    using Handler = std::function<void(bool available)>;
    using Retrieve = std::function<void(const QString& fileName, Handler handler)>;

    CloudDocumentRetriever() = delete;

    // Failures are shown to the user by the fetch itself.
    static void retrieveDocuemnt(const QString& fileName, Handler handler);
    // Where the named document lies once fetched.
    static QString documentPath(const QString& fileName);
    // Returns the fetch it replaced; an empty one puts the local folder's back.
    static Retrieve setRetriever(Retrieve retrieve);
};
