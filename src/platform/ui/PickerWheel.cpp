/*
 * Shows one item of a counted list at a time and steps through it by arrow buttons or mouse wheel.
 * Both inputs go through chooseItem, which checks the range, shows the item and emits
 * didSelectItem; selectItem does the same silently. The count is cached by reloadData, and
 * updateShown brings title, arrows and accessible texts in line with count_ and selected_.
 * Painting is split: the wheel draws background and glass beneath its child widgets, the overlay
 * draws shadow and border above them.
 */
#include "platform/ui/PickerWheel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QWheelEvent>

// Draws the look's shadow and border above the arrows and the title; clicks go through it.
class PickerWheel::Overlay : public QWidget {
public:
    explicit Overlay(PickerWheel* wheel) : QWidget(wheel), wheel_(wheel) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        Q_UNUSED(event);
        const Look& look = wheel_->look();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (look.shadow)
            look.shadow(&painter, rect());
        if (look.borderWidth > 0 && look.borderColor.isValid()) {
            // A pen is centred on its path, so the path moves in by half the width: a border 2
            // wide is inset by 1 and its outer edge meets the widget's edge instead of being cut
            // off.
            const qreal half = look.borderWidth / 2;
            painter.setPen(QPen(look.borderColor, look.borderWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), look.cornerRadius,
                                    look.cornerRadius);
        }
    }

private:
    PickerWheel* wheel_;
};

PickerWheel::PickerWheel(QWidget* parent)
    : QWidget(parent), previous_(new QToolButton(this)), title_(new QLabel(this)),
      next_(new QToolButton(this)), overlay_(new Overlay(this)) {
    setObjectName(QStringLiteral("pickerWheel"));
    previous_->setArrowType(Qt::LeftArrow);
    previous_->setAutoRaise(true);
    previous_->setAccessibleName(tr("Previous item"));
    next_->setArrowType(Qt::RightArrow);
    next_->setAutoRaise(true);
    next_->setAccessibleName(tr("Next item"));
    title_->setAlignment(Qt::AlignCenter);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(previous_);
    layout->addWidget(title_, 1);
    layout->addWidget(next_);
    connect(previous_, &QToolButton::clicked, this, [this] { chooseItem(selected_ - 1); });
    connect(next_, &QToolButton::clicked, this, [this] { chooseItem(selected_ + 1); });
    overlay_->raise();
}

void PickerWheel::setLook(Look look) {
    look_ = std::move(look);
    updateMask();
    updateShown();
    // Two widgets paint parts of the look, so both need a repaint.
    update();
    overlay_->update();
}

QRect PickerWheel::titleRect() const {
    return title_->geometry();
}

void PickerWheel::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    if (look_.background)
        look_.background(&painter, rect());
    if (showGlass_ && look_.glass)
        look_.glass(&painter, titleRect());
}

void PickerWheel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    overlay_->setGeometry(rect());
    updateMask();
}

void PickerWheel::updateMask() {
    // Without a radius the mask must be cleared, or the rounding of an earlier look would go on
    // clipping the wheel.
    if (look_.cornerRadius <= 0) {
        clearMask();
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), look_.cornerRadius, look_.cornerRadius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

// Only stores the callbacks; count_ and the shown title stay as they were until reloadData is
// called.
void PickerWheel::setDataSource(std::function<qint64()> count, std::function<QString(qint64)> title) {
    countSource_ = std::move(count);
    titleSource_ = std::move(title);
}

void PickerWheel::setStepNames(const QString& previous, const QString& next) {
    previous_->setAccessibleName(previous);
    next_->setAccessibleName(next);
}

void PickerWheel::setItemFont(const QFont& font) {
    title_->setFont(font);
}

void PickerWheel::setItemColor(const QColor& color) {
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, color);
    title_->setPalette(palette);
}

QString PickerWheel::titleForItem(qint64 item) const {
    // The range is checked against the cached count, so the source is never asked for an item
    // outside it; callers may pass the neighbours of the first and last item freely.
    return titleSource_ && item >= 0 && item < count_ ? titleSource_(item) : QString();
}

void PickerWheel::reloadData() {
    count_ = countSource_ ? std::max<qint64>(0, countSource_()) : 0;
    // Keeps the selection within the new count: item 7 of a list cut to 5 becomes 4, and an empty
    // list gives -1. When items come back, -1 becomes 0. A selection moved this way is not
    // signalled.
    if (selected_ >= count_)
        selected_ = count_ - 1;
    if (selected_ < 0 && count_ > 0)
        selected_ = 0;
    updateShown();
}

void PickerWheel::selectItem(qint64 item) {
    if (item < 0 || item >= count_)
        return;
    selected_ = item;
    updateShown();
}

void PickerWheel::chooseItem(qint64 item) {
    if (item < 0 || item >= count_)
        return;
    // The item is shown before the signal goes out, so a receiver already reads the new
    // selectedItem. Choosing the current item again signals again.
    selectItem(item);
    emit didSelectItem(item);
}

void PickerWheel::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y() + event->angleDelta().x();
    // Each event moves by one item however large its delta: negative goes forward, positive back.
    // Steps past either end are dropped by chooseItem.
    if (delta != 0)
        chooseItem(selected_ + (delta < 0 ? 1 : -1));
    // Accepted even when nothing moved, so a scrolling view around the wheel does not scroll
    // instead.
    event->accept();
}

void PickerWheel::updateShown() {
    const QString title = titleForItem(selected_);
    title_->setText(title);
    // The look's glass stands in for the plain frame.
    title_->setFrameShape(showGlass_ && !look_.glass ? QFrame::StyledPanel : QFrame::NoFrame);
    setAccessibleName(title.isEmpty() ? tr("Picker") : tr("Picker, %1 selected").arg(title));
    // With 3 items and item 0 selected, previous is off and next is on (1 < 3). With no items
    // selected_ is -1 and both are off (0 < 0 fails).
    previous_->setEnabled(selected_ > 0);
    next_->setEnabled(selected_ + 1 < count_);
    const QString before = titleForItem(selected_ - 1);
    const QString after = titleForItem(selected_ + 1);
    previous_->setAccessibleDescription(before.isEmpty() ? QString() : tr("Goes to %1").arg(before));
    next_->setAccessibleDescription(after.isEmpty() ? QString() : tr("Goes to %1").arg(after));
}
