// The open and save dialogs with their cached controllers, and the saving of exported bytes.
#include "shell/controllers/BaseViewController.h"

#include "core/app/VantelAppDelegate.h"
#include "core/helpers/DeviceHelper.h"
#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "framework/factory/BridgeScreenFactory.h"
#include "platform/AlertView.h"
#include "platform/AlertViewDelegate.h"
#include "platform/AtomicFile.h"
#include "platform/CloudDocuments.h"
#include "platform/Dispatch.h"
#include "platform/NavigationController.h"
#include "platform/ui/NavigationViewController.h"
#include "platform/ui/Storyboard.h"
#include "shell/presentation/FileBrowserDialog.h"

#include <QDebug>

namespace {
// All three kinds of dialog are instantiated from this one scene; the screen definition set on the
// new dialog tells them apart.
const QString kFileBrowserScene = QStringLiteral("FileBrowserViewController");
const QSizeF kDialogPopupSize(400, 800);

// The storyboard of the first screen of the application's current navigation stack.
Storyboard* currentStackStoryboard() {
    // Any missing link, from the application delegate to the stack's first screen, makes the
    // result null, and showFileDialog then falls back on this screen's own storyboard.
    const VantelAppDelegate* delegate = VantelAppDelegate::ApplicationDelegate();
    const auto* current =
        delegate ? qobject_cast<ViewController*>(delegate->currentViewController()) : nullptr;
    const NavigationController* navigation = current ? current->navigationController() : nullptr;
    const ViewController* first = navigation ? navigation->rootViewController() : nullptr;
    return first ? first->storyboard() : nullptr;
}

// An alert delegate that is a QObject may go while the bytes are written.
struct GuardedAlertDelegate {
    // The cast looks for a QObject behind the delegate interface and gives null when there is
    // none. isObject keeps that answer, so an object pointer found null later means the delegate
    // was destroyed, not that it never was a QObject.
    explicit GuardedAlertDelegate(AlertViewDelegate* delegate)
        : pointer(delegate), object(dynamic_cast<QObject*>(delegate)), isObject(object != nullptr) {}
    // A delegate that is no QObject is returned as it was given, so whoever passes it has to keep
    // it alive until the alert is done with it.
    AlertViewDelegate* get() const { return isObject && !object ? nullptr : pointer; }

    AlertViewDelegate* pointer;
    QPointer<QObject> object;
    // Declared after object because members are initialised in declaration order and this one is
    // computed from object.
    bool isObject;
};
} // namespace

// ---- file dialogs ----

void BaseViewController::showFileBrowser(bool saveDialog, const QString& defaultFileName, const QString& type,
                                         const QString& startupdir, const QString& title,
                                         FileBrowserProtocol* delegate) {
    showFileDialog(FileDialogKind::Remote, saveDialog, defaultFileName, type, startupdir, title, delegate);
}

void BaseViewController::showLocalFileBrowser(bool saveDialog, const QString& defaultFileName,
                                              const QString& type, const QString& startupdir,
                                              const QString& title, FileBrowserProtocol* delegate) {
    showFileDialog(FileDialogKind::Local, saveDialog, defaultFileName, type, startupdir, title, delegate);
}

void BaseViewController::showCloudFileBrowser(bool saveDialog, const QString& defaultFileName,
                                              const QString& type, const QString& startupdir,
                                              const QString& title, FileBrowserProtocol* delegate) {
    showFileDialog(FileDialogKind::Cloud, saveDialog, defaultFileName, type, startupdir, title, delegate);
}

// Shows the cached dialog again when it fits the request, and otherwise builds a new one and
// caches it. A phone pushes the dialog itself on this screen's stack, while a tablet shows its
// navigation wrapper in a popup.
void BaseViewController::showFileDialog(FileDialogKind kind, bool saveDialog, const QString& defaultFileName,
                                        const QString& type, const QString& startupdir, const QString& title,
                                        FileBrowserProtocol* delegate) {
    const QString screenId = kind == FileDialogKind::Remote  ? QStringLiteral("SCREEN_REMOTE_FILE_BROWSER")
                             : kind == FileDialogKind::Local ? QStringLiteral("SCREEN_FILE_BROWSER")
                                                             : QStringLiteral("SCREEN_CLOUD_FILE_BROWSER_ID");
    const bool cloud = kind == FileDialogKind::Cloud;
    // Remote and local dialogs share one cache slot and the cloud dialog has its own. Opening a
    // local dialog after a remote one therefore fails the screen id test below and replaces the
    // cached dialog, while a cloud dialog leaves it alone.
    QPointer<BaseViewController>& cachedDialog = cloud ? fbcloudViewController : fbViewcontroller;
    QPointer<NavigationViewController>& cachedNavigation =
        cloud ? fbcloudNavigationController : fbNavigationController;
    const bool phone = DeviceHelper::isIPHONE();

    auto* fields = dynamic_cast<FileBrowserDialog*>(cachedDialog.data());
    // fields is null when nothing is cached or the cached dialog was destroyed, so it is tested
    // before cachedDialog is dereferenced.
    bool reusable = fields && cachedNavigation && cachedDialog->screen &&
                    cachedDialog->screen->id == screenId && fields->saveDialog == saveDialog &&
                    fields->type == type;
    if (reusable) {
        // A dialog lives on one stack at a time: its own in the tablet popup, or the screen's on a phone.
        NavigationController* own = cachedNavigation->navigation();
        NavigationController* holder = cachedDialog->navigationController();
        // For example, a dialog pushed on a phone's stack has that stack as holder; if the device
        // then counts as a tablet, holder is neither null nor the wrapper's own stack, and a new
        // dialog is made.
        reusable = phone ? own == nullptr && (holder == nullptr || holder == navigationController())
                         : holder == nullptr || holder == own;
    }
    if (!reusable) {
        Storyboard* board = kind == FileDialogKind::Remote ? storyboard() : currentStackStoryboard();
        if (!board)
            board = storyboard();
        ViewController* made = board->instantiateViewControllerWithIdentifier(kFileBrowserScene);
        auto* dialog = qobject_cast<BaseViewController*>(made);
        fields = dynamic_cast<FileBrowserDialog*>(dialog);
        // Both casts have to succeed, since the cache holds a BaseViewController and the settings
        // go in through FileBrowserDialog. The return comes before the cache is touched, so an
        // earlier dialog stays remembered.
        if (!dialog || !fields) {
            qWarning().noquote() << "The scene" << kFileBrowserScene << "is no file dialog";
            delete made;
            return;
        }
        dialog->screen = BridgeScreenFactory::GetScreen(screenId, nullptr);
        dialog->screen->title = title;
        fields->saveDialog = saveDialog;
        fields->defaultFileName = defaultFileName;
        fields->type = type;
        fields->startupDir = startupdir;
        // Deletion waits until control is back in the event loop, so the old wrapper stays valid
        // for the rest of this call.
        if (cachedNavigation)
            cachedNavigation->deleteLater();
        cachedDialog = dialog;
        cachedNavigation = new NavigationViewController(dialog, this);
    }
    // Set on both paths, because a reused dialog was last given the delegate of an earlier call.
    fields->setFileBrowserDelegate(delegate);
    // A dialog shown again lists the folder as it is now, not as it was the last time.
    if (reusable)
        cachedDialog->refreshView();

    if (phone) {
        if (NavigationController* navigation = navigationController())
            navigation->pushViewController(cachedDialog.data(), true);
        return;
    }
    // Read before the popup is shown, as showing it may change what isAppearing reports. A dialog
    // just built gives false and skips the extra notifications below.
    const bool shownBefore = reusable && cachedDialog->isAppearing();
    showSimplePopupcontroller(cachedNavigation.data(), kDialogPopupSize, QPointF(0, 0), true);
    // The popup hides without telling its stack, so a reused dialog is told it appears again: it reloads
    // and takes the keyboard where it starts.
    if (shownBefore && cachedDialog) {
        cachedDialog->viewWillAppear(false);
        cachedDialog->viewDidAppear(false);
    }
}

// ---- saving ----

void BaseViewController::saveFile(const QString& fileName, const QByteArray& data, bool iCloud,
                                  std::function<void()> completionHandler) {
    // The data controller answers the alert if it implements AlertViewDelegate; if it does not, or
    // there is none, the cast gives null and the alert has no delegate.
    saveFile(fileName, data, iCloud, true, dynamic_cast<AlertViewDelegate*>(dataController.get()),
             std::move(completionHandler));
}

void BaseViewController::saveFile(const QString& fileName, const QByteArray& data, bool iCloud,
                                  bool viewOption, AlertViewDelegate* delegate,
                                  std::function<void()> completionHandler) {
    if (iCloud) {
        saveDataToCloud(data, fileName, viewOption, delegate, std::move(completionHandler));
        return;
    }
    const GuardedAlertDelegate answer(delegate);
    // Exports can be large: the write runs on the pool, the messages on the main thread.
    Dispatch::dispatchBackground([fileName, data, viewOption, answer] {
        const ErrorInfo error = AtomicFile::write(fileName, data);
        // Neither lambda captures this, so the screen may be destroyed before the write ends.
        Dispatch::dispatchMain([fileName, viewOption, answer, error] {
            if (!error.isNull()) {
                ShowError(error);
                return;
            }
            // get() is called only now, on the main thread, so a delegate destroyed during the
            // write becomes null here.
            showSavedFile(fileName, SavedFileAlertTag, viewOption, answer.get());
        });
    });
}

void BaseViewController::saveDataToCloud(const QByteArray& data, const QString& fileName, bool viewOption,
                                         AlertViewDelegate* delegate,
                                         std::function<void()> completionHandler) {
    const GuardedAlertDelegate answer(delegate);
    CloudDocuments::saveAndCloseDocument(
        fileName, data,
        [fileName, viewOption, answer, completionHandler](const CloudDocuments::Document&, const QByteArray&,
                                                          const ErrorInfo& error) {
            // The helper finishes on the pool; the caller's callback and the messages run on the main thread.
            Dispatch::dispatchMain([fileName, viewOption, answer, completionHandler, error] {
                // Runs after a failed save as well as a successful one, and before any message. An
                // empty std::function would throw when called, hence the test.
                if (completionHandler)
                    completionHandler();
                if (!error.isNull()) {
                    ShowError(error);
                    return;
                }
                showSavedFile(fileName, SavedCloudFileAlertTag, viewOption, answer.get());
            });
        });
}

void BaseViewController::showSavedFile(const QString& fileName, int tag, bool viewOption,
                                       AlertViewDelegate* delegate) {
    Q_UNUSED(fileName);
    if (!viewOption) {
        MessageHelper::ShowMessage(LocalizedStrings::SaveSuccess(), false);
        return;
    }
    auto* alert = new AlertView(LocalizedStrings::Information(), LocalizedStrings::SaveSuccess(), delegate,
                                LocalizedStrings::Close(), {LocalizedStrings::Open()});
    // The texts and buttons are the same for a local and a cloud save, so the tag lets the
    // delegate tell them apart.
    alert->setTag(tag);
    alert->show();
}
