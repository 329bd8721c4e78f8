/*
 * Ties one explorer level to its workspace and gives it a title when its view loads.
 */
#include "modules/visualstudio/VisualStudioExplorerViewController.h"

#include "modules/visualstudio/VisualStudioExplorerDataController.h"

// The pointer is only stored and never deleted here, so the workspace must outlive the level.
VisualStudioExplorerViewController::VisualStudioExplorerViewController(
    VisualStudioExplorerProtocol* workspace, QObject* parent)
    : MainCollectionViewController(parent), workspace_(workspace) {}

void VisualStudioExplorerViewController::initProperties() {
    MainCollectionViewController::initProperties();
    // The level lists through the workspace's solution, so it must know it before the first load.
    if (auto* explorer = qobject_cast<VisualStudioExplorerDataController*>(dataController.get()))
        explorer->workspace = workspace_;
}

void VisualStudioExplorerViewController::viewDidLoad() {
    MainCollectionViewController::viewDidLoad();
    auto* explorer = qobject_cast<VisualStudioExplorerDataController*>(dataController.get());
    // A deeper level leaves solution null and takes its title from the data controller, so the
    // root's must be set before its view loads.
    if (solution)
        setTitle(solution->name);
    else if (explorer)
        setTitle(explorer->getTitle());
}
