#pragma once

#include <QImage>
#include <QWidget>

// An image shown whole: centred, scaled down to fit the view and never up.
class ImagePreviewView : public QWidget {
    Q_OBJECT
public:
    explicit ImagePreviewView(QWidget* parent = nullptr);

    const QImage& image() const { return image_; }
    void setImage(const QImage& image);
    // Where the image is drawn inside the view.
    QRect imageRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};
