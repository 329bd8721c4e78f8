#pragma once

#include "shell/controllers/BaseViewController.h"

// Stands on the transition "QUERY_STUDIO" until the query studio does: shows, read-only, the text a
// module's action handed over. registerScriptStandIn() is the one place it is installed.
class ScriptStandInViewController : public BaseViewController {
    Q_OBJECT
public:
    static inline const QString SceneIdentifier = QStringLiteral("ScriptStandInViewController");

    explicit ScriptStandInViewController(QObject* parent = nullptr);

protected:
    void viewDidLoad() override;
};

// Installs the stand-in scene on "QUERY_STUDIO".
void registerScriptStandIn();
