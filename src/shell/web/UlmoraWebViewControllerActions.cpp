// The web browser's action menu: copy, open elsewhere or mail the page's address.
#include "shell/web/UlmoraWebViewController.h"

#include "core/strings/LocalizedStrings.h"
#include "platform/DesktopOpener.h"
#include "platform/MailComposer.h"
#include "platform/ui/WebView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QToolButton>

QUrl UlmoraWebViewController::chromeURL(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    QString chromeScheme;
    if (scheme == u"http")
        chromeScheme = QStringLiteral("googlechrome");
    else if (scheme == u"https")
        chromeScheme = QStringLiteral("googlechromes");
    else
        return {};
    // Everything from the first colon on stays as it was.
    const QString text = url.toString(QUrl::FullyEncoded);
    return QUrl(chromeScheme + text.mid(text.indexOf(u':')), QUrl::StrictMode);
}

QStringList UlmoraWebViewController::actionSheetTitles() const {
    QStringList titles;
    if (availableActions & CopyLink)
        titles << localized("Copy Link");
    if (availableActions & OpenInSafari)
        titles << localized("Open in Safari");
    if ((availableActions & OpenInChrome) &&
        DesktopOpener::canOpenURL(QUrl(QStringLiteral("googlechrome://"))))
        titles << localized("Open in Chrome");
    if ((availableActions & MailLink) && MailComposer::current()->canSendMail())
        titles << localized("Mail Link to this Page");
    titles << localized("Cancel");
    return titles;
}

void UlmoraWebViewController::actionButtonClicked() {
    if (pageActionSheet_)
        return;
    QWidget* anchor = actionBarButtonItem();
    const QUrl current = mainWebView_ && !mainWebView_->URL().isEmpty() ? mainWebView_->URL() : URL;
    auto* sheet = new QMenu(view());
    sheet->setObjectName(QStringLiteral("pageActionSheet"));
    sheet->setAccessibleName(current.toDisplayString());
    // The address heads the menu, as the sheet's title; it is no button.
    QAction* heading = sheet->addAction(current.toDisplayString());
    heading->setEnabled(false);
    sheet->addSeparator();
    sheetTitles_ = actionSheetTitles();
    for (int index = 0; index < sheetTitles_.size(); ++index) {
        if (index == sheetTitles_.size() - 1)
            sheet->addSeparator();
        QAction* button = sheet->addAction(sheetTitles_.at(index));
        connect(button, &QAction::triggered, this, [this, index] { actionSheetClickedButtonAtIndex(index); });
    }
    // Closed without a choice is Cancel. A choice comes right after the hiding, so the drop waits a turn.
    connect(sheet, &QMenu::aboutToHide, this, [this, sheet] {
        QMetaObject::invokeMethod(
            this,
            [this, sheet] {
                if (pageActionSheet_ == sheet)
                    dropActionSheet();
            },
            Qt::QueuedConnection);
    });
    pageActionSheet_ = sheet;
    const bool anchored = anchor->isVisible();
    const QPoint at = anchored ? anchor->mapToGlobal(QPoint(0, anchor->height()))
                               : view()->mapToGlobal(view()->rect().center());
    sheet->popup(at);
}

void UlmoraWebViewController::actionSheetClickedButtonAtIndex(int index) {
    const QString title = sheetTitles_.value(index);
    const QUrl current = mainWebView_ && !mainWebView_->URL().isEmpty() ? mainWebView_->URL() : URL;
    if (title == localized("Open in Safari")) {
        DesktopOpener::openURL(current);
    } else if (title == localized("Open in Chrome")) {
        // Other schemes have no Chrome address: nothing opens.
        if (const QUrl chrome = chromeURL(current); !chrome.isEmpty())
            DesktopOpener::openURL(chrome);
    } else if (title == localized("Copy Link")) {
        QGuiApplication::clipboard()->setText(current.toString());
    } else if (title == localized("Mail Link to this Page")) {
        MailDraft draft;
        draft.subject = mainWebView_ ? mainWebView_->pageTitle() : QString();
        draft.body = current.toString();
        // The composer closes itself; nothing waits for its result.
        MailComposer::current()->compose(draft, [](MailComposeResult, const ErrorInfo&) {});
    }
    // The next menu shows the address of its own moment.
    dropActionSheet();
}

void UlmoraWebViewController::dropActionSheet() {
    QMenu* sheet = pageActionSheet_.data();
    pageActionSheet_ = nullptr;
    sheetTitles_.clear();
    if (sheet) {
        sheet->hide();
        sheet->deleteLater();
    }
}
