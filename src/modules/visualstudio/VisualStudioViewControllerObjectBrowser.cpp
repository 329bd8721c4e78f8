// The workspace's object browser: choosing an assembly, its tree in a tab, and decompiled pages.
#include "core/bridge/BridgeCaller.h"
#include "core/strings/LocalizedStrings.h"
#include "forms/modules/ModuleAction.h"
#include "modules/visualstudio/ReflectorViewController.h"
#include "modules/visualstudio/SourceContentViewController.h"
#include "modules/visualstudio/VisualStudioCommands.h"
#include "modules/visualstudio/VisualStudioScreenFactory.h"
#include "modules/visualstudio/VisualStudioViewController.h"
#include "platform/NavigationController.h"
#include "platform/ui/NavigationViewController.h"
#include "shell/controllers/ListSelectViewController.h"
#include "shell/presentation/FileBrowserDialog.h"
#include "shell/tabs/MultiTabView.h"

#include <QTimer>

namespace {

const QString kObjectBrowserService = QStringLiteral("Quorral.Bridge.VisualStudio.Service");

// The choice list closes before the file dialog opens, and a dialog or list before the open call.
constexpr int kAfterChoiceMs = 750;
constexpr int kAfterDialogMs = 10;

} // namespace

// Offers the two sources of an assembly as fixed rows and passes on only the index of the tapped
// row; the row's content is ignored.
void VisualStudioViewController::showAssemblyBrowser() {
    ListSelectViewController* list = commands_->makeList(
        QStringLiteral("SCREEN_LIST_SELECT"), LocalizedStrings::OpenAssembly(), QStringLiteral("labels"));
    // The order is a contract with showAssemblyBrowserHandler, which reads index 0 as the GAC list
    // and 1 as the file dialog.
    list->rows = {QStringLiteral("GAC"), QStringLiteral("Assembly")};
    // The list holds the handler and may call it after the controller is gone, so it goes through
    // a QPointer that then reads null.
    const QPointer<VisualStudioViewController> self(this);
    list->listSelectHandler = [self](const QVariant&, qint64 index) {
        if (self)
            self->showAssemblyBrowserHandler(index);
    };
    commands_->showList(list, QSizeF(420, 800), true);
}

void VisualStudioViewController::showAssemblyBrowserHandler(qint64 index) {
    if (index == 0) {
        showReflectGAC();
        return;
    }
    // An index that is neither row, such as -1, opens nothing and leaves the popup as it is.
    if (index != 1)
        return;
    dismissPopup();
    const QPointer<VisualStudioViewController> self(this);
    QTimer::singleShot(kAfterChoiceMs, this, [self] {
        // assemblyChosen accepts only a dialog whose type is this same "Object Browser" text, so
        // the two literals must stay equal.
        if (self)
            self->showFileBrowser(false, QStringLiteral("*.dll"), QStringLiteral("Object Browser"), QString(),
                                  LocalizedStrings::OpenAssembly(), self);
    });
}

void VisualStudioViewController::showReflectGAC() {
    // The PC's whole assembly list: one empty parameter.
    ListSelectViewController* list =
        commands_->makeList(QStringLiteral("SCREEN_VISUALSTUDIO_ADD_GAC"), LocalizedStrings::SelectAssembly(),
                            QStringLiteral("workitems"));
    list->bridgeParameters = VisualStudioCommands::texts({QString()});
    const QPointer<VisualStudioViewController> self(this);
    list->listSelectHandler = [self](const QVariant& row, qint64) {
        if (self)
            self->showReflectGACHandler(row);
    };
    commands_->showList(list, QSizeF(420, 800), false);
}

// Builds a file record out of the picked row: Name later becomes the tab title, FullName the text
// the service is asked to open.
void VisualStudioViewController::showReflectGACHandler(const QVariant& row) {
    auto file = std::make_shared<FileInfo>();
    file->name = commands_->pickedColumn(row, QStringLiteral("Name"));
    file->fullName = commands_->pickedColumn(row, QStringLiteral("FullName"));
    dismissPopup();
    const QPointer<VisualStudioViewController> self(this);
    // The lambda holds the shared record, which keeps it alive until the timer fires and
    // openReflector has taken it.
    QTimer::singleShot(kAfterDialogMs, this, [self, file] {
        if (self)
            self->openReflector(file);
    });
}

// Claims a file picked in the object browser's own dialog. False means the file or the sender did
// not fit and nothing was changed; true means the popup is dismissed and the opening is scheduled.
bool VisualStudioViewController::assemblyChosen(const FileInfoPtr& file, QObject* sender) {
    const auto* dialog = dynamic_cast<const FileBrowserDialog*>(sender);
    if (!file || !dialog || dialog->type != QStringLiteral("Object Browser"))
        return false;
    dismissPopup();
    const QPointer<VisualStudioViewController> self(this);
    QTimer::singleShot(kAfterDialogMs, this, [self, file] {
        if (self)
            self->openReflector(file);
    });
    return true;
}

void VisualStudioViewController::openReflector(const FileInfoPtr& file) {
    if (!file)
        return;
    const QPointer<VisualStudioViewController> self(this);
    // A null name is sent as an empty, non-null string, since Qt tells the two apart.
    ModuleAction::callForReply(kObjectBrowserService, QStringLiteral("OpenReflectionAssembly"),
                               {file->fullName.isNull() ? QString(QLatin1String("")) : file->fullName}, this,
                               this, [self, file](const SingleResponse& reply) {
                                   auto response = std::make_shared<BridgeResponse>();
                                   response->singleResponse = std::make_shared<SingleResponse>(reply);
                                   self->openReflectorHandler(response, file);
                               });
}

void VisualStudioViewController::openReflectorHandler(const BridgeResponsePtr& response,
                                                      const FileInfoPtr& file) {
    const SingleResponsePtr reply = response ? response->singleResponse : nullptr;
    if (!reply || !file || !multiTab_)
        return;
    // Checked before the toolbar and the explorer are touched, so an answer without rows leaves
    // the workspace as it was, and the read of the first row below has a row to find.
    if (reply->Rows.isEmpty()) {
        ModuleAction::reportMissingResult();
        return;
    }
    if (NavigationController* navigation = navigationController())
        navigation->setToolbarHidden(true);
    hideExplorer();
    // A tab of that name is that assembly's, even one from another folder; the new id is not used.
    if (const qint64 existing = tabIndexWithTitle(file->name); existing >= 0) {
        multiTab_->selectTab(existing);
        return;
    }
    auto* tree = new ReflectorViewController;
    tree->fileInfo = file;
    tree->assemblyId = reply->Rows.first().toString();
    tree->setScreen(
        VisualStudioScreenFactory::GetScreen(QStringLiteral("SCREEN_VISUALSTUDIO_REFLECTOR_ID"), nullptr));
    tree->delegate = this;
    // The title given here is the key tabIndexWithTitle searches, so the next opening of the same
    // name selects this tab.
    multiTab_->addPage(new NavigationViewController(tree), file->name);
}

// Returns the first tab whose title matches exactly, case included, or -1. With the titles A.dll,
// B.dll, B.dll, a search for B.dll gives 1.
qint64 VisualStudioViewController::tabIndexWithTitle(const QString& title) const {
    if (!multiTab_)
        return -1;
    const QList<TabPagePtr>& pages = multiTab_->tabPages();
    for (qsizetype index = 0; index < pages.size(); ++index)
        if (pages[index]->title == title)
            return index;
    return -1;
}

void VisualStudioViewController::decompile(const QString& elementId, const QString& assemblyId) {
    if (!multiTab_)
        return;
    // Element ids repeat across assemblies: a page is found by both.
    const QList<TabPagePtr>& pages = multiTab_->tabPages();
    for (qsizetype index = 0; index < pages.size(); ++index) {
        // The cast gives null for tabs with another kind of controller, and those are passed over.
        const auto* page = qobject_cast<SourceContentViewController*>(pages[index]->tabpageController());
        if (page && page->sourceFile == SourceContentViewController::Decompiled &&
            page->sourceId == elementId && pages[index]->tabData.toString() == assemblyId) {
            multiTab_->selectTab(index);
            return;
        }
    }
    const QPointer<VisualStudioViewController> self(this);
    QVariantList parameters{assemblyId, elementId};
    BridgeCaller::InvokeAppSingle(
        kObjectBrowserService, QStringLiteral("Decompile"), parameters, this,
        [self, elementId, assemblyId](const BridgeResponsePtr& response) {
            if (!self)
                return;
            const SingleResponsePtr reply = response ? response->singleResponse : nullptr;
            if (!reply || !reply->Success)
                return;
            // Rows 0 to 3 are all read below, so a shorter reply is reported instead of being
            // indexed out of range.
            if (reply->Rows.size() < 4) {
                ModuleAction::reportMissingResult();
                return;
            }
            SourceContentViewController* page = self->addSourcePage(
                reply->Rows[0].toString(), reply->Rows[3].toString(), SourceContentViewController::Decompiled,
                elementId, getSyntax(reply->Rows[1].toString(), reply->Rows[2].toString()));
            page->sourceFile = SourceContentViewController::Decompiled;
            page->view();
            if (page->source())
                page->source()->setReadOnly(true);
            // addSourcePage returns the controller and not its tab, so the tab is looked up by it.
            // The assembly id stored there is the second half of the search key above; without it
            // the search would miss this page and the same element would get another one.
            for (const TabPagePtr& tab : self->multiTab_->tabPages())
                if (tab->tabpageController() == page)
                    tab->tabData = assemblyId;
        },
        QVariant(0), false);
}
