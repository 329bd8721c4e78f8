#include "forms/cells/FmFloatTableViewCell.h"

#include <QFontMetrics>
#include <QLabel>

FloatSlider::FloatSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    QSlider::setRange(0, Steps);
    connect(this, &QSlider::actionTriggered, this, [this] {
        // The action's position is applied after this signal; report the value it leads to.
        const float share = float(sliderPosition()) / Steps;
        emit floatValueChanged(minimum_ + (maximum_ - minimum_) * share);
    });
}

void FloatSlider::setRange(float minimum, float maximum) {
    minimum_ = minimum;
    maximum_ = qMax(minimum, maximum);
}

float FloatSlider::floatValue() const {
    return minimum_ + (maximum_ - minimum_) * float(value()) / Steps;
}

void FloatSlider::setFloatValue(float value) {
    const float span = maximum_ - minimum_;
    const float share = span > 0 ? (qBound(minimum_, value, maximum_) - minimum_) / span : 0;
    setValue(qRound(share * Steps));
}

FmFloatTableViewCell::FmFloatTableViewCell(QWidget* parent)
    : FmTableViewCell(QStringLiteral("FmFloatTableViewCell"), parent),
      slider_(new FloatSlider(contentView())) {
    setSelectionStyle(SelectionStyle::None);
}

void FmFloatTableViewCell::layoutSubviews() {
    FmTableViewCell::layoutSubviews();
    QLabel* title = textLabel();
    const int titleWidth =
        title->text().isEmpty() ? 0 : QFontMetrics(title->font()).horizontalAdvance(title->text()) + 1;
    title->setGeometry(title->x(), title->y(), titleWidth, title->height());
    const int left = title->x() + titleWidth + 10;
    const int width = contentView()->width() - left - 10;
    slider_->setGeometry(left, 0, qMax(0, width), contentView()->height());
}
