#pragma once

#include "core/bridge/BridgeResponse.h"
#include "core/files/FileInfo.h"
#include "modules/visualstudio/ReflectorProtocol.h"
#include "modules/visualstudio/SyntaxHighlight.h"
#include "modules/visualstudio/VisualStudioExplorerProtocol.h"
#include "platform/NavigationController.h"
#include "platform/ui/KeyboardFollower.h"
#include "shell/controllers/BaseViewController.h"
#include "shell/menus/MenuBarView.h"
#include "shell/menus/MenuItem.h"
#include "shell/presentation/FileBrowserProtocol.h"
#include "shell/tabs/MultiTabProtocol.h"
#include "shell/tabs/MultiTabView.h"

#include <QPointer>

class NavigationController;
class SourceContentViewController;
class VisualStudioCommands;
class VisualStudioExplorerDataController;

// The Visual Studio workspace: a menu bar (the explorer button, Solution, View, Project, Build) over a
// strip of tabs holding source pages and the other pages of the module.
class VisualStudioViewController : public BaseViewController,
                                   public VisualStudioExplorerProtocol,
                                   public FileBrowserProtocol,
                                   public MultiTabProtocol,
                                   public ReflectorProtocol {
    Q_OBJECT
public:
    static inline const QString SceneIdentifier = QStringLiteral("VisualStudioViewController");

    Q_INVOKABLE explicit VisualStudioViewController(QObject* parent = nullptr);
    ~VisualStudioViewController() override;

    FileInfoPtr solution;
    MenuItemPtr lastClickedMenuItem;
    QString selectedTemplate;
    const QList<MenuItemPtr>& menuItems() const { return menuItems_; }
    MenuBarView* menubarView() const { return menubarView_.data(); }
    MultiTabView* multiTab() const { return multiTab_.data(); }

    // The page of the tab shown, when it is a source page.
    SourceContentViewController* currentSourcePage() const;
    SourceContentViewController* addSourcePage(const QString& text, const QString& title, const QString& path,
                                               const QString& itemId, const SyntaxHighlight& syntax);
    // The tab of the page showing that file, whichever road opened it: found by its id on the PC or by its
    // path, never a decompiled page; -1 when none.
    qint64 sourceTabIndex(const QString& id, const QString& path) const;
    // Selects the tab of that file when one is open.
    bool selectSourceTab(const QString& id, const QString& path);
    // The keywords text split at "\r\n" and the comment expression as sent.
    static SyntaxHighlight getSyntax(const QString& keywords, const QString& comments);

    // VisualStudioExplorerProtocol.
    QString solutionPath() const override { return solution ? solution->fullName : QString(); }
    // A file already open is shown again; else its text, keywords and comment expression are fetched.
    void openFile(const QString& id, const QString& name, const QString& path) override;
    QString lastClickedMenuText() const override {
        return lastClickedMenuItem ? lastClickedMenuItem->text : QString();
    }
    void forgetLastClickedMenuItem() override { lastClickedMenuItem.reset(); }
    QString lastSelectedTemplate() const override { return selectedTemplate; }
    QList<MenuItemPtr> addMenuItems() const override;
    void revealExplorerForForm() override;
    // The explorer level the panel shows; null before the panel is made.
    VisualStudioExplorerDataController* currentExplorer() const;

    // MultiTabProtocol: a closed tab goes at once, asking nothing.
    void deleteTab(const TabPagePtr& page) override;
    void tabSelected(const TabPagePtr& page) override;
    void fileBrowseCompleted(const FileInfoPtr& file, QObject* sender) override;
    using FileBrowserProtocol::dismissPopup;
    // Closes the open popup on a tablet; on a phone goes back to the workspace from whatever a command
    // pushed.
    void dismissPopup() override;

    // The commands behind the menus.
    VisualStudioCommands* commands() const { return commands_; }
    // Lets go of the explorer panel; the next show makes it anew for the solution.
    void dropExplorer();

    void customViewWillAppear() override;
    void viewWillDisappear(bool animated) override;
    // The explorer panel over the tabs: with no solution the dialog to open one instead.
    void showExplorer(QWidget* anchor);
    void hideExplorer();
    bool explorerVisible() const { return explorerVisible_; }
    NavigationController* explorerPanel() const { return controller_.data(); }
    // Shows the bottom toolbar only while a source page is the tab shown.
    void showHideToolbar(ViewController* page);
    // Lays the bar, the strip, the pages and the panel out for the workspace's size: after a rotation, a
    // new source page and every tab shown.
    void setScrollViewSize();
    void orientationChanged() override;

    // ---- object browser ----
    // The choice between the PC's assembly list and an assembly file.
    void showAssemblyBrowser();
    void showAssemblyBrowserHandler(qint64 index);
    void showReflectGAC();
    void showReflectGACHandler(const QVariant& row);
    // Opens the assembly on the PC and shows its tree in a tab, or selects its tab.
    void openReflector(const FileInfoPtr& file);
    void openReflectorHandler(const BridgeResponsePtr& response, const FileInfoPtr& file);
    // The object browser's file dialog answered: the dialog closes and the assembly opens. False for
    // another dialog.
    bool assemblyChosen(const FileInfoPtr& file, QObject* sender);
    // ReflectorProtocol: the element's source in a read-only tab, found again by assembly and element.
    void decompile(const QString& elementId, const QString& assemblyId) override;
    // The tab with that title; -1 when none has it.
    qint64 tabIndexWithTitle(const QString& title) const;

protected:
    void loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupMenu();
    void layoutExplorerPanel(QWidget* anchor);
    // The explorer button's cell on the menu bar; null before the bar shows it.
    QWidget* explorerButton() const;
    void focusExplorerButton();
    void keepKeyboardOffCoveredPages(QWidget* old, QWidget* now);
    // Cut in the destructor: the base deletes the view, which moves the focus, after this part is gone.
    QMetaObject::Connection focusWatch_;
    void keyboardMoved(const KeyboardNotification& notification, bool willShow);
    MenuItemHandler leaf(bool needsSolution, bool remembers,
                         std::function<void(VisualStudioViewController*)> act);

    QList<MenuItemPtr> menuItems_;
    QPointer<MenuBarView> menubarView_;
    QPointer<MultiTabView> multiTab_;
    QPointer<NavigationController> controller_;
    VisualStudioCommands* commands_;
    bool explorerVisible_ = false;
    QRect explorerAnchor_;
    bool isToolbarHidden_ = false;
    // Where the keyboard's bar stands, in global coordinates; empty while it is away.
    QRectF keyboardFrame_;
    KeyboardFollower keyboardFollower_{this, [this](const KeyboardNotification& notification, bool willShow) {
                                           keyboardMoved(notification, willShow);
                                       }};
};
