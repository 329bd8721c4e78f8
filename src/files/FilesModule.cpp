/*
 * Registers the data controllers of the file browsers and the dialog's controller, and sets up the
 * two hooks they depend on: the dialog's scene and the retriever for cloud documents.
 */
#include "files/FilesModule.h"

#include "files/CloudDocumentOperations.h"
#include "files/CloudFileBrowserDataController.h"
#include "files/FileBrowserDataController.h"
#include "files/FileBrowserViewController.h"
#include "files/GeneralCloudFileBrowserController.h"
#include "files/LocalFileBroswerDataController.h"
#include "files/RemoteFileBrowserDataController.h"
#include "framework/registry/ClassRegistry.h"
#include "platform/ui/Storyboard.h"
#include "shell/web/CloudDocumentRetriever.h"

void registerFilesModule() {
    ClassRegistry::registerClass<FileBrowserDataController>();
    ClassRegistry::registerClass<LocalFileBroswerDataController>();
    ClassRegistry::registerClass<RemoteFileBrowserDataController>();
    ClassRegistry::registerClass<CloudFileBrowserDataController>();
    ClassRegistry::registerClass<GeneralCloudFileBrowserController>();
    ClassRegistry::registerClass<FileBrowserViewController>();
    // FileBrowserViewController::instantiateLevel looks the scene up by this identifier, so both
    // must use the same constant. The factory makes a new controller without a parent for each
    // request, so levels share no state through it.
    Storyboard::main().registerScene(FileBrowserViewController::SceneIdentifier,
                                     [] { return new FileBrowserViewController; });
    // A cloud document is previewed only once fetched, and never while it is in conflict.
    CloudDocumentRetriever::setRetriever(&CloudDocumentOperations::retrieveDocuemnt);
}
