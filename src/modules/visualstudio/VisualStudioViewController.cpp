#include "modules/visualstudio/VisualStudioViewController.h"

#include "core/bridge/BridgeCaller.h"
#include "core/bridge/ResponseRow.h"
#include "core/helpers/DeviceHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "forms/modules/ModuleAction.h"
#include "modules/visualstudio/SourceContentViewController.h"
#include "modules/visualstudio/VisualStudioCommands.h"
#include "modules/visualstudio/VisualStudioExplorerDataController.h"
#include "modules/visualstudio/VisualStudioExplorerPanelFrame.h"
#include "modules/visualstudio/VisualStudioExplorerViewController.h"
#include "modules/visualstudio/VisualStudioScreenFactory.h"
#include "platform/Device.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/InputDock.h"
#include "platform/ui/ScreenOrderFocus.h"
#include "shell/controllers/MainCollectionViewController.h"
#include "shell/menus/MenuBarView.h"
#include "shell/tabs/MultiTabView.h"
#include "shell/theme/Theme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <tuple>

namespace {

const QString kWorkspaceService = QStringLiteral("Quorral.Bridge.VisualStudio.Service");

// Paths on the PC name one file whatever their case and whichever slash they use.
bool samePath(const QString& one, const QString& other) {
    if (one.isEmpty() || other.isEmpty())
        return false;
    QString a = one;
    QString b = other;
    return a.replace(QLatin1Char('/'), QLatin1Char('\\'))
               .compare(b.replace(QLatin1Char('/'), QLatin1Char('\\')), Qt::CaseInsensitive) == 0;
}

} // namespace

VisualStudioViewController::VisualStudioViewController(QObject* parent)
    : BaseViewController(parent), commands_(new VisualStudioCommands(this)) {}

VisualStudioViewController::~VisualStudioViewController() {
    disconnect(focusWatch_);
}

void VisualStudioViewController::loadView() {
    BaseViewController::loadView();
    // Its bar is hidden, but a screen pushed over it names it on its back button.
    if (BaseViewController::screen)
        setTitle(BaseViewController::screen->title);
    setupMenu();
    multiTab_ = new MultiTabView(this, QPointF(0, MenuBarView::barHeight), false, false);
    // Escape that nothing in the panel took closes it, as the explorer button does.
    view()->installEventFilter(this);
    // A page the panel lies over does not keep the keyboard, however the keyboard got there.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                          [this](QWidget* old, QWidget* now) { keepKeyboardOffCoveredPages(old, now); });
    keyboardFollower_.setFollowing(true);
    // The window takes its new idiom only after the views inside took their new sizes: a panel laid out
    // in between keeps the old idiom's width until it is laid out again.
    NotificationCenter::defaultCenter().addObserver(this, Device::idiomDidChangeNotification(),
                                                    [this](QObject*) { setScrollViewSize(); });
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
    explorer->spokenName = tr("Explorer");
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
                           leaf(false, false, [](VisualStudioViewController* workspace) {
                               const MenuItemPtr button = workspace->menuItems().value(0);
                               workspace->showExplorer(button ? button->view.data() : nullptr);
                           }));
    view->addchildWithText(QStringLiteral("Errors"), QStringLiteral("errorvs"),
                           leaf(true, true, command(&VisualStudioCommands::showErrorList)));
    view->addchildWithText(QStringLiteral("Unit Test"), QStringLiteral("unittestvs"),
                           leaf(false, true, command(&VisualStudioCommands::unitTestDialog)));
    view->addchildWithText(
        QStringLiteral("Object Browser"), QStringLiteral("reflectorvs"),
        leaf(false, true, [](VisualStudioViewController* workspace) { workspace->showAssemblyBrowser(); }));
    auto project = MenuItem::create(QStringLiteral("Project"), QStringLiteral("newproject"));
    project->addchildWithText(QStringLiteral("Add Folder"), QStringLiteral("addfolder"),
                              leaf(true, true, [](VisualStudioViewController* workspace) {
                                  if (VisualStudioExplorerDataController* level =
                                          workspace->currentExplorer())
                                      level->addFolder();
                              }));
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
    const QPointer<VisualStudioViewController> self(this);
    QTimer::singleShot(50, this, [self] {
        if (self)
            self->setScrollViewSize();
    });
    // Coloured once the tab is shown.
    const QPointer<SourceContentViewController> shown(page);
    QTimer::singleShot(100, page, [shown] {
        if (shown)
            shown->keywordHighlight();
    });
    return page;
}

qint64 VisualStudioViewController::sourceTabIndex(const QString& id, const QString& path) const {
    const QList<TabPagePtr> pages = multiTab_ ? multiTab_->tabPages() : QList<TabPagePtr>();
    for (qsizetype index = 0; index < pages.size(); ++index) {
        const auto* page = qobject_cast<SourceContentViewController*>(pages[index]->tabpageController());
        if (page && page->sourceFile != SourceContentViewController::Decompiled &&
            ((!id.isEmpty() && page->sourceId == id) || samePath(page->sourceFile, path)))
            return index;
    }
    return -1;
}

bool VisualStudioViewController::selectSourceTab(const QString& id, const QString& path) {
    const qint64 index = sourceTabIndex(id, path);
    if (index >= 0)
        multiTab_->selectTab(index);
    return index >= 0;
}

void VisualStudioViewController::openFile(const QString& id, const QString& name, const QString& path) {
    hideExplorer();
    if (selectSourceTab(id, path))
        return;
    const QPointer<VisualStudioViewController> self(this);
    QVariantList parameters{id};
    BridgeCaller::InvokeAppSingle(
        kWorkspaceService, QStringLiteral("DownloadFileContent"), parameters, this,
        [self, id, name, path](const BridgeResponsePtr& response) {
            const SingleResponsePtr& reply = response->singleResponse;
            if (!self || !reply || !reply->Success)
                return;
            // The text, its keywords and its comment pattern: a reply short of them opens nothing.
            if (reply->Rows.size() < 3) {
                ModuleAction::reportMissingResult();
                return;
            }
            // Opened meanwhile by another road.
            if (self->selectSourceTab(id, path))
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
    const bool hidden = !qobject_cast<SourceContentViewController*>(page);
    // While the panel shows, the toolbar stays away (it would lie over the panel's own); it comes back
    // with the page shown when the panel goes.
    if (explorerVisible_)
        isToolbarHidden_ = hidden;
    else if (NavigationController* navigation = navigationController())
        navigation->setToolbarHidden(hidden);
    setScrollViewSize();
}

void VisualStudioViewController::setScrollViewSize() {
    if (!isViewLoaded())
        return;
    if (menubarView_)
        menubarView_->resetFrame();
    if (multiTab_)
        multiTab_->resetContentFrame();
    const QWidget* bounds = navigationController() ? static_cast<QWidget*>(navigationController()) : view();
    const int width = bounds->width();
    const QSize content(width, std::max(width, bounds->height()));
    for (const TabPagePtr& tab : multiTab_ ? multiTab_->tabPages() : QList<TabPagePtr>()) {
        ViewController* page = tab->tabpageController();
        if (auto* source = qobject_cast<SourceContentViewController*>(page))
            source->setContentSize(content);
        if (auto* stack = qobject_cast<NavigationController*>(page))
            for (ViewController* level : stack->viewControllers())
                if (auto* grid = qobject_cast<MainCollectionViewController*>(level))
                    grid->refreshGrid();
    }
    // The panel takes the new size in place: hiding it would take the keyboard from whatever in it had it.
    if (explorerVisible_) {
        const MenuItemPtr button = menuItems_.value(0);
        layoutExplorerPanel(button ? button->view.data() : nullptr);
        // Narrowed, the panel may now cover what had the keyboard.
        keepKeyboardOffCoveredPages(nullptr, QApplication::focusWidget());
    }
}

void VisualStudioViewController::orientationChanged() {
    BaseViewController::orientationChanged();
    if (!multiTab_)
        return;
    multiTab_->reloadData();
    const QPointer<VisualStudioViewController> self(this);
    if (!multiTab_->tabPages().isEmpty()) {
        const qint64 shown = multiTab_->currentIndex();
        QTimer::singleShot(10, this, [self, shown] {
            if (self && self->multiTab_)
                self->multiTab_->selectTab(shown);
        });
    }
    QTimer::singleShot(20, this, [self] {
        if (self)
            self->setScrollViewSize();
    });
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
    layoutExplorerPanel(anchor);
    NavigationController* navigation = navigationController();
    isToolbarHidden_ = navigation && navigation->isToolbarHidden();
    if (navigation)
        navigation->setToolbarHidden(true);
    controller_->show();
    controller_->raise();
    explorerVisible_ = true;
    // Shown over a page that has the keyboard (a screen reader's press does not move it): the keyboard
    // leaves the page, whose text runs on under the panel, and its bar goes with it.
    if (QWidget* focus = QApplication::focusWidget(); focus && multiTab_ && multiTab_->currentPage() &&
                                                      multiTab_->currentPage()->isViewLoaded() &&
                                                      multiTab_->currentPage()->view()->isAncestorOf(focus))
        focusExplorerButton();
    keepKeyboardOffCoveredPages(nullptr, QApplication::focusWidget());
}

// A phone pushes the explorer's forms into the panel: chosen from the menu bar with the panel closed,
// the form would open unseen.
void VisualStudioViewController::revealExplorerForForm() {
    if (DeviceHelper::isIPAD() || explorerVisible_)
        return;
    const MenuItemPtr button = menuItems_.value(0);
    showExplorer(button ? button->view.data() : nullptr);
}

// The panel's frame from the anchor's bar, the workspace's bounds, the strip and the status bar; a
// tablet's panel is framed in the bar colour.
void VisualStudioViewController::layoutExplorerPanel(QWidget* anchor) {
    QWidget* bar = anchor;
    while (bar && bar->parentWidget() != view())
        bar = bar->parentWidget();
    if (bar)
        explorerAnchor_ = bar->geometry();
    namespace Panel = VisualStudioExplorerPanelFrame;
    const QWidget* bounds = navigationController() ? static_cast<QWidget*>(navigationController()) : view();
    Panel::Measures measures;
    measures.pad = Device::isPad();
    measures.landscape = !DeviceHelper::isPortrait();
    measures.notched = DeviceHelper::isIPHONENOTCH();
    measures.width = bounds->width();
    measures.height = bounds->height();
    measures.tabStrip = multiTab_ ? multiTab_->height() : 0;
    measures.statusBar = 0; // the desktop draws no status bar over the window
    measures.safeTop = DeviceHelper::safeArea().y();
    measures.anchor = explorerAnchor_;
    QRect panel = Panel::frame(measures).toRect();
    // The panel's own toolbar stays clear of the keyboard's bar, which comes up over the page's foot.
    if (!keyboardFrame_.isEmpty()) {
        const int keyboardTop = view()->mapFromGlobal(keyboardFrame_.topLeft().toPoint()).y();
        if (keyboardTop > panel.top() && keyboardTop <= panel.bottom())
            panel.setBottom(keyboardTop - 1);
    }
    if (controller_->geometry() != panel)
        controller_->setGeometry(panel);
    // The panel's own background shows only in the margin its levels leave: the border.
    const int border = measures.pad ? Panel::borderWidth : 0;
    controller_->setContentsMargins(border, border, border, border);
    QPalette palette = controller_->palette();
    palette.setColor(QPalette::Window, Theme::current()->toolbarColor());
    controller_->setPalette(palette);
    controller_->setAutoFillBackground(measures.pad);
}

void VisualStudioViewController::hideExplorer() {
    if (!controller_ || !explorerVisible_)
        return;
    // The keyboard goes back to the button that shows the panel, not on to whatever Qt picks.
    if (const QWidget* focus = QApplication::focusWidget(); focus && controller_->isAncestorOf(focus))
        focusExplorerButton();
    controller_->hide();
    explorerVisible_ = false;
    if (NavigationController* navigation = navigationController(); navigation && !isToolbarHidden_)
        navigation->setToolbarHidden(false);
}

QWidget* VisualStudioViewController::explorerButton() const {
    const MenuItemPtr button = menuItems_.value(0);
    return button ? button->view.data() : nullptr;
}

void VisualStudioViewController::focusExplorerButton() {
    if (QWidget* button = explorerButton(); button && button->isVisible())
        button->setFocus(Qt::OtherFocusReason);
}

// The widget that took the keyboard lies wholly under the panel, in the strip or a page. Tab and
// Shift+Tab go on past it; else the keyboard goes to the explorer button, what the user acted on, so
// nothing is typed where it cannot be seen.
void VisualStudioViewController::keepKeyboardOffCoveredPages(QWidget* old, QWidget* now) {
    if (!explorerVisible_ || !controller_ || !now || !isViewLoaded() || !view()->isAncestorOf(now) ||
        controller_->isAncestorOf(now) || (menubarView_ && menubarView_->isAncestorOf(now)))
        return;
    // Of a widget in a scrolled page, only the part its scroll view shows counts.
    QRect shown(now->mapTo(view(), QPoint(0, 0)), now->size());
    for (const QWidget* holder = now->parentWidget(); holder && holder != view();
         holder = holder->parentWidget())
        shown &= QRect(holder->mapTo(view(), QPoint(0, 0)), holder->size());
    if (!controller_->geometry().contains(shown)) {
        // A page's text beside the panel runs on under it, where the caret would go unseen: the user
        // who goes to type in the page has done with the panel, as when a file is opened from it.
        if (controller_->geometry().intersects(shown) && qobject_cast<QPlainTextEdit*>(now) &&
            !static_cast<QPlainTextEdit*>(now)->isReadOnly())
            hideExplorer();
        return;
    }
    NavigationController* navigation = navigationController();
    const QList<QWidget*> order = navigation ? ScreenOrderFocus::screenOrder(navigation) : QList<QWidget*>();
    const qsizetype at = order.indexOf(now);
    const qsizetype from = old ? order.indexOf(old) : -1;
    if (at >= 0 && from >= 0 && (from + 1) % order.size() == at)
        ScreenOrderFocus::moveInScreenOrder(navigation, true);
    else if (at >= 0 && from >= 0 && (at + 1) % order.size() == from)
        ScreenOrderFocus::moveInScreenOrder(navigation, false);
    else
        focusExplorerButton();
}

void VisualStudioViewController::keyboardMoved(const KeyboardNotification& notification, bool willShow) {
    // The bar of an editor inside the panel docks at the foot of the panel's own form, which makes room
    // for it; ending the panel above that bar would move the bar up with it, round after round, until
    // the panel is gone.
    const QWidget* editor = InputDock::dockedEditor();
    const bool panelsOwn = controller_ && editor && controller_->isAncestorOf(editor);
    keyboardFrame_ = willShow && !panelsOwn ? notification.frameEnd : QRectF();
    if (explorerVisible_)
        layoutExplorerPanel(explorerButton());
}

bool VisualStudioViewController::eventFilter(QObject* watched, QEvent* event) {
    if (isViewLoaded() && watched == view() && event->type() == QEvent::KeyPress && explorerVisible_ &&
        controller_) {
        const auto* press = static_cast<QKeyEvent*>(event);
        const QWidget* focus = QApplication::focusWidget();
        if (press->key() == Qt::Key_Escape && (press->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            focus && controller_->isAncestorOf(focus)) {
            hideExplorer();
            return true;
        }
    }
    return BaseViewController::eventFilter(watched, event);
}

void VisualStudioViewController::fileBrowseCompleted(const FileInfoPtr& file, QObject* sender) {
    if (!assemblyChosen(file, sender) && !commands_->fileBrowseCompleted(file, sender))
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
