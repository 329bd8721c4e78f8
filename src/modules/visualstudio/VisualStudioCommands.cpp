// The solution, project and unit-test commands and the answers of their file dialogs.
#include "modules/visualstudio/VisualStudioCommands.h"

#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "forms/modules/ModuleAction.h"
#include "modules/visualstudio/VisualStudioExplorerDataController.h"
#include "modules/visualstudio/VisualStudioViewController.h"
#include "platform/NavigationController.h"
#include "platform/ui/NavigationViewController.h"
#include "shell/presentation/FileBrowserDialog.h"
#include "shell/tabs/MultiTabView.h"

namespace {

// The service that the solution, project and item calls below all go to.
const QString kCommandService = QStringLiteral("Quorral.Bridge.VisualStudio.Service");

// One maker shared by all instances. Being a static inside a function, it is constructed on first
// use, so it can be set from other static initialisers whatever their order. It starts out empty.
VisualStudioCommands::UnitTestPageMaker& unitTestPageMaker() {
    static VisualStudioCommands::UnitTestPageMaker maker;
    return maker;
}

} // namespace

// The workspace is the QObject parent too, so it deletes this object along with itself.
VisualStudioCommands::VisualStudioCommands(VisualStudioViewController* workspace)
    : QObject(workspace), workspace_(workspace) {}

// Turns the values into call parameters one for one. A null string is replaced rather than
// dropped, so the parameters after it keep their positions.
QVariantList VisualStudioCommands::texts(const QStringList& values) {
    QVariantList parameters;
    for (const QString& value : values)
        parameters.append(value.isNull() ? QStringLiteral("") : value);
    return parameters;
}

// Replaces the maker for every workspace. It has to be set before the first test assembly is
// opened, as showUnitTest adds no tab without one.
void VisualStudioCommands::setUnitTestPageMaker(UnitTestPageMaker maker) {
    unitTestPageMaker() = std::move(maker);
}

// ---- the menus' dialogs ----

void VisualStudioCommands::openSolutionDialog() {
    if (workspace_)
        workspace_->showFileBrowser(false, QStringLiteral("*.sln"), QStringLiteral("ROOT"), QString(),
                                    LocalizedStrings::OpenSolution(), workspace_);
}

// Uses the same tag as the open dialog; fileBrowseCompleted tells the two apart by the dialog's
// saveDialog alone.
void VisualStudioCommands::newSolutionDialog() {
    if (workspace_)
        workspace_->showFileBrowser(true, QStringLiteral("*.sln"), QStringLiteral("ROOT"), QString(),
                                    LocalizedStrings::NewSolution(), workspace_);
}

void VisualStudioCommands::newProjectCommand() {
    if (!workspace_)
        return;
    // A project needs a solution to go into, so the user is told to create one and no dialog
    // opens.
    if (!workspace_->solution) {
        MessageHelper::ShowMessage(LocalizedStrings::CreateBlankSolution(), false);
        return;
    }
    showTemplate(QStringLiteral("ProjectTemplates"));
}

void VisualStudioCommands::newItemCommand() {
    // Items go into a project or folder, never at the solution's root.
    const NavigationController* panel = workspace_ ? workspace_->explorerPanel() : nullptr;
    // At depth 1 the panel shows the solution's root and the command does nothing, without a
    // message; from depth 2 on the dialog opens.
    if (workspace_ && workspace_->solution && panel && panel->depth() > 1)
        showTemplate(QStringLiteral("ItemTemplates"));
}

// The tag decides what becomes of the chosen file: fileBrowseCompleted adds a project for
// "ProjectTemplates" and an item for "ItemTemplates", so the texts in both places must stay the
// same.
void VisualStudioCommands::showTemplate(const QString& tag) {
    if (workspace_)
        workspace_->showFileBrowser(false, QStringLiteral("*.vstemplate"), tag, tag,
                                    LocalizedStrings::SelectTemplate(), workspace_);
}

void VisualStudioCommands::existingProjectDialog() {
    if (workspace_)
        workspace_->showFileBrowser(false, QStringLiteral("*.*"), QStringLiteral("Add Existing Project"),
                                    QString(), LocalizedStrings::AddExistingProject(), workspace_);
}

void VisualStudioCommands::existingItemDialog() {
    if (workspace_)
        workspace_->showFileBrowser(false, QStringLiteral("*.*"), QStringLiteral("Add Existing Item"),
                                    QString(), LocalizedStrings::AddExistingitem(), workspace_);
}

void VisualStudioCommands::unitTestDialog() {
    if (workspace_)
        workspace_->showFileBrowser(false, QStringLiteral("*.dll"), QStringLiteral("Unit Test"), QString(),
                                    LocalizedStrings::OpenTestDll(), workspace_);
}

// Sends a dialog's answer to its command by the dialog's tag. False means the answer was not
// taken: no workspace, no file, or a sender that is no file dialog. True does not promise that a
// command ran; a template chosen while there is no explorer level is only remembered and the
// dialog closed.
bool VisualStudioCommands::fileBrowseCompleted(const FileInfoPtr& file, QObject* sender) {
    const auto* dialog = dynamic_cast<const FileBrowserDialog*>(sender);
    if (!workspace_ || !file || !dialog)
        return false;
    const QString& tag = dialog->type;
    VisualStudioExplorerDataController* level = workspace_->currentExplorer();
    if (tag == QStringLiteral("ProjectTemplates") || tag == QStringLiteral("ItemTemplates")) {
        // addNewProject and addNewItem take no argument, so the chosen template is put in the
        // workspace before either is called.
        workspace_->selectedTemplate = file->fullName;
        if (level && tag == QStringLiteral("ProjectTemplates"))
            level->addNewProject();
        else if (level)
            level->addNewItem();
        workspace_->dismissPopup();
    } else if (tag == QStringLiteral("Add Existing Project")) {
        existingProject(file);
        workspace_->dismissPopup();
    } else if (tag == QStringLiteral("Add Existing Item")) {
        existingItem(file);
        workspace_->dismissPopup();
    } else if (tag == QStringLiteral("DLL")) {
        // The dialog stays open for further references.
        addReference(file->fullName, QString(), sender);
    } else if (tag == QStringLiteral("Unit Test")) {
        showUnitTest(file);
        workspace_->dismissPopup();
    } else {
        // "ROOT" and any other tag: the solution dialog.
        const bool save = dialog->saveDialog;
        // The dialog may go with the popup, so saveDialog is copied first; neither the dialog nor
        // `tag`, which refers into it, is read after this.
        workspace_->dismissPopup();
        if (save)
            newSolution(file);
        else
            openSolution(file);
    }
    return true;
}

// ---- solution ----

void VisualStudioCommands::openSolution(const FileInfoPtr& file) {
    if (!workspace_ || !file)
        return;
    // The former solution's explorer is hidden and dropped before showExplorer, so that the panel
    // shown next belongs to the new solution.
    workspace_->hideExplorer();
    workspace_->solution = file;
    workspace_->dropExplorer();
    // The explorer is shown from the first menu button; value(0) gives a null item when the menu
    // is empty, and the explorer is then shown with no anchor.
    const MenuItemPtr button = workspace_->menuItems().value(0);
    workspace_->showExplorer(button ? button->view.data() : nullptr);
}

// The same file object carries the request and the answer. A name "App" typed in the folder
// "C:\Work" is sent as that folder and name; the reply's first row then becomes the file's full
// path and its second row the name, and the file is opened like any chosen solution.
void VisualStudioCommands::newSolution(const FileInfoPtr& file) {
    if (!workspace_ || !file)
        return;
    // A chosen existing file is sent whole; a typed name with the folder shown.
    const QVariantList parameters =
        !file->fullName.isEmpty() ? texts({QString(), file->fullName})
                                  : texts({file->parent ? file->parent->fullName : QString(), file->name});
    const QPointer<VisualStudioCommands> self(this);
    ModuleAction::callForReply(kCommandService, QStringLiteral("NewSolution"), parameters, workspace_, this,
                               [self, file](const SingleResponse& reply) {
                                   // The reply comes later, and the workspace may have gone in the
                                   // meantime.
                                   if (!self->workspace_)
                                       return;
                                   // Without the path and name there is no solution to open.
                                   if (reply.Rows.size() < 2) {
                                       ModuleAction::reportMissingResult();
                                       return;
                                   }
                                   MessageHelper::ShowMessage(LocalizedStrings::SolutionCreated(), false);
                                   file->fullName = reply.Rows.value(0).toString();
                                   file->name = reply.Rows.value(1).toString();
                                   // The tabs are reset only once the reply holds the new
                                   // solution; with a result missing, the current solution and its
                                   // tabs stay as they were.
                                   if (MultiTabView* tabs = self->workspace_->multiTab())
                                       tabs->resetTabs();
                                   self->openSolution(file);
                               });
}

void VisualStudioCommands::closeSolution() {
    if (!workspace_ || !workspace_->solution)
        return;
    // The workspace lets go of the solution whatever the PC answers.
    workspace_->hideExplorer();
    // Clearing the solution before the call also makes a second close return at once while the
    // first still waits for its answer.
    workspace_->dropExplorer();
    workspace_->solution.reset();
    const QPointer<VisualStudioCommands> self(this);
    ModuleAction::callForText(
        kCommandService, QStringLiteral("CloseSolution"), {}, workspace_, this, [self](const QString& text) {
            MessageHelper::ShowMessage(text, false);
            // The answer is shown even when the workspace is gone; the tabs are reset only if it
            // is still there.
            if (MultiTabView* tabs = self->workspace_ ? self->workspace_->multiTab() : nullptr)
                tabs->resetTabs();
        });
}

// ---- existing projects and items ----

void VisualStudioCommands::existingProject(const FileInfoPtr& file) {
    VisualStudioExplorerDataController* level = workspace_ ? workspace_->currentExplorer() : nullptr;
    if (!level || !file)
        return;
    const QPointer<VisualStudioCommands> self(this);
    // An existing project goes through the same "NewProject" call, with the level's Id first and
    // the project's path second.
    ModuleAction::callForText(kCommandService, QStringLiteral("NewProject"),
                              texts({level->column(-1, QStringLiteral("Id")), file->fullName, QString()}),
                              workspace_, this, [self](const QString& text) {
                                  MessageHelper::ShowMessage(text, false);
                                  self->reloadExplorer();
                              });
}

void VisualStudioCommands::existingItem(const FileInfoPtr& file) {
    VisualStudioExplorerDataController* level = workspace_ ? workspace_->currentExplorer() : nullptr;
    if (!level || !file)
        return;
    const QPointer<VisualStudioCommands> self(this);
    // Here the chosen path is the third parameter, not the second as in existingProject; the
    // second place is filled so that the path keeps its position.
    ModuleAction::callForText(kCommandService, QStringLiteral("AddItem"),
                              texts({level->column(-1, QStringLiteral("Id")), QString(), file->fullName}),
                              workspace_, this, [self](const QString& text) {
                                  MessageHelper::ShowMessage(text, false);
                                  // Reloaded only after the answer has come, when the item can be
                                  // in the list.
                                  self->reloadExplorer();
                              });
}

// Takes the level on top of the panel at the time of the call, which may differ from the one the
// command started on if the user has moved since. Without a panel nothing is reloaded.
void VisualStudioCommands::reloadExplorer() {
    NavigationController* panel = workspace_ ? workspace_->explorerPanel() : nullptr;
    if (auto* level = panel ? qobject_cast<BaseViewController*>(panel->topViewController()) : nullptr)
        level->refreshView();
}

// ---- unit tests ----

void VisualStudioCommands::showUnitTest(const FileInfoPtr& assembly) {
    if (!workspace_ || !assembly)
        return;
    workspace_->hideExplorer();
    if (NavigationController* navigation = workspace_->navigationController())
        navigation->setToolbarHidden(true);
    MultiTabView* tabs = workspace_->multiTab();
    if (!tabs)
        return;
    const QList<TabPagePtr>& pages = tabs->tabPages();
    // An assembly gets one tab, found again by its title, so the title given to a new tab below
    // must stay the assembly's name.
    for (qsizetype index = 0; index < pages.size(); ++index)
        if (pages[index]->title == assembly->name) {
            tabs->selectTab(index);
            return;
        }
    ViewController* page = unitTestPageMaker() ? unitTestPageMaker()(assembly) : nullptr;
    // The page gets a navigation controller of its own, so the methods and results that
    // UnitTestDataController pushes open inside this tab.
    if (page)
        tabs->addPage(new NavigationViewController(page), assembly->name);
}
