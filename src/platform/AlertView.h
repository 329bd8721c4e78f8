#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class AlertViewDelegate;

// An alert: title, message, buttons (a cancel button, when given, is index 0), a tag and a delegate that
// learns the chosen button. Shown through the current AlertPresenter without waiting for the answer;
// once shown it owns itself and is deleted after it is answered.
class AlertView : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(int buttonIndex)>;
    // Default: buttons only. SecureTextInput: one text field whose characters are not shown.
    enum class Style { Default, SecureTextInput };

    AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
              const QString& cancelButtonTitle, const QStringList& otherButtonTitles,
              QObject* parent = nullptr);
    ~AlertView() override;

    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    QString message() const { return message_; }
    void setMessage(const QString& message) { message_ = message; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    Style alertViewStyle() const { return style_; }
    void setAlertViewStyle(Style style) { style_ = style; }
    // What was typed into the field; the presenter sets it before the answer.
    QString textFieldText() const { return text_; }
    void setTextFieldText(const QString& text);

    AlertViewDelegate* delegate() const;
    // A delegate that is also a QObject is dropped when it is destroyed before the answer.
    void setDelegate(AlertViewDelegate* delegate);
    // Called after the delegate with the same index.
    void setCompletion(Completion completion) { completion_ = std::move(completion); }

    // Returns the new button's index.
    int addButtonWithTitle(const QString& title);
    int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
    QString buttonTitleAtIndex(int index) const { return buttons_.value(index); }
    QStringList buttonTitles() const { return buttons_; }
    // -1 when the alert has no cancel button.
    int cancelButtonIndex() const { return cancelIndex_; }

    // Shown and not yet answered.
    bool isVisible() const { return shown_ && !answered_; }

    // Hands the alert to the presenter on the main thread and returns at once.
    void show();

    // What choosing a button does: the delegate, then the completion, learn the index; then the alert
    // closes. An index out of range, or a second answer, is ignored.
    void clickButtonAtIndex(int buttonIndex);

signals:
    void clicked(int buttonIndex);
    // The alert has been answered; the presenter closes what it shows.
    void dismissed();

private:
    void presentNow();

    QString title_;
    QString message_;
    QStringList buttons_;
    int cancelIndex_ = -1;
    int tag_ = 0;
    Style style_ = Style::Default;
    QString text_;
    AlertViewDelegate* delegate_ = nullptr;
    QPointer<QObject> delegateObject_;
    bool delegateIsObject_ = false;
    Completion completion_;
    bool shown_ = false;
    bool answered_ = false;
};
