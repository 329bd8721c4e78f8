#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A button drawn as one image that remembers the row it belongs to, so a tap can be traced to it.
class ImageButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ImageButton(QWidget* parent = nullptr);

    void setImage(const QPixmap& image, const QString& name);
    QString imageName() const { return imageName_; }
    quint64 index() const { return index_; }
    void setIndex(quint64 index) { index_ = index; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap image_;
    QString imageName_;
    quint64 index_ = 0;
};
