#pragma once

#include <QHash>
#include <QString>
#include <functional>

class ViewController;

// Scenes by identifier and push transitions by identifier. The shell fills the main storyboard at
// start-up; an unknown identifier is logged and yields nothing.
class Storyboard {
public:
    using SceneFactory = std::function<ViewController*()>;

    static Storyboard& main();

    void registerScene(const QString& sceneId, SceneFactory factory);
    // A push transition that opens a new controller of that scene.
    void registerSegue(const QString& segueId, const QString& sceneId);
    void setInitialScene(const QString& sceneId) { initialScene_ = sceneId; }

    bool hasScene(const QString& sceneId) const { return scenes_.contains(sceneId); }
    QString sceneForSegue(const QString& segueId) const { return segues_.value(segueId); }
    QString initialScene() const { return initialScene_; }

    // A new controller owned by the caller, with this storyboard set; null for an unknown scene.
    ViewController* instantiateViewControllerWithIdentifier(const QString& sceneId);
    ViewController* instantiateInitialViewController();

    void resetForTesting();

private:
    QHash<QString, SceneFactory> scenes_;
    QHash<QString, QString> segues_;
    QString initialScene_;
};
