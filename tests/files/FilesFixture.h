#pragma once

#include "core/app/AppDelegateRegistry.h"
#include "core/app/PellorinAppDelegate.h"
#include "core/bridge/ResponseRow.h"
#include "core/bridge/ResponseTable.h"
#include "core/files/FileManager.h"
#include "core/messages/MessageHelper.h"
#include "core/store/StoreStack.h"
#include "files/FileBrowserDataController.h"
#include "files/FileBrowserViewController.h"
#include "files/FilesModule.h"
#include "forms/FormsClasses.h"
#include "forms/controller/FenmarchTableView.h"
#include "forms/detail/DirectoryDetailViewController.h"
#include "forms/model/FmRootElement.h"
#include "framework/data/FrameworkClasses.h"
#include "framework/factory/Screens.h"
#include "platform/AlertView.h"
#include "platform/Device.h"
#include "platform/MainWindow.h"
#include "platform/NavigationController.h"
#include "platform/RecordingAlertPresenter.h"
#include "platform/StatusBarState.h"
#include "platform/UserDefaults.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationViewController.h"
#include "platform/ui/Storyboard.h"
#include "shell/ShellClasses.h"
#include "shell/controls/DisclosureView.h"
#include "shell/popover/SimplePopupViewController.h"
#include "shell/popover/TrevanePopoverController.h"
#include "shell/presentation/FileBrowserProtocol.h"
#include "support/PrivateHome.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// The screen that opens a dialog and receives its result: a view controller and a dialog delegate.
class OpenerScreen : public BaseViewController, public FileBrowserProtocol {
public:
    void fileBrowseCompleted(const FileInfoPtr& file, QObject* sender) override {
        results.append(file);
        senders.append(sender);
    }
    void dismissPopup() override { BaseViewController::dismissPopup(); }

    QList<FileInfoPtr> results;
    QList<QObject*> senders;
};

// A window in a chosen idiom whose root opens the dialogs, the documents folder of a home of the test's
// own, the classes and scenes registered as at start-up, and the alerts recorded.
class FilesFixture : public ::testing::Test {
public:
    static constexpr QSize kPhone{390, 700};
    static constexpr QSize kPad{1024, 768};

protected:
    void SetUp() override {
        UserDefaults::standard().resetForTesting();
        StatusBarState::shared().setHidden(true);
        ASSERT_TRUE(storeFolder.isValid());
        StoreStack::shared().resetForTesting(storeFolder.path());
        Storyboard::main().resetForTesting();
        Screens::registerFrameworkScreens();
        registerFrameworkClasses();
        registerShellClasses();
        registerForms();
        registerFilesModule();
        FileManager::setInformationHandler(
            [](const QString& message) { MessageHelper::ShowMessage(message, false); });
        documents = FileManager::documentsDirectory();
        ASSERT_TRUE(documents.startsWith(home.path()));
    }

    void TearDown() override {
        window.reset();
        FileManager::setInformationHandler({});
        Device::clearOverrideForTesting();
        AppDelegateRegistry::resetForTesting();
        Storyboard::main().resetForTesting();
        StoreStack::shared().resetForTesting();
        StatusBarState::shared().setHidden(false);
        UserDefaults::standard().resetForTesting();
    }

    // A window of the idiom's size with the opener as its first screen.
    OpenerScreen* openWindow(Device::Idiom idiom) {
        auto* opener = new OpenerScreen;
        showWindow(idiom, opener);
        return opener;
    }
    // A window of the idiom's size with that first screen.
    void showWindow(Device::Idiom idiom, ViewController* root) {
        const QSize size = idiom == Device::Idiom::Phone ? kPhone : kPad;
        window.reset();
        Device::setOverrideForTesting(QSizeF(size), idiom);
        window = std::make_unique<MainWindow>();
        window->resize(size);
        delegate.setWindow(window.get());
        window->navigationController()->setRootViewController(root);
        window->show();
        QCoreApplication::processEvents();
    }

    NavigationController* navigation() const { return window->navigationController(); }

    // Makes a folder (and the folders above it) under the documents folder; returns its path.
    QString makeFolder(const QString& relative) const {
        const QString path = documents + QLatin1Char('/') + relative;
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
    QString makeFile(const QString& relative, const QByteArray& content = "text") const {
        const QString path = documents + QLatin1Char('/') + relative;
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // The dialog level that shows: on top of the window's stack on a phone, of the popup's on a tablet.
    FileBrowserViewController* shownLevel(OpenerScreen* opener) const {
        if (Device::isPhone())
            return qobject_cast<FileBrowserViewController*>(navigation()->topViewController());
        if (!opener->simplepopupController || !opener->fbNavigationController ||
            !opener->fbNavigationController->navigation())
            return nullptr;
        return qobject_cast<FileBrowserViewController*>(
            opener->fbNavigationController->navigation()->topViewController());
    }

    // Waits until a grid screen has loaded and drawn rows and is on screen.
    static bool waitForRows(MainCollectionViewController* grid, qint64 rows) {
        return QTest::qWaitFor(
            [&] {
                return grid && grid->isViewLoaded() && grid->view()->isVisible() && grid->collectionView() &&
                       grid->collectionView()->numberOfItems() == rows;
            },
            5000);
    }

    // What the shown row is called: a local record's name, a remote row's "Name", a cloud document.
    static QString nameOfRow(MainCollectionViewController* grid, qint64 index) {
        const BaseDataController* data = grid->dataController.get();
        const QVariant row = data ? data->getRowData(index) : QVariant();
        if (const FileInfoPtr entry = row.value<FileInfoPtr>())
            return entry->name;
        if (const ResponseRowPtr cells = row.value<ResponseRowPtr>())
            return data->table
                       ? cells->GetColumnValue(QStringLiteral("Name"), data->table->Columns).toString()
                       : QString();
        return row.metaType() == QMetaType::fromType<QString>() ? row.toString() : QString();
    }
    // The shown row that says the name, or -1.
    static qint64 rowNamed(MainCollectionViewController* grid, const QString& name) {
        const BaseDataController* data = grid->dataController.get();
        for (qint64 i = 0; data && i < data->count(); ++i) {
            if (nameOfRow(grid, i) == name)
                return i;
        }
        return -1;
    }
    static QStringList shownNames(MainCollectionViewController* grid) {
        QStringList names;
        const BaseDataController* data = grid->dataController.get();
        for (qint64 i = 0; data && i < data->count(); ++i)
            names.append(nameOfRow(grid, i));
        names.sort();
        return names;
    }

    // A person's tap on the disclosure arrow of the tile that says the name.
    static void tapDisclosureOf(MainCollectionViewController* grid, const QString& name) {
        const qint64 row = rowNamed(grid, name);
        ASSERT_GE(row, 0) << name.toStdString();
        grid->collectionView()->scrollToItem(row);
        QCoreApplication::processEvents();
        auto* cell = grid->collectionView()->cellForItem(row);
        ASSERT_NE(cell, nullptr);
        auto* arrow = cell->findChild<DisclosureView*>();
        ASSERT_NE(arrow, nullptr);
        QTest::mouseClick(arrow, Qt::LeftButton);
    }

    // The toolbar button of the screen that a screen reader calls by that name.
    static QAbstractButton* toolbarButton(ViewController* screen, const QString& name) {
        for (QWidget* item : screen->toolbarItems()) {
            QList<QAbstractButton*> buttons = item->findChildren<QAbstractButton*>();
            if (auto* itself = qobject_cast<QAbstractButton*>(item))
                buttons.prepend(itself);
            for (QAbstractButton* button : buttons)
                if (button->accessibleName() == name)
                    return button;
        }
        return nullptr;
    }

    // Types over what the field holds, as a person does.
    static void typeInto(QLineEdit* field, const QString& text) {
        ASSERT_NE(field, nullptr);
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    // The folder-name form, once it shows: pushed on a phone, in the screen's popover on a tablet.
    DirectoryDetailViewController* shownForm(MainCollectionViewController* grid) {
        DirectoryDetailViewController* form = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                form = qobject_cast<DirectoryDetailViewController*>(navigation()->topViewController());
                if (!form && grid->popupController)
                    form =
                        qobject_cast<DirectoryDetailViewController*>(grid->popupController->viewController());
                return form && form->isViewLoaded() && form->view()->isVisible();
            },
            5000);
        return form;
    }
    static QLineEdit* nameField(DirectoryDetailViewController* form) {
        for (QLineEdit* field : form->view()->findChildren<QLineEdit*>())
            if (field->accessibleName() == QStringLiteral("Name") && field->isVisible())
                return field;
        return nullptr;
    }
    static void tapSave(DirectoryDetailViewController* form) {
        const qint64 last = form->root()->visibleNumberOfSections() - 1;
        form->fenmarchTableView()->tapRowAtIndexPath(IndexPath{last, 0});
    }

    // The messages of the alerts shown since the last clear.
    // The class and text of every visible control under the screen's window that a person can use but a
    // screen reader could not name.
    static QStringList unnamedControls(const QWidget* screen) {
        QStringList unnamed;
        for (QWidget* control : screen->window()->findChildren<QWidget*>()) {
            const bool usable =
                qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
                qobject_cast<QAbstractItemView*>(control) || control->inherits("DisclosureView");
            if (usable && control->isVisible() && control->accessibleName().isEmpty())
                unnamed.append(QString::fromLatin1(control->metaObject()->className()) + QLatin1Char(' ') +
                               control->property("text").toString());
        }
        return unnamed;
    }

    QStringList messages() const {
        QStringList texts;
        for (const RecordingAlertPresenter::Shown& shown : alerts.shown())
            texts.append(shown.message);
        return texts;
    }

    PrivateHome home;
    QTemporaryDir storeFolder;
    PellorinAppDelegate delegate;
    RecordingAlertPresenter alerts;
    std::unique_ptr<MainWindow> window;
    QString documents;
};

// The same in both idioms: a phone pushes the dialog, a tablet shows it in a popup.
class FilesIdiomFixture : public FilesFixture, public ::testing::WithParamInterface<Device::Idiom> {};

inline std::string filesIdiomName(const ::testing::TestParamInfo<Device::Idiom>& info) {
    return info.param == Device::Idiom::Phone ? "Phone" : "Pad";
}
