/*
 * Maps a range of real numbers onto an integer slider and lays that slider out beside a row's
 * title. The mapping is linear both ways, so values are rounded to a thousandth of the range.
 * Programmatic settings are kept silent by a flag that the valueChanged handler checks.
 */
#include "forms/cells/FmFloatTableViewCell.h"

#include <QFontMetrics>
#include <QLabel>

FloatSlider::FloatSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    QSlider::setRange(0, Steps);
    // Not actionTriggered: a value set through the accessibility interface comes without an action.
    connect(this, &QSlider::valueChanged, this, [this] {
        if (!settingValue_)
            emit floatValueChanged(floatValue());
    });
}

// The slider's position stays put, so floatValue() shifts with the new range; set the range before
// the value. A maximum below the minimum collapses the range to the minimum.
void FloatSlider::setRange(float minimum, float maximum) {
    minimum_ = minimum;
    maximum_ = qMax(minimum, maximum);
}

float FloatSlider::floatValue() const {
    return minimum_ + (maximum_ - minimum_) * float(value()) / Steps;
}

void FloatSlider::setFloatValue(float value) {
    const float span = maximum_ - minimum_;
    // With a range of 0 to 5, 2 gives share 0.4 and position 400. An empty range gives 0 instead
    // of dividing by zero.
    const float share = span > 0 ? (qBound(minimum_, value, maximum_) - minimum_) / span : 0;
    settingValue_ = true;
    setValue(qRound(share * Steps));
    settingValue_ = false;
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
