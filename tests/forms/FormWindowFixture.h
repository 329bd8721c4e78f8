#pragma once

#include "FormFixtures.h"
#include "core/app/PellorinAppDelegate.h"
#include "core/store/Server.h"
#include "core/store/StoreStack.h"
#include "forms/FormsClasses.h"
#include "forms/controller/FenmarchTableView.h"
#include "framework/data/FrameworkClasses.h"
#include "platform/AlertSink.h"
#include "platform/Device.h"
#include "platform/MainWindow.h"
#include "platform/NavigationController.h"
#include "platform/StatusBarState.h"
#include "platform/UserDefaults.h"
#include "shell/ShellClasses.h"
#include "shell/controllers/MainCollectionViewController.h"
#include "shell/popover/TrevanePopoverController.h"
#include "shell/presentation/DetailFormRegistry.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// A main window in a chosen idiom whose root is a grid screen with a data controller of the tests' own,
// a store in a folder of the test's own, and the alerts recorded. The forms are registered as at
// start-up.
class FormWindowFixture : public ::testing::Test {
public:
    static constexpr QSize kPhone{390, 700};
    static constexpr QSize kPad{1024, 768};

protected:
    void SetUp() override {
        UserDefaults::standard().resetForTesting();
        StatusBarState::shared().setHidden(true);
        ASSERT_TRUE(storeFolder.isValid());
        StoreStack::shared().resetForTesting(storeFolder.path());
        previousPresenter = AlertSink::setPresenter(
            [this](const QString&, const QString& message, const QStringList&) { alerts.append(message); });
        registerFrameworkClasses();
        registerShellClasses();
        registerForms();
        registerFormClass<ConnectionForm>();
        registerFormClass<RemoteConnectionForm>();
        ClassRegistry::registerClass<KindChoiceController>();
        ConnectionForm::stayForNextRow = false;
    }

    void TearDown() override {
        window.reset();
        Device::clearOverrideForTesting();
        StoreStack::shared().resetForTesting();
        AlertSink::setPresenter(previousPresenter);
        DetailFormRegistry::resetForTesting();
        StatusBarState::shared().setHidden(false);
        UserDefaults::standard().resetForTesting();
    }

    void openWindow(QSize size, Device::Idiom idiom) {
        window.reset();
        Device::setOverrideForTesting(QSizeF(size), idiom);
        window = std::make_unique<MainWindow>();
        window->resize(size);
        host = new MainCollectionViewController;
        window->navigationController()->setRootViewController(host);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        data = std::make_shared<FormHostDataController>();
        host->dataController = data;
    }

    NavigationController* navigation() const { return window->navigationController(); }
    // The screen's refresh flag (the grid's own refresh() hides it).
    bool& hostRefresh() { return static_cast<BaseViewController*>(host)->refresh; }

    // Opens the form of that class for the row through the screen, as a toolbar button would (1 add,
    // 2 edit), and waits until it shows: pushed on a phone, in the screen's popover on a tablet.
    template <typename Form = ConnectionForm>
    Form* openForm(const QVariant& row, quint64 button = 2, const QString& title = QString(),
                   bool push = false) {
        data->lastClickedButton = button;
        const QString type = QString::fromLatin1(Form::staticMetaObject.className());
        host->ShowDetail(row, type, title, push);
        Form* form = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                if (auto* top = qobject_cast<Form*>(navigation()->topViewController()))
                    form = top;
                else if (host->popupController)
                    form = qobject_cast<Form*>(host->popupController->viewController());
                return form && form->isViewLoaded() && form->view()->isVisible();
            },
            5000);
        EXPECT_TRUE(shown);
        return form;
    }

    // The cell of the form's row with that key, laid out and on screen.
    static TableViewCell* cellOf(FenmarchController* form, const QString& key) {
        const FmElementPtr row = form->root()->elementWithKey(key);
        return row ? form->fenmarchTableView()->cellForElement(*row) : nullptr;
    }
    static QLineEdit* fieldOf(FenmarchController* form, const QString& key) {
        auto* cell = dynamic_cast<TestFieldCell*>(cellOf(form, key));
        return cell ? cell->field : nullptr;
    }
    // A person's tap on the row's title.
    static void tap(FenmarchController* form, const QString& key) {
        TableViewCell* cell = cellOf(form, key);
        ASSERT_NE(cell, nullptr) << key.toStdString();
        QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(20, cell->height() / 2));
    }
    // Replaces the field's text as a person types it.
    static void type(QLineEdit* field, const QString& text) {
        ASSERT_NE(field, nullptr);
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
    }

    // A saved server, as an edit form gets it.
    ServerPtr savedServer(const QString& name, const QString& server) {
        ServerPtr record = Server::Add();
        record->setName(name);
        record->setServer(server);
        EXPECT_TRUE(StoreStack::shared().saveContext());
        return record;
    }

    QTemporaryDir storeFolder;
    PellorinAppDelegate delegate;
    std::unique_ptr<MainWindow> window;
    MainCollectionViewController* host = nullptr;
    std::shared_ptr<FormHostDataController> data;
    QStringList alerts;
    AlertSink::Presenter previousPresenter;
};

// Both idioms, for tests that walk a form in each.
struct Idiom {
    const char* name;
    QSize size;
    Device::Idiom idiom;
};
inline const Idiom kIdioms[] = {{"phone", FormWindowFixture::kPhone, Device::Idiom::Phone},
                                {"pad", FormWindowFixture::kPad, Device::Idiom::Pad}};
