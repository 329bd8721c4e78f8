#pragma once

#include "platform/ui/KeyboardFollower.h"
#include "shell/controllers/BaseViewController.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>

// The TFS source viewer: the file's text, and below it the check-in comment when the file was opened from
// source control (which also brings the check-out, check-in and undo buttons). The text is read-only
// until this viewer checks the file out.
class SourceViewController : public BaseViewController {
    Q_OBJECT
public:
    static inline const QString SceneIdentifier = QStringLiteral("SourceViewController");

    Q_INVOKABLE explicit SourceViewController(QObject* parent = nullptr);

    QPlainTextEdit* source() const { return source_.data(); }
    QPlainTextEdit* comment() const { return comment_.data(); }
    QLabel* commentlabel() const { return commentlabel_.data(); }
    QWidget* commentView() const { return commentView_.data(); }

    // From source control: check-in, check-out and undo join the toolbar; else the comment is hidden.
    void initProperties() override;
    QList<QWidget*> getTextFields() override;
    // Both texts editable (chained by the keyboard accessory) or read-only.
    void enableEdit(bool enable);
    void hideComments();
    // Both texts give up the keyboard.
    void ViewTouch();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    bool fromSourceControl() const;
    // The texts end above the keyboard's accessory bar while it is up, so the comment is never under it.
    void makeRoomForKeyboard(const KeyboardNotification& notification, bool willShow);

    QPointer<QScrollArea> scrollView_;
    QPointer<QLabel> sourceLabel_;
    QPointer<QPlainTextEdit> source_;
    QPointer<QWidget> commentView_;
    QPointer<QLabel> commentlabel_;
    QPointer<QPlainTextEdit> comment_;
    KeyboardFollower keyboardFollower_{this, [this](const KeyboardNotification& notification, bool willShow) {
                                           makeRoomForKeyboard(notification, willShow);
                                       }};
};
