#pragma once

#include "forms/cells/FmEntryTableViewCell.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QSizeF>
#include <functional>
#include <memory>

class FmMultilineElement;
class QPlainTextEdit;

// The editor of a long-text row: one text view filling the screen (or the popover), which takes the
// keyboard as it appears. Changes go to the row as they are typed; the row's delegate hears of them.
class FmMultilineTextViewController : public ViewController {
    Q_OBJECT
public:
    // Titled "Note" when no title is given.
    explicit FmMultilineTextViewController(const QString& title = QString(), QObject* parent = nullptr);
    ~FmMultilineTextViewController() override;

    // The text view, made with the controller (main thread).
    QPlainTextEdit* textView() const { return textView_; }
    // Copies the row's text and input traits, editable when the row is enabled.
    void takeTextAndTraitsFrom(const FmMultilineElement& element);

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool viewOnScreen() const { return viewOnScreen_; }

    // The desktop has no soft keyboard to make room for; the flag is kept for the form's sake.
    bool resizeWhenKeyboardPresented() const { return resizeWhenKeyboardPresented_; }
    void setResizeWhenKeyboardPresented(bool resize) { resizeWhenKeyboardPresented_ = resize; }

    // The tablet popover's size: the row's popupSize.
    Q_INVOKABLE QSizeF getPopupSize() const;

    std::function<void()> willDisappearCallback;
    std::shared_ptr<FmMultilineElement> entryElement;
    QPointer<FmEntryTableViewCell> entryCell;

protected:
    void loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textViewDidChange();

    QPlainTextEdit* textView_;
    QString lastText_;
    bool viewOnScreen_ = false;
    bool resizeWhenKeyboardPresented_ = false;
    bool restoring_ = false;
};
