#include "platform/ui/CollectionViewCell.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/FocusRing.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

CollectionViewCell::CollectionViewCell(CollectionView* view, const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent), view_(view), reuseIdentifier_(reuseIdentifier) {
    // Tab and arrows reach it; a click puts the keyboard on it too, so the arrows then go on from the
    // row clicked rather than scroll the view.
    setFocusPolicy(Qt::StrongFocus);
}

void CollectionViewCell::setSelected(bool selected) {
    if (selected_ == selected)
        return;
    selected_ = selected;
    update();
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
    QPainter painter(this);
    if (background_.isValid())
        painter.fillRect(rect(), background_);
    if (ringShown_ && hasFocus())
        FocusRing::paint(painter, this);
}

void CollectionViewCell::keyPressEvent(QKeyEvent* event) {
    // Arrows may come up from a control in the cell; Enter and Space only tap the cell itself.
    const int key = event->key();
    // A cell clicked shows no ring; once the keyboard is used on it, the user must see where it is.
    if (!ringShown_ && hasFocus()) {
        ringShown_ = true;
        update();
    }
    const bool tap = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    if (view_ && (hasFocus() || !tap) && view_->cellKeyPressed(this, key, event->modifiers())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CollectionViewCell::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    ringShown_ = FocusRing::shownFor(event->reason());
    update();
}

void CollectionViewCell::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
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
