#include "modules/visualstudio/VisualStudioViewController.h"

#include "core/bridge/BridgeCaller.h"
#include "core/bridge/ResponseRow.h"
#include "core/helpers/DeviceHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "modules/visualstudio/SourceContentViewController.h"
#include "modules/visualstudio/VisualStudioCommands.h"
#include "modules/visualstudio/VisualStudioExplorerDataController.h"
#include "modules/visualstudio/VisualStudioExplorerViewController.h"
#include "modules/visualstudio/VisualStudioScreenFactory.h"
#include "platform/Device.h"
#include "platform/NavigationController.h"
#include "shell/menus/MenuBarView.h"
#include "shell/tabs/MultiTabView.h"
#include "shell/theme/Theme.h"

#include <QTimer>
#include <tuple>

namespace {

const QString kWorkspaceService = QStringLiteral("Quorral.Bridge.VisualStudio.Service");

} // namespace

VisualStudioViewController::VisualStudioViewController(QObject* parent)
    : BaseViewController(parent), commands_(new VisualStudioCommands(this)) {}

VisualStudioViewController::~VisualStudioViewController() = default;

void VisualStudioViewController::loadView() {
    BaseViewController::loadView();
    setupMenu();
    multiTab_ = new MultiTabView(this, QPointF(0, MenuBarView::barHeight), false, false);
}

// A leaf's action: remembered as the last chosen item unless told otherwise, and with a solution only
// when it needs one. The handler holds the workspace weakly.
MenuItemHandler VisualStudioViewController::leaf(bool needsSolution, bool remembers,
                                                 std::function<void(VisualStudioViewController*)> act) {
    const QPointer<VisualStudioViewController> self(this);
    return [self, needsSolution, remembers, act](const MenuItemPtr& item) {
        if (!self)
            return;
        if (remembers)
            self->lastClickedMenuItem = item;
        if (needsSolution && !self->solution)
            return;
        if (act)
            act(self);
    };
}

void VisualStudioViewController::setupMenu() {
    const auto none = std::function<void(VisualStudioViewController*)>();
    // A command without arguments of the workspace's commands.
    const auto command = [](void (VisualStudioCommands::*act)()) {
        return [act](VisualStudioViewController* workspace) { (workspace->commands()->*act)(); };
    };
    const auto build = [](bool wholeSolution, const QString& action) {
        return [wholeSolution, action](VisualStudioViewController* workspace) {
            workspace->commands()->build(wholeSolution, action);
        };
    };
    const auto toggle = [](VisualStudioViewController* workspace) {
        if (workspace->explorerVisible())
            workspace->hideExplorer();
        else
            workspace->showExplorer(workspace->menuItems().value(0) ? workspace->menuItems()[0]->view.data()
                                                                    : nullptr);
    };
    auto explorer = MenuItem::create(QString(), QStringLiteral("explorer"), leaf(false, false, toggle));
    auto solutionMenu = MenuItem::create(QStringLiteral("Solution"));
    solutionMenu->addchildWithText(QStringLiteral("Open"), QStringLiteral("opensolution"),
                                   leaf(false, true, command(&VisualStudioCommands::openSolutionDialog)));
    solutionMenu->addchildWithText(QStringLiteral("New"), QStringLiteral("newsolution"),
                                   leaf(false, true, command(&VisualStudioCommands::newSolutionDialog)));
    // Close is remembered only when a solution is open.
    const QPointer<VisualStudioViewController> self(this);
    solutionMenu->addchildWithText(QStringLiteral("Close"), QStringLiteral("closesolution"),
                                   [self](const MenuItemPtr& item) {
                                       if (self && self->solution) {
                                           self->lastClickedMenuItem = item;
                                           self->commands()->closeSolution();
                                       }
                                   });
    solutionMenu->addchildWithText(QStringLiteral("Add Solution Folder"), QStringLiteral("addfolder"),
                                   leaf(true, true, [](VisualStudioViewController* workspace) {
                                       if (VisualStudioExplorerDataController* level =
                                               workspace->currentExplorer())
                                           level->addSolutionFolder();
                                   }));
    solutionMenu->addchildWithText(QStringLiteral("Exit"), QStringLiteral("exit"),
                                   leaf(false, true, [](VisualStudioViewController* workspace) {
                                       if (NavigationController* navigation =
                                               workspace->navigationController())
                                           navigation->popViewControllerAnimated(true);
                                   }));
    auto view = MenuItem::create(QStringLiteral("View"), QStringLiteral("windowvs"));
    view->addchildWithText(QStringLiteral("Solution Explorer"), QStringLiteral("explorer"),
                           leaf(false, false, none));
    view->addchildWithText(QStringLiteral("Errors"), QStringLiteral("errorvs"),
                           leaf(true, true, command(&VisualStudioCommands::showErrorList)));
    view->addchildWithText(QStringLiteral("Unit Test"), QStringLiteral("unittestvs"),
                           leaf(false, true, command(&VisualStudioCommands::unitTestDialog)));
    view->addchildWithText(QStringLiteral("Object Browser"), QStringLiteral("reflectorvs"),
                           leaf(false, true, none));
    auto project = MenuItem::create(QStringLiteral("Project"), QStringLiteral("newproject"));
    project->addchildWithText(QStringLiteral("Add Folder"), QStringLiteral("addfolder"),
                              leaf(true, true, none));
    project->addchildWithText(QStringLiteral("New Project"), QStringLiteral("newproject"),
                              leaf(false, true, command(&VisualStudioCommands::newProjectCommand)));
    project->addchildWithText(QStringLiteral("New Item"), QStringLiteral("newitem"),
                              leaf(true, true, command(&VisualStudioCommands::newItemCommand)));
    project->addchildWithText(QStringLiteral("Add Existing Project"), QStringLiteral("newproject"),
                              leaf(true, true, command(&VisualStudioCommands::existingProjectDialog)));
    project->addchildWithText(QStringLiteral("Add Existing Item"), QStringLiteral("newitem"),
                              leaf(true, true, command(&VisualStudioCommands::existingItemDialog)));
    project->addchildWithText(QStringLiteral("Add Reference"), QStringLiteral("addreference"),
                              leaf(true, true, command(&VisualStudioCommands::showAddReference)));
    auto buildMenu = MenuItem::create(QStringLiteral("Build"), QStringLiteral("buildvs"));
    for (const auto& [text, image, wholeSolution, action] :
         std::vector<std::tuple<const char*, const char*, bool, const char*>>{
             {"Build Solution", "buildvs", true, "Build"},
             {"Rebuild Solution", "rebuildvs", true, "Rebuild"},
             {"Clean Solution", "clean", true, "Clean"},
             {"Build Project", "buildvs", false, "Build"},
             {"Rebuild Project", "rebuildvs", false, "Rebuild"},
             {"Clean Project", "clean", false, "Clean"}})
        buildMenu->addchildWithText(QString::fromLatin1(text), QString::fromLatin1(image),
                                    leaf(true, true, build(wholeSolution, QString::fromLatin1(action))));
    buildMenu->addchildWithText(QStringLiteral("Configuration"), QStringLiteral("buildconfig"),
                                leaf(true, true, command(&VisualStudioCommands::showBuildConfig)));
    menuItems_ = {explorer, solutionMenu, view, project, buildMenu};
    menubarView_ = new MenuBarView(this, menuItems_, Theme::current()->toolbarColor());
}

QList<MenuItemPtr> VisualStudioViewController::addMenuItems() const {
    if (menuItems_.size() < 4)
        return {};
    const QList<MenuItemPtr>& solutionMenu = menuItems_[1]->childs;
    const QList<MenuItemPtr>& project = menuItems_[3]->childs;
    // Add solution folder, add folder, new project, new item, existing project, existing item, reference.
    return {solutionMenu[3], project[0], project[1], project[2], project[3], project[4], project[5]};
}

VisualStudioExplorerDataController* VisualStudioViewController::currentExplorer() const {
    auto* level = controller_ ? qobject_cast<BaseViewController*>(controller_->topViewController()) : nullptr;
    return level ? qobject_cast<VisualStudioExplorerDataController*>(level->dataController.get()) : nullptr;
}

SourceContentViewController* VisualStudioViewController::currentSourcePage() const {
    return multiTab_ ? qobject_cast<SourceContentViewController*>(multiTab_->currentPage()) : nullptr;
}

SyntaxHighlight VisualStudioViewController::getSyntax(const QString& keywords, const QString& comments) {
    return SyntaxHighlight{keywords.split(QStringLiteral("\r\n")), comments};
}

SourceContentViewController*
VisualStudioViewController::addSourcePage(const QString& text, const QString& title, const QString& path,
                                          const QString& itemId, const SyntaxHighlight& syntax) {
    auto* page = new SourceContentViewController(this);
    page->sourceId = itemId;
    page->sourceFile = path;
    page->visualStudioViewController = this;
    if (multiTab_)
        multiTab_->addPage(page, title);
    page->setText(text);
    page->syntax = syntax;
    // Coloured once the tab is shown.
    const QPointer<SourceContentViewController> shown(page);
    QTimer::singleShot(100, page, [shown] {
        if (shown)
            shown->keywordHighlight();
    });
    return page;
}

void VisualStudioViewController::openFile(const QString& id, const QString& name, const QString& path) {
    if (multiTab_) {
        const QList<TabPagePtr>& pages = multiTab_->tabPages();
        for (qsizetype index = 0; index < pages.size(); ++index) {
            const auto* page = qobject_cast<SourceContentViewController*>(pages[index]->tabpageController());
            if (page && page->sourceId == id) {
                multiTab_->selectTab(index);
                return;
            }
        }
    }
    const QPointer<VisualStudioViewController> self(this);
    QVariantList parameters{id};
    BridgeCaller::InvokeAppSingle(
        kWorkspaceService, QStringLiteral("DownloadFileContent"), parameters, this,
        [self, id, name, path](const BridgeResponsePtr& response) {
            const SingleResponsePtr& reply = response->singleResponse;
            if (!self || !reply || !reply->Success || reply->Rows.size() < 3)
                return;
            self->addSourcePage(reply->Rows[0].toString(), name, path, id,
                                getSyntax(reply->Rows[1].toString(), reply->Rows[2].toString()));
        },
        QVariant(), false);
}

void VisualStudioViewController::deleteTab(const TabPagePtr& page) {
    if (multiTab_ && page)
        multiTab_->deletePage(multiTab_->tabPages().indexOf(page));
}

void VisualStudioViewController::tabSelected(const TabPagePtr& page) {
    showHideToolbar(page ? page->tabpageController() : nullptr);
}

void VisualStudioViewController::showHideToolbar(ViewController* page) {
    if (auto* stack = qobject_cast<NavigationController*>(page))
        page = stack->topViewController();
    if (NavigationController* navigation = navigationController())
        navigation->setToolbarHidden(!qobject_cast<SourceContentViewController*>(page));
}

void VisualStudioViewController::showExplorer(QWidget* anchor) {
    if (!solution) {
        showFileBrowser(false, QStringLiteral("*.sln"), QStringLiteral("ROOT"), QString(),
                        LocalizedStrings::OpenSolution(), this);
        return;
    }
    if (explorerVisible_)
        return;
    if (!controller_) {
        auto* root = new VisualStudioExplorerViewController(this);
        root->solution = solution;
        root->setScreen(
            VisualStudioScreenFactory::GetScreen(QStringLiteral("SCREEN_VISUALSTUDIO_EXPLORER"), nullptr));
        controller_ = new NavigationController(view());
        controller_->setRootViewController(root);
        if (multiTab_)
            multiTab_->resetTabs();
    }
    // Tablet: 400 points beside the anchor with a border; phone: the whole width below the menu bar
    // (in landscape as wide as the view is high).
    const QWidget* frame = navigationController() ? static_cast<QWidget*>(navigationController()) : view();
    const int top = MenuBarView::barHeight + int(DeviceHelper::safeArea().y());
    const int height = frame->height() - top;
    QRect panel;
    if (Device::isPad()) {
        const int x = anchor ? anchor->mapTo(view(), QPoint(0, 0)).x() : 0;
        panel = QRect(x, top, 400, height);
        controller_->setStyleSheet(QStringLiteral("NavigationController { border: 5px solid %1; }")
                                       .arg(Theme::current()->toolbarColor().name()));
        controller_->setContentsMargins(5, 5, 5, 5);
    } else {
        const bool landscape = frame->width() > frame->height();
        panel = QRect(0, top, landscape ? frame->height() : frame->width(), height);
    }
    if (controller_->geometry() != panel)
        controller_->setGeometry(panel);
    NavigationController* navigation = navigationController();
    isToolbarHidden_ = navigation && navigation->isToolbarHidden();
    if (navigation)
        navigation->setToolbarHidden(true);
    controller_->show();
    controller_->raise();
    explorerVisible_ = true;
}

void VisualStudioViewController::hideExplorer() {
    if (!controller_ || !explorerVisible_)
        return;
    controller_->hide();
    explorerVisible_ = false;
    if (NavigationController* navigation = navigationController(); navigation && !isToolbarHidden_)
        navigation->setToolbarHidden(false);
}

void VisualStudioViewController::fileBrowseCompleted(const FileInfoPtr& file, QObject* sender) {
    if (!commands_->fileBrowseCompleted(file, sender))
        dismissPopup();
}

void VisualStudioViewController::dismissPopup() {
    if (Device::isPad()) {
        BaseViewController::dismissPopup();
        return;
    }
    NavigationController* navigation = navigationController();
    if (navigation && navigation->topViewController() != this)
        navigation->popToViewController(this, true);
}

void VisualStudioViewController::dropExplorer() {
    delete controller_.data();
}

void VisualStudioViewController::customViewWillAppear() {
    BaseViewController::customViewWillAppear();
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true);
}

void VisualStudioViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false);
}
