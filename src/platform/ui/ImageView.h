#pragma once

#include <QPixmap>
#include <QWidget>

// Shows one image scaled into its bounds; remembers the name it was given so a cell can tell whether
// it shows the wanted image already.
class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);

    void setImage(const QPixmap& image, const QString& name = QString());
    QPixmap image() const { return image_; }
    QString imageName() const { return name_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap image_;
    QString name_;
};
