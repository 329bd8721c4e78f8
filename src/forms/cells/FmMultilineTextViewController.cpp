#include "forms/cells/FmMultilineTextViewController.h"

#include "core/strings/LocalizedStrings.h"
#include "forms/elements/FenmarchEntryElementDelegate.h"
#include "forms/elements/FmMultilineElement.h"
#include "platform/Device.h"
#include "platform/ui/CapitalsKeyFilter.h"
#include "platform/text/ExactPlainText.h"
#include "platform/text/ExactTextEdit.h"
#include "platform/ui/ScreenOrderFocus.h"
#include "platform/ui/WholeObject.h"
#include "shell/popover/TrevanePopoverController.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace {

// A text view whose content can keep clear of something covering its bottom.
class InsetTextView : public ExactTextEdit {
public:
    void setBottomInset(int inset) { setViewportMargins(0, 0, 0, inset); }
    int bottomInset() const { return viewportMargins().bottom(); }
};

} // namespace

FmMultilineTextViewController::FmMultilineTextViewController(const QString& title, QObject* parent)
    : ViewController(parent), textView_(new InsetTextView), exact_(new ExactPlainText(textView_)) {
    setTitle(title.isEmpty() ? LocalizedStrings::getLocalizedString(QStringLiteral("Note")) : title);
    QFont font = textView_->font();
    font.setPointSizeF(18);
    textView_->setFont(font);
    textView_->setAccessibleName(this->title());
    // A note or a title is no code: Tab moves on rather than typing a tab.
    textView_->setTabChangesFocus(true);
    textView_->installEventFilter(this);
    connect(textView_, &QPlainTextEdit::textChanged, this, [this] { textViewDidChange(); });
}

FmMultilineTextViewController::~FmMultilineTextViewController() {
    // Never made the view: nobody else owns it. As the view, it went (or goes) with the view.
    if (!isViewLoaded())
        delete textView_.data();
}

QString FmMultilineTextViewController::text() const {
    return exact_ ? exact_->text() : QString();
}

void FmMultilineTextViewController::putText(const QString& text) {
    if (exact_)
        exact_->setText(text);
}

void FmMultilineTextViewController::loadView() {
    setView(textView_);
}

void FmMultilineTextViewController::takeTextAndTraitsFrom(const FmMultilineElement& element) {
    restoring_ = true;
    putText(element.textValue());
    restoring_ = false;
    lastText_ = text();
    Qt::InputMethodHints hints = Qt::ImhMultiLine;
    if (element.autocapitalizationType == FmEntryElement::CapitalizeNone)
        hints |= Qt::ImhNoAutoUppercase;
    if (element.autocorrectionType == 1 || element.secureTextEntry)
        hints |= Qt::ImhNoPredictiveText;
    if (element.secureTextEntry)
        hints |= Qt::ImhSensitiveData;
    textView_->setInputMethodHints(hints);
    if (element.autocapitalizationType == FmEntryElement::CapitalizeAll)
        CapitalsKeyFilter::install(textView_);
    textView_->setReadOnly(!element.isEnabled());
    textView_->setAccessibleName(element.caption().isEmpty() ? title() : element.caption());
}

void FmMultilineTextViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    viewOnScreen_ = true;
    textView_->setFocus(Qt::OtherFocusReason);
}

void FmMultilineTextViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    viewOnScreen_ = true;
    if (!textView_->hasFocus())
        textView_->setFocus(Qt::OtherFocusReason);
}

void FmMultilineTextViewController::viewWillDisappear(bool animated) {
    viewOnScreen_ = false;
    ViewController::viewWillDisappear(animated);
    if (willDisappearCallback)
        willDisappearCallback();
}

void FmMultilineTextViewController::setResizeWhenKeyboardPresented(bool resize) {
    keyboardFollower_.setFollowing(resize);
}

void FmMultilineTextViewController::resizeForKeyboard(const KeyboardNotification& notification,
                                                      bool willShow) {
    if (Device::isPad() || !viewOnScreen_ || willShow == keyboardVisible_)
        return;
    keyboardVisible_ = willShow;
    static_cast<InsetTextView*>(textView_.data())
        ->setBottomInset(willShow ? qRound(notification.frameEnd.height()) : 0);
}

int FmMultilineTextViewController::bottomInset() const {
    return textView_ ? static_cast<const InsetTextView*>(textView_.data())->bottomInset() : 0;
}

QSizeF FmMultilineTextViewController::getPopupSize() const {
    return entryElement ? entryElement->popupSize() : QSizeF(320, 360);
}

void FmMultilineTextViewController::textViewDidChange() {
    if (restoring_ || !entryElement)
        return;
    const QString text = this->text();
    if (text == lastText_)
        return;
    // A read-only view takes no text, not even through the accessibility interface.
    if (textView_->isReadOnly()) {
        restoring_ = true;
        putText(lastText_);
        restoring_ = false;
        return;
    }
    FenmarchEntryElementDelegate* delegate = entryElement->delegate();
    if (delegate) {
        // The change as a range of the old text and its replacement; a refused one is taken back.
        qsizetype head = 0;
        while (head < lastText_.size() && head < text.size() && lastText_[head] == text[head])
            ++head;
        qsizetype tail = 0;
        while (tail < lastText_.size() - head && tail < text.size() - head &&
               lastText_[lastText_.size() - 1 - tail] == text[text.size() - 1 - tail])
            ++tail;
        if (!delegate
                 ->FmEntryShouldChangeCharactersInRange(head, lastText_.size() - head - tail,
                                                        text.mid(head, text.size() - head - tail),
                                                        *entryElement, entryCell)
                 .value_or(true)) {
            restoring_ = true;
            putText(lastText_);
            textView_->moveCursor(QTextCursor::End);
            restoring_ = false;
            return;
        }
    }
    lastText_ = text;
    entryElement->setTextValue(text);
    if (delegate)
        delegate->FmEntryEditingChangedForElement(*entryElement, entryCell);
}

bool FmMultilineTextViewController::tabOutOfPopover(bool forward) {
    auto* popover = qobject_cast<TrevanePopoverController*>(parent());
    if (!popover || !popover->isShown())
        return false;
    const QPointer<FmEntryTableViewCell> row = entryCell;
    // Closing hands the keyboard back to what had it before the popover, and the text to the row.
    popover->dismissPopoverAnimated(true);
    if (row && row->isVisible() && row->parentWidget()) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !(focus == row || row->isAncestorOf(focus)))
            ScreenOrderFocus::focusInto(row, row->parentWidget(), true);
    }
    QWidget* from = QApplication::focusWidget();
    if (!from || (row && !(from == row || row->isAncestorOf(from))))
        return true;
    // On from the row, as Tab goes from a field of the form.
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                  forward ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(from, &tab);
    return true;
}

bool FmMultilineTextViewController::eventFilter(QObject* watched, QEvent* event) {
    // In a popover the text is the only control: Tab and Shift+Tab leave it for the form's next or
    // previous row, as they would leave a field in the row itself.
    if (event->type() == QEvent::KeyPress && wholeGuarded(watched, textView_)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers others = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        const bool back = key->key() == Qt::Key_Backtab ||
                          (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if ((key->key() == Qt::Key_Tab || back) && others == Qt::NoModifier && tabOutOfPopover(!back))
            return true;
    }
    // The editor being destroyed gives up its focus too; its text was kept as it changed.
    if (entryElement && wholeGuarded(watched, textView_)) {
        if (event->type() == QEvent::FocusIn) {
            if (FenmarchEntryElementDelegate* delegate = entryElement->delegate())
                delegate->FmEntryDidBeginEditingElement(*entryElement, entryCell);
        } else if (event->type() == QEvent::FocusOut) {
            entryElement->setTextValue(text());
            entryElement->handleEditingChanged(entryCell);
        }
    }
    return ViewController::eventFilter(watched, event);
}
