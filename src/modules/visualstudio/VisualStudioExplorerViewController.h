#pragma once

#include "core/files/FileInfo.h"
#include "shell/controllers/MainCollectionViewController.h"

class VisualStudioExplorerProtocol;

// One level of the solution explorer panel: the root lists the solution, deeper levels the children of
// the row they were opened from, each pushed on the panel's own navigation stack.
class VisualStudioExplorerViewController : public MainCollectionViewController {
    Q_OBJECT
public:
    explicit VisualStudioExplorerViewController(VisualStudioExplorerProtocol* workspace,
                                                QObject* parent = nullptr);

    FileInfoPtr solution; // the root's only
    VisualStudioExplorerProtocol* workspace() const { return workspace_; }

protected:
    void initProperties() override;
    void viewDidLoad() override;

private:
    VisualStudioExplorerProtocol* workspace_;
};
