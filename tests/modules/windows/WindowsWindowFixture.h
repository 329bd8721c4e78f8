#pragma once

#include "AccessibleTree.h"
#include "WindowsFixture.h"
#include "core/app/PellorinAppDelegate.h"
#include "core/settings/Preferences.h"
#include "forms/FormsClasses.h"
#include "framework/data/FrameworkClasses.h"
#include "framework/factory/Screens.h"
#include "modules/windows/WindowsScreenFactory.h"
#include "platform/Device.h"
#include "platform/MainWindow.h"
#include "platform/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "shell/ShellClasses.h"
#include "shell/controllers/MainCollectionViewController.h"
#include "shell/theme/ShellTheme.h"
#include "support/WindowIdioms.h"

// The application delegate as after launch: it has its settings object.
class WindowsLaunchedDelegate : public PellorinAppDelegate {
public:
    WindowsLaunchedDelegate() { currentPreferences_ = std::make_unique<Preferences>(); }
};

// A Windows list screen in a main window of a phone's or a tablet's size, with the layers composed as
// at start-up, on the fake bridge of WindowsFixture.
class WindowsWindowFixture : public WindowsFixture,
                             public ::testing::WithParamInterface<QSize>,
                             public WindowIdioms {
protected:
    static constexpr int kScreenWait = 10000;

    void SetUp() override {
        WindowsFixture::SetUp();
        Storyboard::main().resetForTesting();
        Preferences::registerDefaults();
        Screens::registerFrameworkScreens();
        registerFrameworkClasses();
        registerShellClasses();
        registerShellTheme();
        registerForms();
        // The module last, as the program composes it.
        registerWindowsModule();
    }

    void TearDown() override {
        window.reset();
        Device::clearOverrideForTesting();
        Storyboard::main().resetForTesting();
        WindowsFixture::TearDown();
    }

    // Opens the screen as the root of the window, reached with the transition the machines list hands
    // down, and waits for its rows.
    MainCollectionViewController* openRoot(const QString& screenId) {
        Device::setOverrideForTesting(QSizeF(GetParam()));
        window = std::make_unique<MainWindow>();
        window->resize(GetParam());
        auto* root = new MainCollectionViewController;
        const ScreenDataPtr screen = WindowsScreenFactory::GetScreen(screenId, nullptr);
        screen->toSegue = QStringLiteral("Menus1");
        root->setScreen(screen);
        window->navigationController()->setRootViewController(root);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return root->collectionView() && root->collectionView()->numberOfItems() > 0; },
            kScreenWait));
        return root;
    }

    QString topTitle() const {
        ViewController* top = window->navigationController()->topViewController();
        return top ? top->title() : QString();
    }

    // Waits until an element with that name and role shows.
    QAccessibleInterface* waitFor(const QString& name, QAccessible::Role role) {
        return AccessibleTree::waitFor(window.get(), name, role, kScreenWait);
    }

    // Waits until a row or tile that says the text shows.
    QAccessibleInterface* waitForItem(const QString& text) {
        return AccessibleTree::waitForSaying(window.get(), text, QAccessible::ListItem, kScreenWait);
    }

    // How many requests of that method the bridge has had.
    int requestsOf(const QString& method) const {
        int n = 0;
        for (const FakeBridge::Request& request : bridge.requests())
            n += request.body.value("Method").toString() == method ? 1 : 0;
        return n;
    }

    // The parameters of the last request of that method.
    QJsonArray lastParametersOf(const QString& method) const {
        QJsonArray parameters;
        for (const FakeBridge::Request& request : bridge.requests())
            if (request.body.value("Method").toString() == method)
                parameters = request.body.value("Parameters").toArray();
        return parameters;
    }

    WindowsLaunchedDelegate launched;
    std::unique_ptr<MainWindow> window;
};
