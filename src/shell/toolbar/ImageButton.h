#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QToolButton;

// One toolbar item: a plain button showing a named image tinted in the theme's button colour, which
// sends its action to the target with the button as argument.
class ImageButton : public QWidget {
    Q_OBJECT
public:
    // action: the receiver's method name without arguments ("add"); the target is called through its
    // meta-object with the button, and a target without that method ignores the tap.
    ImageButton(const QString& imageName, const QByteArray& action, QObject* target, int tag,
                QWidget* parent = nullptr);

    QToolButton* button() const { return button_; }
    void setButton(QToolButton* button);
    QString stringTag() const { return stringTag_; }
    void setStringTag(const QString& tag) { stringTag_ = tag; }
    bool topbar() const { return topbar_; }
    void setTopbar(bool topbar) { topbar_ = topbar; }
    QString imageName() const { return imageName_; }
    QByteArray action() const { return action_; }
    QObject* target() const { return target_.data(); }
    // The image's size and a small margin, whatever width the item is given.
    QSize sizeHint() const override;

private:
    void sendAction();

    QToolButton* button_ = nullptr;
    QSize natural_;
    QString stringTag_;
    bool topbar_ = false;
    QString imageName_;
    QByteArray action_;
    QPointer<QObject> target_;
};
