#pragma once

#include <QPixmap>
#include <QWidget>

// Shows one image scaled into its bounds; remembers the name it was given so a cell can tell whether
// it shows the wanted image already.
class ImageView : public QWidget {
    Q_OBJECT
public:
    // Fit keeps the image's proportions inside the bounds; Fill stretches it over them.
    enum class ContentMode { ScaleAspectFit, ScaleToFill };

    explicit ImageView(QWidget* parent = nullptr);

    void setImage(const QPixmap& image, const QString& name = QString());
    QPixmap image() const { return image_; }
    QString imageName() const { return name_; }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);
    // A decorative image (a tile's icon) says nothing to screen readers; others are named by their image.
    bool isDecorative() const { return decorative_; }
    void setDecorative(bool decorative);
    // 0 transparent to 1 opaque: what lies behind the view shows through.
    qreal alpha() const { return alpha_; }
    void setAlpha(qreal alpha);
    // While the collection view cell holding the view is selected, the image is drawn in this one colour
    // (its shape kept), so an icon in the selection's own hue stays visible. Invalid: drawn as it is.
    QColor selectedColor() const { return selectedColor_; }
    void setSelectedColor(const QColor& color);
    // Whether the cell holding the view is selected, which is when the selected colour applies.
    bool inSelectedCell() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPixmap image_;
    QColor selectedColor_;
    // The image in the selected colour, made when first drawn so.
    mutable QPixmap selectedImage_;
    QString name_;
    ContentMode contentMode_ = ContentMode::ScaleAspectFit;
    qreal alpha_ = 1.0;
    bool decorative_ = false;
    bool ringShown_ = false;
};
