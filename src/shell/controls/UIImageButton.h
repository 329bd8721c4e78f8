#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QVariant>
#include <functional>

// A button showing a named image tinted in the theme's button colour; extraData is free for the caller.
class UIImageButton : public QAbstractButton {
    Q_OBJECT
public:
    // The action runs on a click while the target lives.
    UIImageButton(const QString& imageName, std::function<void(UIImageButton*)> action, QObject* target,
                  int tag, const QRect& frame, QWidget* parent = nullptr);

    QVariant extraData() const { return extraData_; }
    void setExtraData(const QVariant& data) { extraData_ = data; }
    QImage image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    QVariant extraData_;
};
