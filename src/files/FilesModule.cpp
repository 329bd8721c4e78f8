#include "files/FilesModule.h"

#include "files/FileBrowserDataController.h"
#include "files/FileBrowserViewController.h"
#include "files/LocalFileBroswerDataController.h"
#include "framework/registry/ClassRegistry.h"
#include "platform/ui/Storyboard.h"

void registerFilesModule() {
    ClassRegistry::registerClass<FileBrowserDataController>();
    ClassRegistry::registerClass<LocalFileBroswerDataController>();
    ClassRegistry::registerClass<FileBrowserViewController>();
    Storyboard::main().registerScene(FileBrowserViewController::SceneIdentifier,
                                     [] { return new FileBrowserViewController; });
}
