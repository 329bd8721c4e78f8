#include "modules/tfs/SourceViewController.h"

#include "framework/data/BaseDataController.h"
#include "modules/tfs/TFSNames.h"
#include "platform/text/ExactPlainText.h"
#include "platform/text/ExactTextEdit.h"
#include "platform/ui/InputDock.h"
#include "platform/ui/ProseTextKeys.h"
#include "shell/keyboard/SarvikKeyboardControls.h"
#include "shell/theme/Theme.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A caption on the toolbar's colour, in the theme's label colour.
QLabel* caption(const QString& text) {
    auto* label = new QLabel(text);
    label->setAutoFillBackground(true);
    label->setContentsMargins(8, 4, 8, 4);
    if (const std::shared_ptr<Theme> theme = Theme::current()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, theme->toolbarColor());
        palette.setColor(QPalette::WindowText, theme->labelColor());
        label->setPalette(palette);
    }
    return label;
}

// `defaultEnd`: the end a new line takes in a text that came with none.
QPlainTextEdit* textView(const QString& name, const QString& defaultEnd) {
    auto* text = new ExactTextEdit;
    text->setAccessibleName(name);
    text->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid gray; }"));
    // The file and the comment go back as the user sees them, each line with its own end.
    new ExactPlainText(text, defaultEnd);
    return text;
}

} // namespace

SourceViewController::SourceViewController(QObject* parent) : BaseViewController(parent) {}

bool SourceViewController::fromSourceControl() const {
    const ScreenDataPtr opener = parentLink ? parentLink->screen.lock() : nullptr;
    return opener && opener->id == QLatin1String(TFSNames::SourceControl);
}

void SourceViewController::initProperties() {
    if (screen && fromSourceControl()) {
        const quint32 bits[] = {TFSNames::CheckinButton, TFSNames::CheckoutButton, TFSNames::UndoButton};
        screen->buttonBits.setBit(bits, 3);
    }
    BaseViewController::initProperties();
}

void SourceViewController::loadView() {
    BaseViewController::loadView();
    auto* outer = new QVBoxLayout(view());
    outer->setContentsMargins(0, 0, 0, 0);
    scrollView_ = new QScrollArea;
    scrollView_->setWidgetResizable(true);
    scrollView_->setFrameShape(QFrame::NoFrame);
    // It only scrolls; the keyboard goes to the texts, never to an unnamed frame.
    scrollView_->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scrollView_);
    // The accessory bar comes up at the bottom edge, as the keyboard would, and the texts make room.
    InputDock::setDocksAtBottom(view(), true);
    keyboardFollower_.setFollowing(true);

    // On the desktop the text fills the window and scrolls itself; the comment keeps a few lines below.
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    sourceLabel_ = caption(QStringLiteral("Source"));
    // The file is the PC's: its new lines end as the PC's do.
    source_ = textView(QStringLiteral("Source"), QStringLiteral("\r\n"));
    layout->addWidget(sourceLabel_);
    layout->addWidget(source_, 1);
    commentView_ = new QWidget;
    auto* commentLayout = new QVBoxLayout(commentView_);
    commentLayout->setContentsMargins(0, 0, 0, 0);
    commentlabel_ = caption(QStringLiteral("Comment"));
    comment_ = textView(QStringLiteral("Comment"), QStringLiteral("\n"));
    comment_->setFixedHeight(comment_->fontMetrics().lineSpacing() * 5 + 12);
    // A comment is a line or two of prose, not code: Tab moves on rather than sending tabs to the server.
    ProseTextKeys::install(comment_);
    commentLayout->addWidget(commentlabel_);
    commentLayout->addWidget(comment_);
    layout->addWidget(commentView_);
    scrollView_->setWidget(content);
    if (!fromSourceControl()) {
        commentlabel_->hide();
        comment_->hide();
    }
}

void SourceViewController::makeRoomForKeyboard(const KeyboardNotification& notification, bool willShow) {
    if (!isViewLoaded() || !view()->layout())
        return;
    int room = 0;
    if (willShow) {
        const int bottom = view()->mapToGlobal(QPoint(0, view()->height())).y();
        room = std::clamp(bottom - qRound(notification.frameEnd.top()), 0, view()->height());
    }
    view()->layout()->setContentsMargins(0, 0, 0, room);
}

void SourceViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("Source"));
    if (dataController)
        dataController->loadData(parentLink);
    enableEdit(false);
}

QList<QWidget*> SourceViewController::getTextFields() {
    return {source_.data(), comment_.data()};
}

void SourceViewController::enableEdit(bool enable) {
    if (source_)
        source_->setReadOnly(!enable);
    if (comment_)
        comment_->setReadOnly(!enable);
    if (!keyboardControls)
        return;
    if (enable) {
        keyboardControls->setTextFields(getTextFields());
        keyboardControls->reloadTextFields();
    } else {
        keyboardControls->clearTextFields();
    }
}

void SourceViewController::hideComments() {
    if (commentView_)
        commentView_->hide();
    if (comment_)
        comment_->hide();
}

void SourceViewController::ViewTouch() {
    if (source_)
        source_->clearFocus();
    if (comment_)
        comment_->clearFocus();
}
