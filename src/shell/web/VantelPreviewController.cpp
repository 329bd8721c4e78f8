/*
 * Shows one file in a pushed screen or hands it to the desktop. Both creators lead to present,
 * which sorts the file by kind and then opens it outside or pushes the preview; a cloud document
 * gets there only after its fetch has reported back. The view is built by loadView, which sorts
 * the file again and starts the matching loader. Loaders and messages alike put their widget in
 * content_, and markLoaded reports that the content, or the message in its place, has settled.
 */
#include "shell/web/VantelPreviewController.h"

#include "core/app/VantelAppDelegate.h"
#include "core/strings/LocalizedStrings.h"
#include "platform/CloudDocuments.h"
#include "platform/DesktopOpener.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "platform/ui/WebView.h"
#include "shell/controllers/BaseViewController.h"
#include "shell/theme/Theme.h"
#include "shell/web/CloudDocumentRetriever.h"

#include <QFileInfo>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QVBoxLayout>

VantelPreviewController::VantelPreviewController(const QUrl& file, QObject* parent)
    : ViewController(parent), url(file) {}

VantelPreviewController::~VantelPreviewController() = default;

QUrl VantelPreviewController::previewItemAtIndex(int index) const {
    Q_UNUSED(index);
    return url;
}

VantelPreviewController*
VantelPreviewController::createPreviewController(const QUrl& url, BaseViewController* viewController) {
    if (viewController)
        viewController->popFromVantelPreview = true;
    // Made without a parent: present gives it to the navigation stack, or to the screen when it is
    // not pushed.
    auto* preview = new VantelPreviewController(url);
    present(preview, viewController);
    return preview;
}

VantelPreviewController*
VantelPreviewController::createPreviewController(const QString& name, bool cloud,
                                                 BaseViewController* viewController) {
    if (!cloud)
        return createPreviewController(QUrl::fromLocalFile(name), viewController);
    if (viewController)
        viewController->popFromVantelPreview = true;
    // A document name never leads out of the cloud folder.
    const bool plainName = CloudDocuments::isValidDocumentName(name);
    // The screen is the parent from the start, because present never runs when the fetch fails or
    // the screen has no navigation stack.
    auto* preview = new VantelPreviewController(
        QUrl::fromLocalFile(CloudDocumentRetriever::documentPath(name)), viewController);
    // The answer may come after the preview or the screen is gone, so the callback holds both
    // weakly and checks them before use.
    const QPointer<VantelPreviewController> shown(preview);
    const QPointer<BaseViewController> screen(viewController);
    if (viewController)
        viewController->showHud();
    CloudDocumentRetriever::retrieveDocuemnt(name, [shown, screen, plainName](bool available) {
        if (!screen)
            return;
        // The overlay goes on every answer, a failed fetch included, and before the preview is
        // pushed over the screen.
        screen->hideHud();
        if (available && plainName && shown && screen->navigationController())
            present(shown.data(), screen.data());
    });
    return preview;
}

void VantelPreviewController::present(VantelPreviewController* preview, BaseViewController* viewController) {
    const QString path = filePreviewPath(preview->url);
    const bool isFile = !path.isEmpty() && QFileInfo(path).isFile();
    preview->kind_ = isFile ? filePreviewKind(path) : FilePreviewKind::Other;
    // Only a file that exists goes to the desktop. A missing one also has the kind Other, but it
    // skips this branch and is pushed, so that loadView can say it was not found.
    if (isFile && preview->kind_ == FilePreviewKind::Other) {
        // The desktop has no program for a resource inside the application.
        if (!path.startsWith(u':') && DesktopOpener::openDocument(path)) {
            // Opened outside, so nothing is pushed; the screen still takes the preview, which then
            // goes when the screen does.
            if (viewController)
                preview->setParent(viewController);
            return;
        }
        // Kept for loadView, which shows it in place of its general text for a file that cannot be
        // previewed.
        preview->message_ = LocalizedStrings::getMessageWithFormat(
            QStringLiteral("No program could be opened for \"%@\"."), QFileInfo(path).fileName());
    }
    NavigationController* navigation = viewController ? viewController->navigationController() : nullptr;
    if (navigation)
        navigation->pushViewController(preview, true);
    else if (viewController)
        preview->setParent(viewController);
}

void VantelPreviewController::loadView() {
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("previewView"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    // Set before any content is made: the loaders and showMessage reach the widget and its layout
    // through view().
    setView(view);

    const QString path = filePreviewPath(url);
    const QFileInfo info(path);
    setTitle(info.fileName());
    // Checked again here, since the file may have gone between present and the building of the
    // view. An address that gives no path is shown as the address itself.
    if (path.isEmpty() || !info.isFile()) {
        kind_ = FilePreviewKind::Other;
        showMessage(
            LocalizedStrings::getMessageWithFormat(QStringLiteral("The file \"%@\" could not be found."),
                                                   path.isEmpty() ? url.toDisplayString() : path));
        return;
    }
    kind_ = filePreviewKind(path);
    switch (kind_) {
    case FilePreviewKind::Text:
        loadText(path);
        break;
    case FilePreviewKind::Html: {
        auto* page = new WebView(view);
        page->setAccessibleName(info.fileName());
        content_ = page;
        layout->addWidget(page);
        // Both signals are connected before the request starts, so that no outcome is missed.
        connect(page, &WebView::didFinishNavigation, this, &VantelPreviewController::markLoaded);
        connect(page, &WebView::didFailNavigation, this, &VantelPreviewController::showMessage);
        page->loadRequest(url);
        break;
    }
    case FilePreviewKind::Image:
        loadImage(path);
        break;
    case FilePreviewKind::Pdf:
        loadPdf(path);
        break;
    case FilePreviewKind::Other:
        showMessage(message_.isEmpty() ? LocalizedStrings::getMessageWithFormat(
                                             QStringLiteral("\"%@\" cannot be previewed."), info.fileName())
                                       : message_);
        break;
    }
}

void VantelPreviewController::viewDidLoad() {
    ViewController::viewDidLoad();
    QPalette palette = view()->palette();
    palette.setBrush(QPalette::Window, Theme::current()->BackColor());
    view()->setPalette(palette);
    // A plain child widget does not fill its own background, so without this the brush set above
    // would not show.
    view()->setAutoFillBackground(true);
}

void VantelPreviewController::showMessage(const QString& message) {
    // Takes the place of whatever was shown. Deleting a widget also takes it out of the layout,
    // and a null content_ is harmless here.
    delete content_.data();
    auto* label = new QLabel(message, view());
    label->setObjectName(QStringLiteral("previewMessage"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    content_ = label;
    view()->layout()->addWidget(label);
    // A message counts as settled content too, so whoever waits for contentLoaded is also told
    // when the file could not be shown.
    markLoaded();
}

void VantelPreviewController::markLoaded() {
    // The flag is set before the signal, so a listener that asks isContentLoaded gets true.
    loaded_ = true;
    emit contentLoaded();
}

bool VantelPreviewController::prefersStatusBarHidden() const {
    const VantelAppDelegate* delegate = VantelAppDelegate::ApplicationDelegate();
    const Preferences* preferences = delegate ? delegate->currentPreferences() : nullptr;
    // Without a delegate or its preferences the stored setting decides. The setting says whether
    // the bar is shown, so the answer is turned round below.
    const bool statusbar = preferences ? preferences->statusbar()
                                       : UserDefaults::standard().boolForKey(QStringLiteral("statusbar"));
    return !statusbar;
}

// Runs once the screen has appeared and again as it leaves. Without a navigation stack there are
// no bars to style.
void VantelPreviewController::applyStyle() {
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    const auto theme = Theme::current();
    theme->applyStyleToNavigatioBar(navigation->navigationBar());
    theme->applyiOS7StyleForToolbar(navigation->toolbar());
}

void VantelPreviewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // The preview has no toolbar items; the screen below shows its own again on return.
    if (NavigationController* navigation = navigationController())
        navigation->setToolbarHidden(true, animated);
}

void VantelPreviewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    applyStyle();
}

void VantelPreviewController::viewWillDisappear(bool animated) {
    applyStyle();
    ViewController::viewWillDisappear(animated);
    Theme::current()->applyStyleToStatusBar();
}
