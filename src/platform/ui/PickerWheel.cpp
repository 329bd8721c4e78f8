#include "platform/ui/PickerWheel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QWheelEvent>

PickerWheel::PickerWheel(QWidget* parent)
    : QWidget(parent), previous_(new QToolButton(this)), title_(new QLabel(this)),
      next_(new QToolButton(this)) {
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
}

void PickerWheel::setDataSource(std::function<qint64()> count, std::function<QString(qint64)> title) {
    countSource_ = std::move(count);
    titleSource_ = std::move(title);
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
    return titleSource_ && item >= 0 && item < count_ ? titleSource_(item) : QString();
}

void PickerWheel::reloadData() {
    count_ = countSource_ ? std::max<qint64>(0, countSource_()) : 0;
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
    selectItem(item);
    emit didSelectItem(item);
}

void PickerWheel::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y() + event->angleDelta().x();
    if (delta != 0)
        chooseItem(selected_ + (delta < 0 ? 1 : -1));
    event->accept();
}

void PickerWheel::updateShown() {
    const QString title = titleForItem(selected_);
    title_->setText(title);
    title_->setFrameShape(showGlass_ ? QFrame::StyledPanel : QFrame::NoFrame);
    setAccessibleName(title.isEmpty() ? tr("Picker") : tr("Picker, %1 selected").arg(title));
    previous_->setEnabled(selected_ > 0);
    next_->setEnabled(selected_ + 1 < count_);
}
