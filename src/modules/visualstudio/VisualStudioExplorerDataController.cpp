/*
 * Runs one level of the solution explorer: the rows of the solution itself or, deeper down, the
 * children of the row the level was opened from. Levels are chained by parent links, and with no
 * row selected selectedType() and getSelectedId() answer for the opened-from row. Adding and
 * renaming take two steps: showNameForm() notes the action in pending_ and opens a form, and
 * saveRow() later turns that note and the typed name into a call to the PC. The saved name then
 * stays in lastAddedItem, for determineSelectedRow() to find after a reload.
 */
#include "modules/visualstudio/VisualStudioExplorerDataController.h"

#include "core/bridge/ResponseRow.h"
#include "core/files/FileInfo.h"
#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "forms/modules/ModuleAction.h"
#include "framework/data/GridViewControllerProtocol.h"
#include "framework/registry/Invocation.h"
#include "framework/screens/BridgeScreenData.h"
#include "modules/visualstudio/VisualStudioExplorerViewController.h"
#include "modules/visualstudio/VisualStudioScreenFactory.h"
#include "platform/NavigationController.h"
#include "shell/menus/VerticalMenuViewController.h"
#include "shell/theme/Theme.h"

namespace {

const QString kService = QStringLiteral("Quorral.Bridge.VisualStudio.Service");

// The Id, Type and Name of a row, read with the columns of the level that listed it.
QString columnOfRow(const QVariant& data, const BaseDataController* source, const QString& name) {
    const ResponseRowPtr row = data.value<ResponseRowPtr>();
    if (!row || !source || !source->table)
        return {};
    return row->GetColumnValue(name, source->table->Columns).toString();
}

} // namespace

VisualStudioExplorerDataController::VisualStudioExplorerDataController(QObject* parent)
    : TableDataController(parent) {}

// A level reached by tapping a row carries that row in its link; no link, or a link holding
// something else, marks the top level.
bool VisualStudioExplorerDataController::isRoot() const {
    const GridViewControllerProtocol* grid = mainGridViewController();
    const ParentPtr link = grid ? grid->parentLink() : nullptr;
    return !link || !link->data.value<ResponseRowPtr>();
}

// A negative index means the row this level was opened from, read with the columns of the level
// above, whose table listed it. At the root there is no such row and the result is empty.
QString VisualStudioExplorerDataController::column(qint64 index, const QString& name) const {
    if (index >= 0)
        return columnOfRow(getRowData(index), this, name);
    const GridViewControllerProtocol* grid = mainGridViewController();
    const ParentPtr link = grid ? grid->parentLink() : nullptr;
    return link ? columnOfRow(link->data, link->dataController.data(), name) : QString();
}

// The argument fits the screen's method: the top level asks by solution path, a deeper one calls
// GetSolutionChild, set in tapOnDisclosure(), and asks by Id.
QVariantList VisualStudioExplorerDataController::explorerParameters() {
    if (isRoot())
        return {workspace ? workspace->solutionPath() : QString()};
    return {column(-1, QStringLiteral("Id"))};
}

qint64 VisualStudioExplorerDataController::determineSelectedRow() const {
    qint64 found = -1;
    for (qint64 i = 0; i < count() && !lastAddedItem.isEmpty(); ++i)
        if (column(i, QStringLiteral("Name")) == lastAddedItem) {
            found = i;
            break;
        }
    // Cleared whether or not the name was found, so a later reload does not jump back to it; the
    // cast is needed because this method is const.
    const_cast<VisualStudioExplorerDataController*>(this)->lastAddedItem.clear();
    return found;
}

GMGridDataPtr VisualStudioExplorerDataController::getGMGridData(qint64 index) {
    GMGridDataPtr item = TableDataController::getGMGridData(index);
    if (item)
        item->Image = getDynamicImage(index);
    return item;
}

QString VisualStudioExplorerDataController::getDynamicImage(qint64 index) {
    const QString image = column(index, QStringLiteral("Image"));
    if (!image.isEmpty())
        return image;
    const QString type = column(index, QStringLiteral("Type"));
    return type == QStringLiteral("File") || type == QStringLiteral("Reference")
               ? QStringLiteral("workitems")
               : QStringLiteral("adbuiltin");
}

// With nothing selected the index is -1, and column() then answers for the opened-from row: inside
// a project's level this gives Project.
QString VisualStudioExplorerDataController::selectedType() const {
    const GridViewControllerProtocol* grid = mainGridViewController();
    return column(grid ? grid->selectedIndex() : -1, QStringLiteral("Type"));
}

// Falls back to the opened-from row as selectedType() does, so commands act on the open level when
// no row is selected; at the root without a selection it is empty.
QString VisualStudioExplorerDataController::getSelectedId() const {
    const GridViewControllerProtocol* grid = mainGridViewController();
    return column(grid ? grid->selectedIndex() : -1, QStringLiteral("Id"));
}

bool VisualStudioExplorerDataController::isProjectSelected() const {
    const QString project = QStringLiteral("Project");
    if (selectedType() == project)
        return true;
    // The opened-from row of each enclosing level, back to the root.
    const GridViewControllerProtocol* grid = mainGridViewController();
    // For a file in folder Src of project App, the first link holds the Src row and the next the
    // App row, whose type Project ends the search. parent is weak, so a link already gone ends it
    // too.
    for (ParentPtr link = grid ? grid->parentLink() : nullptr; link; link = link->parent.lock())
        if (columnOfRow(link->data, link->dataController.data(), QStringLiteral("Type")) == project)
            return true;
    return false;
}

void VisualStudioExplorerDataController::showNameForm(NameAction action, const QString& title,
                                                      const QString& name) {
    GridViewControllerProtocol* grid = mainGridViewController();
    if (!grid)
        return;
    // Noted before the form opens, because saveRow() has nothing else to tell it which call to
    // make; it takes just a name from the form's item.
    pending_ = action;
    if (workspace)
        workspace->revealExplorerForForm();
    auto item = std::make_shared<FileInfo>();
    item->name = name;
    grid->ShowDetail(QVariant::fromValue(item), QStringLiteral("DirectoryDetailViewController"), title);
}

void VisualStudioExplorerDataController::addSolutionFolder() {
    if (isRoot() || column(-1, QStringLiteral("Type")) == QStringLiteral("SolutionFolder")) {
        showNameForm(NameAction::AddSolutionFolder, LocalizedStrings::CreateSolutionFolder(), QString());
        return;
    }
    // Chosen from the menu bar, a silent refusal reads as a menu that does nothing.
    MessageHelper::ShowMessage(
        LocalizedStrings::getLocalizedString(
            QStringLiteral("A solution folder can be added only to the solution or to a solution folder.")),
        false);
}

// Refused at the root even with a project row selected: saveRow() sends the opened-from row's Id
// as the parent, and the root has none.
void VisualStudioExplorerDataController::addFolder() {
    if (!isRoot() && isProjectSelected())
        showNameForm(NameAction::AddFolder, LocalizedStrings::CreateFolder(), QString());
}

void VisualStudioExplorerDataController::addNewProject() {
    showNameForm(NameAction::NewProject, LocalizedStrings::ProjectName(), QString());
}

void VisualStudioExplorerDataController::addNewItem() {
    showNameForm(NameAction::NewItem, LocalizedStrings::ItemName(), QString());
}

void VisualStudioExplorerDataController::editRow() {
    const QString type = selectedType();
    if (type == QStringLiteral("Reference") || type == QStringLiteral("References"))
        return;
    // Renaming needs a selected row. selectedType() may speak for the opened-from row, hence the
    // separate test of the index.
    const GridViewControllerProtocol* grid = mainGridViewController();
    if (!grid || grid->selectedIndex() < 0)
        return;
    showNameForm(NameAction::Rename, LocalizedStrings::getLocalizedString(QStringLiteral("Rename Item")),
                 column(grid->selectedIndex(), QStringLiteral("Name")));
}

void VisualStudioExplorerDataController::saveRow(const QVariant& row, QObject* sender) {
    const FileInfoPtr item = row.value<FileInfoPtr>();
    if (!item)
        return;
    const QString name = item->name;
    const QString parentId = isRoot() ? QString(QLatin1String("")) : column(-1, QStringLiteral("Id"));
    const QString templatePath = workspace ? workspace->lastSelectedTemplate() : QString();
    QString method;
    QVariantList parameters;
    // The order of the arguments differs by method: NewProject takes the name before the template,
    // AddItem the template before the name. Rename is addressed to the selected row, the others to
    // the row this level was opened from.
    switch (pending_) {
    case NameAction::AddSolutionFolder:
        method = QStringLiteral("AddSolutionFolder");
        parameters = {parentId, name};
        break;
    case NameAction::AddFolder:
        method = QStringLiteral("AddFolder");
        parameters = {parentId, name};
        break;
    case NameAction::NewProject:
        method = QStringLiteral("NewProject");
        parameters = {parentId, name, templatePath};
        break;
    case NameAction::NewItem:
        method = QStringLiteral("AddItem");
        parameters = {parentId, templatePath, name};
        break;
    case NameAction::Rename:
        method = QStringLiteral("RenameItem");
        parameters = {getSelectedId(), name};
        break;
    case NameAction::None:
        return;
    }
    // The form may be closed before the reply arrives, so it is held weakly and tested there.
    const QPointer<QObject> form(sender);
    const QPointer<VisualStudioExplorerDataController> self(this);
    GridViewControllerProtocol* grid = mainGridViewController();
    ModuleAction::callForText(kService, method, parameters, grid ? grid->bridgeDelegate() : nullptr, this,
                              [self, form, name](const QString& text) {
                                  // Set before afterSave, so that a reload that follows can select
                                  // the new or renamed row.
                                  self->lastAddedItem = name;
                                  // Cleared here and not when sending, so that after a call
                                  // without a usable reply the open form can be saved again.
                                  self->pending_ = NameAction::None;
                                  MessageHelper::ShowMessage(text, false);
                                  if (form)
                                      Invocation::invoke(form.data(), QStringLiteral("afterSave"));
                                  if (self->workspace)
                                      self->workspace->forgetLastClickedMenuItem();
                              });
}

void VisualStudioExplorerDataController::openTouched(QObject* button) {
    Q_UNUSED(button);
    if (!isRowSelected())
        return;
    const GridViewControllerProtocol* grid = mainGridViewController();
    const qint64 selected = grid ? grid->selectedIndex() : -1;
    if (column(selected, QStringLiteral("Type")) == QStringLiteral("File") && workspace)
        workspace->openFile(column(selected, QStringLiteral("Id")), column(selected, QStringLiteral("Name")),
                            column(selected, QStringLiteral("Path")));
}

void VisualStudioExplorerDataController::addTouched(QObject* button) {
    auto* level = qobject_cast<BaseViewController*>(viewController());
    if (!level || !workspace)
        return;
    auto* menu =
        new VerticalMenuViewController(workspace->addMenuItems(), level, Theme::current()->toolbarColor());
    // The same entries as the bar's Solution and Project menus, and heard as such.
    menu->setAnnouncedAsMenu(true);
    const QSizeF size = menu->menuSize() + QSizeF(30, 10);
    level->showPopupController(menu, size, 16, qobject_cast<QWidget*>(button), false, 0, false);
}

void VisualStudioExplorerDataController::tapOnDisclosure(qint64 index) {
    GridViewControllerProtocol* grid = mainGridViewController();
    if (!grid || index < 0)
        return;
    // Selected first, because openTouched() reads the selected row and takes no index.
    grid->setSelectedIndex(index);
    const QString type = column(index, QStringLiteral("Type"));
    // A file with children opens as a level of its own; a missing ChildCount reads as 0, and the
    // row then counts as a plain file.
    if (type == QStringLiteral("File") && column(index, QStringLiteral("ChildCount")).toInt() == 0) {
        openTouched(nullptr);
        return;
    }
    if (type == QStringLiteral("Reference"))
        return;
    auto* level = qobject_cast<ViewController*>(viewController());
    NavigationController* panel = level ? level->navigationController() : nullptr;
    if (!panel)
        return;
    const ParentPtr link = grid->createParent();
    auto* next = new VisualStudioExplorerViewController(workspace);
    const auto screen = std::static_pointer_cast<BridgeScreenData>(
        VisualStudioScreenFactory::GetScreen(QStringLiteral("SCREEN_VISUALSTUDIO_EXPLORER"), link));
    screen->bridgeMethod = QStringLiteral("GetSolutionChild");
    next->setScreen(screen);
    // Must be in place before the push: without a link isRoot() would hold and the level would
    // send the solution path instead of the row's Id.
    next->BaseViewController::parentLink = link;
    panel->pushViewController(next, true);
}

// Uses the same fallback as getSelectedId(), so the name asked about is that of the item
// deleteRow() sends.
QString VisualStudioExplorerDataController::deleteMessage() {
    const GridViewControllerProtocol* grid = mainGridViewController();
    return LocalizedStrings::Delete(column(grid ? grid->selectedIndex() : -1, QStringLiteral("Name")));
}

bool VisualStudioExplorerDataController::canDelete() {
    return selectedType() != QStringLiteral("References");
}

// The link is taken before the call so that the reload in the reply uses the parent this level had
// then.
bool VisualStudioExplorerDataController::deleteRow() {
    GridViewControllerProtocol* grid = mainGridViewController();
    const QPointer<VisualStudioExplorerDataController> self(this);
    const ParentPtr link = grid ? grid->parentLink() : nullptr;
    ModuleAction::callForText(kService, QStringLiteral("DeleteItem"), {getSelectedId()},
                              grid ? grid->bridgeDelegate() : nullptr, this,
                              [self, link](const QString& text) {
                                  MessageHelper::ShowMessage(text, false);
                                  self->loadData(link);
                              });
    return false; // the level reloads after the reply
}
