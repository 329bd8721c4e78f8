#pragma once

#include "AccessibleTree.h"
#include "core/app/PellorinAppDelegate.h"
#include "core/settings/Preferences.h"
#include "forms/FormsClasses.h"
#include "framework/data/FrameworkClasses.h"
#include "framework/factory/Screens.h"
#include "platform/Device.h"
#include "platform/MainWindow.h"
#include "platform/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "shell/ShellClasses.h"
#include "shell/controllers/MainCollectionViewController.h"
#include "shell/theme/ShellTheme.h"
#include "support/ModuleFixture.h"
#include "support/WindowIdioms.h"

// The application delegate as after launch: it has its settings object.
class ModuleLaunchedDelegate : public PellorinAppDelegate {
public:
    ModuleLaunchedDelegate() { currentPreferences_ = std::make_unique<Preferences>(); }
};

// A module's screen in a main window of a phone's or a tablet's size (the test's parameter), with the
// layers composed as at start-up and the module last, on the fake bridge of ModuleFixture.
class ModuleWindowFixture : public ModuleFixture,
                            public ::testing::WithParamInterface<QSize>,
                            public WindowIdioms {
protected:
    static constexpr int kScreenWait = 10000;

    void SetUp() override {
        ModuleFixture::SetUp();
        Storyboard::main().resetForTesting();
        Preferences::registerDefaults();
        Screens::registerFrameworkScreens();
        registerFrameworkClasses();
        registerShellClasses();
        registerShellTheme();
        registerForms();
        registerModule();
    }

    void TearDown() override {
        window.reset();
        Device::clearOverrideForTesting();
        Storyboard::main().resetForTesting();
        ModuleFixture::TearDown();
    }

    // Opens the definition as the root of a new window and waits for its rows.
    MainCollectionViewController* openRoot(const ScreenDataPtr& screen) {
        Device::setOverrideForTesting(QSizeF(GetParam()));
        window = std::make_unique<MainWindow>();
        window->resize(GetParam());
        auto* root = new MainCollectionViewController;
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

    ModuleLaunchedDelegate launched;
    std::unique_ptr<MainWindow> window;
};
