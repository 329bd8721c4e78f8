// The commands that work through pick lists: references, the build configuration and the error list.
#include "core/bridge/ResponseRow.h"
#include "core/helpers/DeviceHelper.h"
#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "forms/modules/ModuleAction.h"
#include "framework/factory/ScreenFactory.h"
#include "modules/visualstudio/VisualStudioCommands.h"
#include "modules/visualstudio/VisualStudioExplorerDataController.h"
#include "modules/visualstudio/VisualStudioScreenFactory.h"
#include "modules/visualstudio/VisualStudioViewController.h"
#include "platform/NavigationController.h"
#include "platform/ui/NavigationViewController.h"
#include "shell/controllers/ListSelectViewController.h"

#include <QTimer>

namespace {

const QString kListService = QStringLiteral("Quorral.Bridge.VisualStudio.Service");

} // namespace

// The plain list comes from the shared screen factory, the others from this module's. The caller
// adds the handler and any parameters, then passes the list to showList(), which takes charge of
// it.
ListSelectViewController* VisualStudioCommands::makeList(const QString& screenId, const QString& title,
                                                         const QString& image) {
    auto* list = new ListSelectViewController;
    const ScreenDataPtr screen = screenId == QStringLiteral("SCREEN_LIST_SELECT")
                                     ? ScreenFactory::GetScreen(screenId, nullptr)
                                     : VisualStudioScreenFactory::GetScreen(screenId, nullptr);
    if (screen)
        screen->title = title;
    list->setScreen(screen);
    list->setTitle(title);
    list->image = image;
    return list;
}

// Expects a new list already fitted with its handler. With no navigation stack to show it on, the
// list is deleted here, so a caller must not touch it after this call.
void VisualStudioCommands::showList(ListSelectViewController* list, QSizeF tabletSize, bool first) {
    NavigationController* navigation = workspace_ ? workspace_->navigationController() : nullptr;
    if (!navigation) {
        delete list;
        return;
    }
    selector = list;
    // A phone has one stack for this, the workspace's, so first and tabletSize play no part there.
    if (!DeviceHelper::isIPAD()) {
        navigation->pushViewController(list, true);
        return;
    }
    // A later list joins the popup's stack if the popup still exists; if it was closed meanwhile,
    // this falls through and the list opens a popup of its own, even with first false.
    if (!first && selectorController && selectorController->navigation()) {
        selectorController->navigation()->pushViewController(list, true);
        return;
    }
    selectorController = new NavigationViewController(list);
    workspace_->showSimplePopupcontroller(selectorController, tabletSize, QPointF(0, 0), true);
}

// Null when there is no stack or when its top is not a pick list, as on a phone once the list has
// been popped and another page is on top.
ListSelectViewController* VisualStudioCommands::visibleList() const {
    NavigationController* stack = nullptr;
    if (DeviceHelper::isIPAD())
        stack = selectorController ? selectorController->navigation() : nullptr;
    else
        stack = workspace_ ? workspace_->navigationController() : nullptr;
    return stack ? qobject_cast<ListSelectViewController*>(stack->topViewController()) : nullptr;
}

// The row is read by column name with the table of the list that loaded it, so both are needed to
// find a cell. Call it while that list is still on top: after the popup is dismissed or another
// list is pushed, the columns are missing or belong to another table, and the result is an invalid
// value or a wrong cell.
QVariant VisualStudioCommands::pickedValue(const QVariant& row, const QString& column) const {
    const ListSelectViewController* list = visibleList();
    const BaseDataController* source = list ? list->dataController.get() : nullptr;
    const ResponseRowPtr picked = row.value<ResponseRowPtr>();
    if (!picked || !source || !source->table)
        return {};
    return picked->GetColumnValue(column, source->table->Columns);
}

QString VisualStudioCommands::pickedColumn(const QVariant& row, const QString& column) const {
    return pickedValue(row, column).toString();
}

// ---- references ----

void VisualStudioCommands::showAddReference() {
    VisualStudioExplorerDataController* level = workspace_ ? workspace_->currentExplorer() : nullptr;
    // A reference needs a project to go into; isProjectSelected() also accepts a row anywhere
    // inside one.
    if (!level || !level->isProjectSelected()) {
        MessageHelper::ShowMessage(LocalizedStrings::ProjectIsNotOpen(), false);
        return;
    }
    ListSelectViewController* list = makeList(QStringLiteral("SCREEN_LIST_SELECT"),
                                              QStringLiteral("Add Reference"), QStringLiteral("labels"));
    list->rows = {QStringLiteral("Solution"), QStringLiteral("Assembly"), QStringLiteral("Browse")};
    const QPointer<VisualStudioCommands> self(this);
    // The index follows the order of rows above: 0 Solution, 1 Assembly, 2 Browse. Changing that
    // order means changing these branches.
    list->listSelectHandler = [self](const QVariant&, qint64 index) {
        if (!self || !self->workspace_)
            return;
        if (index == 0) {
            self->showAddReferenceSolution();
        } else if (index == 1) {
            self->showAddGAC();
        } else if (index == 2) {
            self->workspace_->dismissPopup();
            // The popup is gone before the dialog opens.
            QTimer::singleShot(750, self, [self] {
                // self needs no test here, since it is the timer's context and Qt drops the call
                // once it is destroyed. The workspace can still have gone during the 750 ms and is
                // tested.
                if (self->workspace_)
                    self->workspace_->showFileBrowser(false, QStringLiteral("*.dll"), QStringLiteral("DLL"),
                                                      QString(), QStringLiteral("Add Reference"),
                                                      self->workspace_);
            });
        }
    };
    showList(list, QSizeF(420, 800), true);
}

// A picked project goes to addReference() by its Id with an empty path; showAddGAC() does the
// reverse, with a path and no project Id.
void VisualStudioCommands::showAddReferenceSolution() {
    VisualStudioExplorerDataController* level = workspace_ ? workspace_->currentExplorer() : nullptr;
    ListSelectViewController* list = makeList(QStringLiteral("SCREEN_VISUALSTUDIO_ADD_REFERENCE_SOLUTION"),
                                              LocalizedStrings::SelectProject(), QStringLiteral("labels"));
    list->bridgeParameters = texts({level ? level->getSelectedId() : QString()});
    const QPointer<VisualStudioCommands> self(this);
    list->listSelectHandler = [self](const QVariant& row, qint64) {
        if (self)
            self->addReference(QString(), self->pickedColumn(row, QStringLiteral("Id")), self->visibleList());
    };
    showList(list, QSizeF(420, 800), false);
}

// The FullName column of the picked row travels in the path argument of addReference().
void VisualStudioCommands::showAddGAC() {
    VisualStudioExplorerDataController* level = workspace_ ? workspace_->currentExplorer() : nullptr;
    ListSelectViewController* list =
        makeList(QStringLiteral("SCREEN_VISUALSTUDIO_ADD_GAC"), LocalizedStrings::SelectAssembly(),
                 QStringLiteral("workitems"));
    list->bridgeParameters = texts({level ? level->getSelectedId() : QString()});
    const QPointer<VisualStudioCommands> self(this);
    list->listSelectHandler = [self](const QVariant& row, qint64) {
        if (self)
            self->addReference(self->pickedColumn(row, QStringLiteral("FullName")), QString(),
                               self->visibleList());
    };
    showList(list, QSizeF(420, 800), false);
}

// The target is whatever the current explorer level has selected when this runs, not when the list
// was opened. On reply the explorer is reloaded so that the new reference can appear.
void VisualStudioCommands::addReference(const QString& path, const QString& projectId, QObject* delegate) {
    VisualStudioExplorerDataController* level = workspace_ ? workspace_->currentExplorer() : nullptr;
    if (!level)
        return;
    const QPointer<VisualStudioCommands> self(this);
    // The list stays open for further references.
    ModuleAction::callForText(kListService, QStringLiteral("AddReference"),
                              texts({level->getSelectedId(), path, projectId}), delegate, this,
                              [self](const QString& text) {
                                  MessageHelper::ShowMessage(text, false);
                                  self->reloadExplorer();
                              });
}

// ---- build configuration ----

void VisualStudioCommands::showBuildConfig() {
    // Both columns are read through the visible list inside the handler, while it is still on top;
    // the handler does not close it, so another configuration can be picked.
    ListSelectViewController* list = makeList(QStringLiteral("SCREEN_VISUALSTUDIO_BUILD_CONFIG"),
                                              QStringLiteral("Configuration"), QStringLiteral("labels"));
    const QPointer<VisualStudioCommands> self(this);
    list->listSelectHandler = [self](const QVariant& row, qint64) {
        if (self)
            self->activateBuildConfig(self->pickedColumn(row, QStringLiteral("Config")),
                                      self->pickedColumn(row, QStringLiteral("Platform")));
    };
    showList(list, QSizeF(500, 500), true);
}

void VisualStudioCommands::activateBuildConfig(const QString& config, const QString& platform) {
    ModuleAction::callForText(kListService, QStringLiteral("ActivateConfig"), texts({config, platform}),
                              workspace_, this,
                              [](const QString& text) { MessageHelper::ShowMessage(text, false); });
}

// ---- errors ----

void VisualStudioCommands::showErrorList() {
    if (!workspace_)
        return;
    ListSelectViewController* list = makeList(QStringLiteral("SCREEN_VISUALSTUDIO_ERROR_LIST"),
                                              LocalizedStrings::Errors(), QStringLiteral("labels"));
    const QPointer<VisualStudioCommands> self(this);
    list->listSelectHandler = [self](const QVariant& row, qint64) {
        if (self)
            self->openErrorFile(row);
    };
    // As wide as the workspace and 500 high on a tablet; the width is 0 while there is no view.
    const float width = float(workspace_->view() ? workspace_->view()->width() : 0);
    showList(list, QSizeF(width, 500), true);
}

// Opens the source of a picked error: from its tab if the file is already open, otherwise by
// asking the PC for it.
void VisualStudioCommands::openErrorFile(const QVariant& row) {
    if (!workspace_)
        return;
    // All four columns are read before the popup is dismissed below, because pickedValue() needs
    // the list to be visible.
    const QString project = pickedColumn(row, QStringLiteral("Project"));
    const QString file = pickedColumn(row, QStringLiteral("File"));
    // Line and column go to the PC as it sent them.
    const QVariant line = pickedValue(row, QStringLiteral("Line"));
    const QVariant column = pickedValue(row, QStringLiteral("Column"));
    // A row that names no place keeps the list open.
    if (file.isEmpty() || line.toString().toInt() == 0)
        return;
    workspace_->hideExplorer();
    workspace_->dismissPopup();
    if (workspace_->selectSourceTab(QString(), file))
        return;
    const QPointer<VisualStudioCommands> self(this);
    const uint mark = line.toString().toUInt();
    // The order is project, file, line, column; the last two are appended as variants because
    // texts() would turn them into strings.
    QVariantList parameters = texts({project, file});
    parameters << line << column;
    ModuleAction::callForReply(kListService, QStringLiteral("GetErrorFile"), parameters, workspace_, this,
                               [self, file, mark](const SingleResponse& reply) {
                                   // The workspace can be closed while the reply is under way.
                                   if (!self->workspace_)
                                       return;
                                   // Without the text and title there is no page to show.
                                   if (reply.Rows.size() < 2) {
                                       ModuleAction::reportMissingResult();
                                       return;
                                   }
                                   // Opened meanwhile by another road.
                                   if (self->workspace_->selectSourceTab(QString(), file))
                                       return;
                                   // The first two rows are required, the third and fourth are
                                   // not: value() gives an empty variant past the end, so
                                   // getSyntax() then gets empty texts.
                                   SyntaxHighlight syntax = VisualStudioViewController::getSyntax(
                                       reply.Rows.value(2).toString(), reply.Rows.value(3).toString());
                                   // The page marks a zero-based line; 0 marks none.
                                   syntax.highlightLine = mark > 0 ? mark - 1 : 0;
                                   self->workspace_->addSourcePage(reply.Rows.value(0).toString(),
                                                                   reply.Rows.value(1).toString(), file,
                                                                   QString(), syntax);
                               });
}
