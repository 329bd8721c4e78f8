/*
 * Builds a screen with a single read-only text box, filled from the link that opened it, and ties
 * that screen to the storyboard transition. Registration has to come before the transition is
 * performed, because it supplies both the scene and the segue.
 */
#include "forms/modules/ScriptStandInViewController.h"

#include "core/strings/LocalizedStrings.h"
#include "forms/modules/ScriptHandOff.h"
#include "platform/ui/Storyboard.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

ScriptStandInViewController::ScriptStandInViewController(QObject* parent) : BaseViewController(parent) {}

void ScriptStandInViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(LocalizedStrings::getLocalizedString(QStringLiteral("Query")));
    auto* layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* text = new QPlainTextEdit(view());
    text->setObjectName(QStringLiteral("scriptText"));
    text->setReadOnly(true);
    text->setAccessibleName(LocalizedStrings::getLocalizedString(QStringLiteral("Script")));
    // Read once, while the view loads, so the link must already be set by then.
    text->setPlainText(ScriptHandOff::textFrom(parentLink));
    layout->addWidget(text);
}

void registerScriptStandIn() {
    Storyboard& board = Storyboard::main();
    // The controller is made without a parent, so its lifetime is up to whoever asks for the
    // scene.
    board.registerScene(ScriptStandInViewController::SceneIdentifier,
                        [] { return new ScriptStandInViewController; });
    board.registerSegue(QString::fromLatin1(ScriptHandOff::Segue),
                        ScriptStandInViewController::SceneIdentifier);
}
