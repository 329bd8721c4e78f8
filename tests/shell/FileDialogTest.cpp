/*
 * Checks how a BaseViewController opens file dialogs and saves files. FileDialogTest registers a
 * small dialog scene in the shared storyboard, opens a window as a tablet or phone, and reads the
 * dialog that the screen cached in fbViewcontroller or fbcloudViewController. SaveFileTest adds an
 * alert recorder and a temporary folder; its tests wait for the alert before they look at the
 * file. The storyboard's scenes and the count of made dialogs outlive a single test, so SetUp
 * starts both afresh.
 */
#include "PopoverTestSupport.h"
#include "core/app/PellorinAppDelegate.h"
#include "core/strings/LocalizedStrings.h"
#include "framework/data/BaseDataController.h"
#include "platform/AlertViewDelegate.h"
#include "platform/CloudDocuments.h"
#include "platform/NavigationController.h"
#include "platform/RecordingAlertPresenter.h"
#include "platform/ui/NavigationViewController.h"
#include "platform/ui/Storyboard.h"
#include "shell/controllers/BaseViewController.h"
#include "shell/presentation/FileBrowserDialog.h"
#include "support/PrivateHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The dialog scene of the test: the file dialogs themselves belong to a higher layer.
class FixtureFileDialog : public BaseViewController, public FileBrowserDialog {
public:
    // Counting constructions lets a test tell a reused dialog from a new one with the same
    // contents.
    FixtureFileDialog() { ++made; }
    static inline int made = 0;
};

class RecordingFileDelegate : public QObject, public FileBrowserProtocol {
public:
    void fileBrowseCompleted(const FileInfoPtr& file, QObject* sender) override {
        Q_UNUSED(sender);
        chosen = file;
    }
    FileInfoPtr chosen;
};

class RecordingAlertDelegate : public QObject, public AlertViewDelegate {
public:
    // Stores the alert's tag with the button index: choosing the second button of an alert tagged
    // 1000 appends {1000, 1}.
    void clickedButtonAtIndex(AlertView* alertView, int buttonIndex) override {
        answers.append({alertView->tag(), buttonIndex});
    }
    QList<QPair<int, int>> answers;
};

class FileDialogTest : public PopupWindowFixture {
protected:
    void SetUp() override {
        PopupWindowFixture::SetUp();
        // Emptied before the scene is registered, so that no scene left by an earlier test can
        // answer instead.
        Storyboard::main().resetForTesting();
        Storyboard::main().registerScene(QStringLiteral("FileBrowserViewController"),
                                         [] { return new FixtureFileDialog; });
        FixtureFileDialog::made = 0;
    }
    void TearDown() override {
        PopupWindowFixture::TearDown();
        Storyboard::main().resetForTesting();
    }

    // Puts a plain screen at the root of a new window's navigation stack. Pending events are
    // processed before it returns, so posted layout work is done when a test measures.
    BaseViewController* openScreen(QSize size, Device::Idiom idiom) {
        openWindow(size, idiom);
        delegate.setWindow(window.get());
        auto* screen = new BaseViewController;
        window->navigationController()->setRootViewController(screen);
        QCoreApplication::processEvents();
        return screen;
    }

    // The cache holds base pointers, so the dialog's own fields need a dynamic_cast. An empty
    // cache or a controller of another class gives null.
    static FixtureFileDialog* dialogOf(const QPointer<BaseViewController>& cached) {
        return dynamic_cast<FixtureFileDialog*>(cached.data());
    }

    // Declared ahead of delegate, so it is constructed before it and destroyed after it.
    PrivateHome home;
    PellorinAppDelegate delegate;
    RecordingFileDelegate files;
};

// On a tablet the dialog is a centred 400 x 800 popup with a border, in a navigation stack of its own.
TEST_F(FileDialogTest, aTabletShowsTheDialogInACentredPopup) {
    BaseViewController* screen = openScreen(kPad, Device::Idiom::Pad);
    screen->showFileBrowser(true, QStringLiteral("report.csv"), QStringLiteral("csv"),
                            QStringLiteral("/data"), QStringLiteral("Export"), &files);
    FixtureFileDialog* dialog = dialogOf(screen->fbViewcontroller);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->screen->id, QStringLiteral("SCREEN_REMOTE_FILE_BROWSER"));
    EXPECT_EQ(dialog->screen->title, QStringLiteral("Export"));
    EXPECT_TRUE(dialog->saveDialog);
    EXPECT_EQ(dialog->defaultFileName, QStringLiteral("report.csv"));
    EXPECT_EQ(dialog->type, QStringLiteral("csv"));
    EXPECT_EQ(dialog->startupDir, QStringLiteral("/data"));
    EXPECT_EQ(dialog->fileBrowserDelegate(), &files);

    SimplePopupViewController* popup = screen->simplepopupController;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->viewController(), screen->fbNavigationController.data());
    EXPECT_EQ(screen->fbNavigationController->rootViewController(), dialog);
    EXPECT_TRUE(popup->withBorder());
    // Centred across, 312 + 400 + 312 makes 1024; down, 30 + 708 + 30 makes 768. The wanted height
    // of 800 does not fit and is cut to leave 30 at both ends.
    EXPECT_EQ(popup->contentView()->geometry(), QRect(312, 30, 400, 708));
    EXPECT_EQ(window->navigationController()->topViewController(), screen);
}

// A phone gets no popup: the dialog goes straight on the window's navigation stack, and
// simplepopupController stays null.
TEST_F(FileDialogTest, aPhonePushesTheDialog) {
    BaseViewController* screen = openScreen(kPhone, Device::Idiom::Phone);
    screen->showLocalFileBrowser(false, QString(), QStringLiteral("xls"), QString(), QStringLiteral("Open"),
                                 &files);
    FixtureFileDialog* dialog = dialogOf(screen->fbViewcontroller);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(window->navigationController()->topViewController(), dialog);
    EXPECT_EQ(screen->simplepopupController, nullptr);
    EXPECT_EQ(dialog->screen->id, QStringLiteral("SCREEN_FILE_BROWSER"));
}

// A dialog is reused for the same kind, mode and type, keeping what it was made with; anything else
// makes a new one.
TEST_F(FileDialogTest, reusesTheCachedDialogOnlyForTheSameKindModeAndType) {
    BaseViewController* screen = openScreen(kPad, Device::Idiom::Pad);
    RecordingFileDelegate other;
    screen->showFileBrowser(true, QStringLiteral("first.csv"), QStringLiteral("csv"), QString(),
                            QStringLiteral("First"), &files);
    // Dismissing the popup must leave the dialog alive for reuse; this pointer would turn null if
    // the dialog were destroyed.
    const QPointer<BaseViewController> first = screen->fbViewcontroller;
    screen->dismissPopup();

    // Same kind, mode and type, so the dialog is reused: the new file name and title are ignored,
    // but the delegate is replaced, so that the latest caller gets the answer.
    screen->showFileBrowser(true, QStringLiteral("second.csv"), QStringLiteral("csv"), QString(),
                            QStringLiteral("Second"), &other);
    EXPECT_EQ(screen->fbViewcontroller, first);
    EXPECT_EQ(FixtureFileDialog::made, 1);
    EXPECT_EQ(dialogOf(first)->defaultFileName, QStringLiteral("first.csv"));
    EXPECT_EQ(first->screen->title, QStringLiteral("First"));
    EXPECT_EQ(dialogOf(first)->fileBrowserDelegate(), &other);
    // The reused dialog shows in the new popup with its view intact.
    EXPECT_TRUE(screen->simplepopupController->view()->isAncestorOf(first->view()));

    struct Case {
        const char* name;
        bool save;
        const char* type;
        bool local;
        const char* screenId;
    };
    // Each case changes one thing against the dialog cached just before it: csv to xls, then save
    // to open, then remote to local. In another order a case would differ in more than one point
    // and prove less.
    for (const Case& c : {Case{"other type", true, "xls", false, "SCREEN_REMOTE_FILE_BROWSER"},
                          Case{"other mode", false, "xls", false, "SCREEN_REMOTE_FILE_BROWSER"},
                          Case{"local after remote", false, "xls", true, "SCREEN_FILE_BROWSER"}}) {
        SCOPED_TRACE(c.name);
        const QPointer<BaseViewController> before = screen->fbViewcontroller;
        if (c.local)
            screen->showLocalFileBrowser(c.save, QString(), QString::fromLatin1(c.type), QString(), QString(),
                                         &files);
        else
            screen->showFileBrowser(c.save, QString(), QString::fromLatin1(c.type), QString(), QString(),
                                    &files);
        // Checked first, since an empty cache would also differ from the earlier dialog and let
        // the next check pass.
        ASSERT_NE(screen->fbViewcontroller, nullptr);
        EXPECT_NE(screen->fbViewcontroller, before);
        EXPECT_EQ(screen->fbViewcontroller->screen->id, QString::fromLatin1(c.screenId));
        EXPECT_EQ(dialogOf(screen->fbViewcontroller)->saveDialog, c.save);
    }
    // The cloud dialog has a cache of its own.
    const QPointer<BaseViewController> local = screen->fbViewcontroller;
    screen->showCloudFileBrowser(false, QString(), QStringLiteral("xls"), QString(), QString(), &files);
    EXPECT_EQ(screen->fbViewcontroller, local);
    ASSERT_NE(screen->fbcloudViewController, nullptr);
    EXPECT_EQ(screen->fbcloudViewController->screen->id, QStringLiteral("SCREEN_CLOUD_FILE_BROWSER_ID"));
}

// The local and cloud dialogs come from the storyboard of the current stack's first screen.
TEST_F(FileDialogTest, localDialogsComeFromTheFirstScreensStoryboard) {
    // With the main storyboard empty, a dialog can only come from the storyboard made here.
    Storyboard::main().resetForTesting();
    Storyboard own;
    own.registerScene(QStringLiteral("FileBrowserViewController"), [] { return new FixtureFileDialog; });
    BaseViewController* screen = openScreen(kPad, Device::Idiom::Pad);
    // Only the root screen gets this storyboard, while the call is made on the pushed one, so
    // finding the scene means that the lookup went to the bottom of the stack.
    screen->setStoryboard(&own);
    auto* pushed = new BaseViewController;
    window->navigationController()->pushViewController(pushed);
    pushed->showLocalFileBrowser(false, QString(), QStringLiteral("csv"), QString(), QString(), &files);
    EXPECT_NE(pushed->fbViewcontroller, nullptr);
    pushed->dismissPopup();
    // The remote dialog uses the screen's own storyboard, which has no such scene: nothing opens.
    pushed->showFileBrowser(false, QString(), QStringLiteral("dll"), QString(), QString(), &files);
    // The id is still the local one and the count is still 1, so the remote call neither made a
    // dialog nor emptied the cache.
    EXPECT_EQ(pushed->fbViewcontroller->screen->id, QStringLiteral("SCREEN_FILE_BROWSER"));
    EXPECT_EQ(FixtureFileDialog::made, 1);
}

// GoogleTest builds a new fixture for each test, so the recorders start empty, and QTemporaryDir
// deletes its folder when the fixture goes.
class SaveFileTest : public FileDialogTest {
protected:
    RecordingAlertPresenter alerts;
    RecordingAlertDelegate answers;
    QTemporaryDir folder;
};

// The third argument, false, saves to a plain path; the fourth asks the closing question. Button 0
// is Close, the cancel button, so answering with 1 picks Open.
TEST_F(SaveFileTest, writesTheFileThenAsksCloseOrOpen) {
    BaseViewController* screen = openScreen(kPad, Device::Idiom::Pad);
    const QString path = folder.filePath(QStringLiteral("out.csv"));
    bool completed = false;
    screen->saveFile(path, QByteArray("a;b\n1;2\n"), false, true, &answers, [&] { completed = true; });
    // The outcome may arrive after saveFile has returned, so the event loop runs until the alert
    // is recorded, for at most 5 seconds. Reading the file sooner could find it unwritten.
    QTRY_COMPARE_WITH_TIMEOUT(alerts.count(), 1, 5000);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("a;b\n1;2\n"));
    const RecordingAlertPresenter::Shown& shown = alerts.shown().first();
    EXPECT_EQ(shown.title, LocalizedStrings::Information());
    EXPECT_EQ(shown.message, QStringLiteral("Successfully Saved."));
    EXPECT_EQ(shown.buttons, (QStringList{QStringLiteral("Close"), QStringLiteral("Open")}));
    EXPECT_EQ(shown.cancelButtonIndex, 0);
    EXPECT_EQ(shown.tag, BaseViewController::SavedFileAlertTag);
    ASSERT_TRUE(alerts.answer(0, 1));
    EXPECT_EQ(answers.answers, (QList<QPair<int, int>>{{1000, 1}}));
    // The completion belongs to cloud saves only.
    EXPECT_FALSE(completed);
}

TEST_F(SaveFileTest, withoutTheQuestionShowsTheSuccessMessage) {
    BaseViewController* screen = openScreen(kPad, Device::Idiom::Pad);
    screen->saveFile(folder.filePath(QStringLiteral("out.pdf")), QByteArray("%PDF"), false, false, &answers,
                     {});
    QTRY_COMPARE_WITH_TIMEOUT(alerts.count(), 1, 5000);
    EXPECT_EQ(alerts.shown().first().message, QStringLiteral("Successfully Saved."));
    EXPECT_EQ(alerts.shown().first().buttons, QStringList{QStringLiteral("OK")});
}

TEST_F(SaveFileTest, aFailedWriteShowsTheErrorAndNoSuccess) {
    BaseViewController* screen = openScreen(kPad, Device::Idiom::Pad);
    // The folders in this path do not exist, and opening a file for writing does not create them,
    // so the write has to fail.
    const QString path = folder.filePath(QStringLiteral("missing/folder/out.csv"));
    screen->saveFile(path, QByteArray("x"), false, true, &answers, {});
    QTRY_COMPARE_WITH_TIMEOUT(alerts.count(), 1, 5000);
    EXPECT_EQ(alerts.shown().first().title, QStringLiteral("Error"));
    EXPECT_NE(alerts.shown().first().message, QStringLiteral("Successfully Saved."));
    EXPECT_FALSE(QFile::exists(path));
}

// With the third argument true, the first is a document name and the file lands under
// CloudDocuments::documentsPath(). The alert has a tag of its own, which lets a delegate tell a
// cloud save from a local one.
TEST_F(SaveFileTest, savesACloudDocumentThenRunsTheCompletionAndAsks) {
    BaseViewController* screen = openScreen(kPad, Device::Idiom::Pad);
    int completions = 0;
    screen->saveFile(QStringLiteral("grid.xls"), QByteArray("cells"), true, true, &answers,
                     [&] { ++completions; });
    QTRY_COMPARE_WITH_TIMEOUT(alerts.count(), 1, 5000);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(alerts.shown().first().tag, BaseViewController::SavedCloudFileAlertTag);
    QFile document(QDir(CloudDocuments::documentsPath()).filePath(QStringLiteral("grid.xls")));
    ASSERT_TRUE(document.open(QIODevice::ReadOnly));
    EXPECT_EQ(document.readAll(), QByteArray("cells"));
    EXPECT_TRUE(QDir(CloudDocuments::documentsPath()).absolutePath().startsWith(home.path()));
}

// A cloud document's name stays inside the container.
TEST_F(SaveFileTest, aCloudNameWithAFolderPartIsRefused) {
    BaseViewController* screen = openScreen(kPad, Device::Idiom::Pad);
    int completions = 0;
    for (const QString& name : {QStringLiteral("../escaped.xls"), QStringLiteral("sub/x.xls"), QString()}) {
        SCOPED_TRACE(name.toStdString());
        // Without this, the alert of the previous name would satisfy the count of 1 at once.
        alerts.clear();
        screen->saveFile(name, QByteArray("cells"), true, true, &answers, [&] { ++completions; });
        QTRY_COMPARE_WITH_TIMEOUT(alerts.count(), 1, 5000);
        EXPECT_EQ(alerts.shown().first().title, QStringLiteral("Error"));
    }
    // One completion for each of the three names: a refused save runs it too, so the callback
    // alone does not mean that the document was saved.
    EXPECT_EQ(completions, 3);
    EXPECT_FALSE(
        QFile::exists(QDir(CloudDocuments::documentsPath()).filePath(QStringLiteral("../escaped.xls"))));
}

} // namespace
