/*
 * Gives sliders and scroll bars an accessible interface that reports their value, range and step
 * and accepts a new value. Once install() has run, Qt calls the factory when it needs an interface
 * for an object, and the factory answers for three Qt class names.
 */
#include "platform/ui/SliderAccessible.h"

#include "platform/ui/WidgetDestruction.h"

#include <QScrollBar>
#include <QSlider>
#include <mutex>

namespace {

QAccessibleInterface* sliderFactory(const QString& className, QObject* object) {
    if (widgetIsBeingDestroyed(object))
        return nullptr;
    // Asked once for each class up the slider's chain: a slider of our own reaches its Qt class here.
    if (className != QLatin1String("QAbstractSlider") && className != QLatin1String("QSlider") &&
        className != QLatin1String("QScrollBar"))
        return nullptr;
    // The class name is only text, so the cast decides; an object that is no slider gets null.
    auto* slider = qobject_cast<QAbstractSlider*>(object);
    return slider ? new SliderAccessible(slider) : nullptr;
}

} // namespace

SliderAccessible::SliderAccessible(QAbstractSlider* slider)
    : HeldWidgetAccessible(slider, qobject_cast<QScrollBar*>(slider) ? QAccessible::ScrollBar
                                                                     : QAccessible::Slider) {}

void SliderAccessible::install() {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(sliderFactory); });
}

QAbstractSlider* SliderAccessible::slider() const {
    return static_cast<QAbstractSlider*>(widget());
}

// The value is spoken as a plain number for these two kinds; another QAbstractSlider, such as a
// dial, keeps the base class's text.
QString SliderAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value && (qobject_cast<QSlider*>(widget()) || qobject_cast<QScrollBar*>(widget())))
        return QString::number(slider()->value());
    return QAccessibleWidget::text(t);
}

void* SliderAccessible::interface_cast(QAccessible::InterfaceType t) {
    // The result travels as void*, so the cast must pick the value-interface base first; a bare
    // this would point at the wrong part of the object.
    if (t == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QVariant SliderAccessible::currentValue() const {
    return slider()->value();
}

// setValue keeps the number within the slider's range: with 0 to 100, a request for 150 ends at
// 100. A variant that can't be read as an integer counts as 0.
void SliderAccessible::setCurrentValue(const QVariant& value) {
    if (!held())
        slider()->setValue(value.toInt());
}

QVariant SliderAccessible::maximumValue() const {
    return slider()->maximum();
}

QVariant SliderAccessible::minimumValue() const {
    return slider()->minimum();
}

QVariant SliderAccessible::minimumStepSize() const {
    return slider()->singleStep();
}
