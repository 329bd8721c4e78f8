/*
 * Carries an alert from its making to its answer. show() brings it to the main thread and the
 * current presenter; clickButtonAtIndex then tells the delegate, the completion and the signals,
 * in that order.
 */
#include "platform/AlertView.h"

#include "platform/AlertPresenter.h"
#include "platform/AlertViewDelegate.h"
#include "platform/Dispatch.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

AlertView::AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
                     const QString& cancelButtonTitle, const QStringList& otherButtonTitles, QObject* parent)
    : QObject(parent), title_(title), message_(message) {
    setDelegate(delegate);
    // Tests for null, so an empty but non-null title still makes a button. Cancel with Retry gives
    // the indexes 0 and 1; Retry alone gets 0.
    if (!cancelButtonTitle.isNull()) {
        cancelIndex_ = 0;
        buttons_.append(cancelButtonTitle);
    }
    buttons_.append(otherButtonTitles);
}

AlertView::~AlertView() {
    // The field may hold a password: its characters do not outlive the alert.
    text_.fill(QChar());
}

void AlertView::setTextFieldText(const QString& text) {
    text_.fill(QChar());
    // An own copy of the characters, so the wipe overwrites them in place.
    text_ = QString(text.constData(), text.size());
}

AlertViewDelegate* AlertView::delegate() const {
    if (delegateIsObject_ && delegateObject_.isNull())
        return nullptr;
    return delegate_;
}

void AlertView::setDelegate(AlertViewDelegate* delegate) {
    delegate_ = delegate;
    // Finds the QObject side of a delegate, if it has one. The flag is needed because a null
    // QPointer cannot tell a destroyed object from a delegate that never was one.
    delegateObject_ = dynamic_cast<QObject*>(delegate);
    delegateIsObject_ = !delegateObject_.isNull();
}

int AlertView::addButtonWithTitle(const QString& title) {
    buttons_.append(title);
    return static_cast<int>(buttons_.size()) - 1;
}

void AlertView::show() {
    if (shown_)
        return;
    shown_ = true;
    if (Dispatch::isMainThread()) {
        presentNow();
        return;
    }
    // Built on another thread: the main thread takes it over and shows it there.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        qWarning().noquote() << "Alert:" << title_ << "-" << message_;
        return;
    }
    // Qt moves only objects without a parent, and only from their current thread, so this comes
    // before the dispatch.
    if (!parent())
        moveToThread(app->thread());
    QPointer<AlertView> self(this);
    Dispatch::dispatchMain([self] {
        if (self)
            self->presentNow();
    });
}

void AlertView::presentNow() {
    AlertPresenter::current()->present(this);
}

void AlertView::clickButtonAtIndex(int buttonIndex) {
    if (answered_ || buttonIndex < 0 || buttonIndex >= buttons_.size())
        return;
    // Set before the calls below, so a second click made from inside them is ignored.
    answered_ = true;
    QPointer<AlertView> self(this);
    if (AlertViewDelegate* target = delegate())
        target->clickedButtonAtIndex(this, buttonIndex);
    // The delegate may have deleted the alert, so self is tested before any member is touched.
    if (self && completion_)
        completion_(buttonIndex);
    if (!self)
        return;
    emit clicked(buttonIndex);
    emit dismissed();
    if (shown_)
        deleteLater();
}
