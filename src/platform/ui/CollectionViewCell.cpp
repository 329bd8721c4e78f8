#include "platform/ui/CollectionViewCell.h"

#include "platform/ui/CollectionView.h"

#include <QMouseEvent>
#include <QPainter>

CollectionViewCell::CollectionViewCell(CollectionView* view, const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent), view_(view), reuseIdentifier_(reuseIdentifier) {
    setFocusPolicy(Qt::NoFocus);
}

void CollectionViewCell::setBackgroundColor(const QColor& color) {
    if (background_ == color)
        return;
    background_ = color;
    // An opaque cell covers what lies under it: the viewport need not paint its background there.
    setAttribute(Qt::WA_OpaquePaintEvent, background_.isValid() && background_.alpha() == 255);
    update();
}

void CollectionViewCell::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    if (!background_.isValid())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), background_);
}

void CollectionViewCell::mousePressEvent(QMouseEvent* event) {
    if (view_ && event->button() == Qt::LeftButton)
        view_->cellPressed(this, event->globalPosition());
    event->accept();
}

void CollectionViewCell::mouseMoveEvent(QMouseEvent* event) {
    if (view_)
        view_->cellMoved(this, event->globalPosition());
    event->accept();
}

void CollectionViewCell::mouseReleaseEvent(QMouseEvent* event) {
    if (view_ && event->button() == Qt::LeftButton)
        view_->cellReleased(this, event->globalPosition());
    event->accept();
}
