/*
 * Paints one pixmap, stretched or centred in the widget, faded by alpha_ and recoloured while the
 * enclosing cell is selected. The setters that affect drawing store their value and ask for a
 * repaint, and paintEvent combines them. The recoloured copy is built there on first need and kept
 * until the image or the colour is set anew.
 */
#include "platform/ui/ImageView.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/FocusRing.h"

#include <QFocusEvent>
#include <QPainter>

ImageView::ImageView(QWidget* parent) : QWidget(parent) {
    // Mouse events pass through to the widget beneath, so a click on the image can reach its
    // parent.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ImageView::setImage(const QPixmap& image, const QString& name) {
    image_ = image;
    name_ = name;
    selectedImage_ = QPixmap();
    setAccessibleName(decorative_ ? QString() : name);
    update();
}

void ImageView::setDecorative(bool decorative) {
    decorative_ = decorative;
    setAccessibleName(decorative_ ? QString() : name_);
}

void ImageView::setSelectedColor(const QColor& color) {
    if (selectedColor_ == color)
        return;
    selectedColor_ = color;
    selectedImage_ = QPixmap();
    update();
}

bool ImageView::inSelectedCell() const {
    // The nearest enclosing cell decides, whatever the state of cells further out.
    for (const QWidget* up = parentWidget(); up; up = up->parentWidget())
        if (const auto* cell = qobject_cast<const CollectionViewCell*>(up))
            return cell->isSelected();
    return false;
}

void ImageView::setContentMode(ContentMode mode) {
    contentMode_ = mode;
    update();
}

void ImageView::setAlpha(qreal alpha) {
    alpha = qBound(0.0, alpha, 1.0);
    if (qFuzzyCompare(alpha_, alpha))
        return;
    alpha_ = alpha;
    update();
}

void ImageView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    ringShown_ = FocusRing::shownFor(event->reason());
    update();
}

void ImageView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void ImageView::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    // A tappable image that has the keyboard shows it with a ring.
    if (ringShown_ && hasFocus())
        FocusRing::paint(painter, this);
    // The ring is painted before this test, so a focused view with no image or zero alpha still
    // shows it.
    if (image_.isNull() || alpha_ <= 0.0)
        return;
    const QPixmap* shown = &image_;
    if (selectedColor_.isValid() && inSelectedCell()) {
        if (selectedImage_.isNull()) {
            selectedImage_ = image_;
            QPainter tint(&selectedImage_);
            // SourceIn takes the fill's colour but keeps the pixmap's own alpha, so transparent
            // parts stay transparent.
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(selectedImage_.rect(), selectedColor_);
        }
        shown = &selectedImage_;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(alpha_);
    if (contentMode_ == ContentMode::ScaleToFill) {
        painter.drawPixmap(rect(), *shown);
        return;
    }
    // A 200 by 100 image in a 100 by 100 view becomes 100 by 50, drawn from y 25.
    const QSize size = image_.size().scaled(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.drawPixmap(target, *shown);
}
