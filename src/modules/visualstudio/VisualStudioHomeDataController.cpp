/*
 * Handles two buttons of the workspace's toolbar: one pops the workspace off its navigation stack,
 * the other sends the text of the shown source page to the PC. Both reach the workspace through
 * viewController() and do nothing when that is not a VisualStudioViewController.
 */
#include "modules/visualstudio/VisualStudioHomeDataController.h"

#include "core/messages/MessageHelper.h"
#include "forms/modules/ModuleAction.h"
#include "framework/data/GridViewControllerProtocol.h"
#include "modules/visualstudio/SourceContentViewController.h"
#include "modules/visualstudio/VisualStudioViewController.h"
#include "platform/NavigationController.h"

namespace {

// Turns a null string into an empty one that is not null, so neither the id nor the path goes out
// as null.
QString orEmpty(const QString& text) {
    return text.isNull() ? QString(QLatin1String("")) : text;
}

} // namespace

VisualStudioHomeDataController::VisualStudioHomeDataController(QObject* parent)
    : TableDataController(parent) {}

void VisualStudioHomeDataController::homeTouched(QObject* button) {
    Q_UNUSED(button);
    auto* workspace = qobject_cast<VisualStudioViewController*>(viewController());
    if (NavigationController* navigation = workspace ? workspace->navigationController() : nullptr)
        navigation->popViewControllerAnimated(true);
}

void VisualStudioHomeDataController::saveTouched(QObject* button) {
    Q_UNUSED(button);
    auto* workspace = qobject_cast<VisualStudioViewController*>(viewController());
    const SourceContentViewController* page = workspace ? workspace->currentSourcePage() : nullptr;
    if (!page || page->sourceFile == SourceContentViewController::Decompiled)
        return;
    // The arguments go by position: item id, path, then the page's present text.
    ModuleAction::callForText(QStringLiteral("Quorral.Bridge.VisualStudio.Service"),
                              QStringLiteral("SaveFile"),
                              {orEmpty(page->sourceId), orEmpty(page->sourceFile), page->text()}, workspace,
                              this, [](const QString& text) { MessageHelper::ShowMessage(text, false); });
}
