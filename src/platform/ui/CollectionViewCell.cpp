#include "platform/ui/CollectionViewCell.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/FocusRing.h"

#include <QApplication>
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

bool CollectionViewCell::isRowWalkKey(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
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

namespace {

constexpr const char* kRowAction = "collectionRowAction";

// The keys that walk the rows walk on from a row's action too, whatever the action would do with them
// itself (a button moves the focus to its neighbour).
class RowActionKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* press = static_cast<QKeyEvent*>(event);
        if (!CollectionViewCell::isRowWalkKey(press->key()))
            return false;
        auto* control = qobject_cast<QWidget*>(watched);
        QWidget* at = control ? control->parentWidget() : nullptr;
        while (at && !qobject_cast<CollectionViewCell*>(at))
            at = at->parentWidget();
        auto* cell = static_cast<CollectionViewCell*>(at);
        return cell && cell->collectionView() &&
               cell->collectionView()->cellKeyPressed(cell, press->key(), press->modifiers());
    }
};

} // namespace

void CollectionViewCell::setRowAction(QWidget* control) {
    if (!control || isRowAction(control))
        return;
    control->setProperty(kRowAction, true);
    static QPointer<RowActionKeys> keys;
    if (!keys)
        keys = new RowActionKeys(qApp);
    control->installEventFilter(keys);
}

bool CollectionViewCell::isRowAction(const QWidget* control) {
    return control && control->property(kRowAction).toBool();
}

QWidget* CollectionViewCell::rowAction() const {
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        // A row may hide its action by giving it no room (a reference in an explorer opens nothing).
        if (isRowAction(child) && child->isVisibleTo(this) && child->isEnabled() && !child->size().isEmpty())
            return child;
    return nullptr;
}

bool CollectionViewCell::focusNextPrevChild(bool next) {
    QWidget* focus = QApplication::focusWidget();
    if (!next && view_ && view_->rowsShareOneTabStop() && focus != this && isRowAction(focus) &&
        isAncestorOf(focus))
        return view_->focusBeforeView();
    return QWidget::focusNextPrevChild(next);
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
