#pragma once

#include "forms/cells/FmEntryTableViewCell.h"
#include "forms/controller/FmPopupSized.h"
#include "platform/ui/KeyboardFollower.h"
#include "platform/ui/ViewController.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QSizeF>
#include <functional>
#include <memory>

class ExactPlainText;
class FmMultilineElement;

// The editor of a long-text row: one text view filling the screen (or the popover), which takes the
// keyboard as it appears. Changes go to the row as they are typed; the row's delegate hears of them.
class FmMultilineTextViewController : public ViewController, public FmPopupSized {
    Q_OBJECT
public:
    // Titled "Note" when no title is given.
    explicit FmMultilineTextViewController(const QString& title = QString(), QObject* parent = nullptr);
    ~FmMultilineTextViewController() override;

    // The text view, made with the controller (main thread).
    QPlainTextEdit* textView() const { return textView_; }
    // The text exactly as the user sees it, each line with its own end; what the row takes.
    QString text() const;
    // Copies the row's text and input traits, editable when the row is enabled.
    void takeTextAndTraitsFrom(const FmMultilineElement& element);

    void viewWillAppear(bool animated) override;
    // A popover tells only that the view has appeared; the text view takes the keyboard then too.
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Pushed (on a phone), Escape leaves it as its back button does, the text written back.
    bool leavesOnEscape() const override { return true; }
    bool viewOnScreen() const { return viewOnScreen_; }

    // Follows the keyboard's coming and going (what docks under the focused editor stands for it).
    bool resizeWhenKeyboardPresented() const { return keyboardFollower_.isFollowing(); }
    void setResizeWhenKeyboardPresented(bool resize);
    // On a phone, while the editor is on screen, the text keeps clear of the keyboard's height at its
    // bottom; a tablet's popover needs no room.
    void resizeForKeyboard(const KeyboardNotification& notification, bool willShow);
    bool keyboardVisible() const { return keyboardVisible_; }
    // The room kept at the bottom of the text.
    int bottomInset() const;

    // The tablet popover's size: the row's popupSize.
    QSizeF getPopupSize() const override;

    std::function<void()> willDisappearCallback;
    std::shared_ptr<FmMultilineElement> entryElement;
    QPointer<FmEntryTableViewCell> entryCell;

protected:
    void loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textViewDidChange();
    // Shown in a popover: closes it and moves the keyboard on from the row to the next (or previous)
    // control of the form. False when the editor is not in a popover.
    bool tabOutOfPopover(bool forward);

    void putText(const QString& text);

    QPointer<QPlainTextEdit> textView_;
    QPointer<ExactPlainText> exact_;
    QString lastText_;
    bool viewOnScreen_ = false;
    bool keyboardVisible_ = false;
    KeyboardFollower keyboardFollower_{this, [this](const KeyboardNotification& notification, bool willShow) {
                                           resizeForKeyboard(notification, willShow);
                                       }};
    bool restoring_ = false;
};
