/*
 * Keeps maps from scene identifiers to factories and from segue identifiers to scene identifiers,
 * and builds controllers from them on request. Registering an identifier again replaces its
 * earlier entry.
 */
#include "platform/ui/Storyboard.h"

#include "platform/ui/ViewController.h"

#include <QDebug>

Storyboard& Storyboard::main() {
    static Storyboard storyboard;
    return storyboard;
}

void Storyboard::registerScene(const QString& sceneId, SceneFactory factory) {
    scenes_.insert(sceneId, std::move(factory));
}

void Storyboard::registerSegue(const QString& segueId, const QString& sceneId) {
    segues_.insert(segueId, sceneId);
}

ViewController* Storyboard::instantiateViewControllerWithIdentifier(const QString& sceneId) {
    const auto found = scenes_.constFind(sceneId);
    // An empty factory counts as unknown too, since calling an empty std::function throws.
    if (found == scenes_.constEnd() || !found.value()) {
        qWarning().noquote() << "No scene" << sceneId << "in the storyboard";
        return nullptr;
    }
    ViewController* controller = found.value()();
    // A factory may return null; that goes back to the caller without a log line.
    if (controller)
        controller->setStoryboard(this);
    return controller;
}

ViewController* Storyboard::instantiateInitialViewController() {
    return initialScene_.isEmpty() ? nullptr : instantiateViewControllerWithIdentifier(initialScene_);
}

void Storyboard::resetForTesting() {
    scenes_.clear();
    segues_.clear();
    initialScene_.clear();
}
