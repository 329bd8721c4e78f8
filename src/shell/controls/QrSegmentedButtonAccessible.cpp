/*
 * Presents a control that has no child widgets to screen readers as a group with one child
 * interface per segment. Once install() has registered the factory, Qt gets the group from it;
 * child() makes the segment interfaces on first request, registers them and keeps their ids, and
 * later lookups go through those ids. A segment stores only its index and a weak pointer, reads
 * title, place and state from the control at the time of the call, and sends a press back through
 * tapSegment().
 */
#include "shell/controls/QrSegmentedButtonAccessible.h"

#include "platform/ui/ModalBlock.h"
#include "platform/ui/WidgetDestruction.h"
#include "shell/controls/QrSegmentedButton.h"

#include <QPointer>
#include <mutex>

namespace {

// One segment: a button without a widget of its own.
class SegmentAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    SegmentAccessible(QrSegmentedButton* control, int segment) : control_(control), segment_(segment) {}

    // With two segments, index 2 is invalid; so is any index once the control is gone.
    bool isValid() const override { return control_ && segment_ < control_->numberOfSegments(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(control_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && control_ ? control_->titleForSegment(segment_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // Segment rectangles are in the control's coordinates and screen readers want screen ones:
    // with the control at (100, 40), a segment at (60, 0) is reported at (160, 40).
    QRect rect() const override {
        if (!control_)
            return QRect();
        const QRect area = control_->segmentRect(segment_);
        return QRect(control_->mapToGlobal(area.topLeft()), area.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!control_) {
            state.invalid = true;
            return state;
        }
        state.invisible = !control_->isVisible();
        state.disabled = !control_->isEnabled() || !control_->isEnabledForSegment(segment_);
        return state;
    }
    // The cast must come before the conversion to void*, as the action base lies at another
    // address than this object.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& actionName) override {
        // Under a modal window a segment takes no press, as it takes no tap.
        if (actionName == pressAction() && control_ && !blockedByModal(control_))
            control_->tapSegment(segment_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Turns null when the control dies, since an interface can be asked after that.
    QPointer<QrSegmentedButton> control_;
    int segment_;
};

// Null passes the object on to Qt's other factories. The class name is checked before the
// static_cast that relies on it.
QAccessibleInterface* segmentedFactory(const QString& className, QObject* object) {
    if (widgetIsBeingDestroyed(object))
        return nullptr;
    if (className == QLatin1String("QrSegmentedButton") && object && object->isWidgetType())
        return new QrSegmentedButtonAccessible(static_cast<QrSegmentedButton*>(object));
    return nullptr;
}

} // namespace

QrSegmentedButtonAccessible::QrSegmentedButtonAccessible(QrSegmentedButton* control)
    : HeldWidgetAccessible(control, QAccessible::Grouping) {}

// Registered interfaces belong to Qt's cache, so they are deleted by id, not by pointer.
QrSegmentedButtonAccessible::~QrSegmentedButtonAccessible() {
    for (QAccessible::Id id : segments_)
        QAccessible::deleteAccessibleInterface(id);
}

void QrSegmentedButtonAccessible::install() {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(segmentedFactory); });
}

QrSegmentedButton* QrSegmentedButtonAccessible::control() const {
    return static_cast<QrSegmentedButton*>(widget());
}

int QrSegmentedButtonAccessible::childCount() const {
    return control() ? control()->numberOfSegments() : 0;
}

// Fills the list up to the index, so that position equals segment: asking for 2 first makes 0, 1
// and 2. A missing control counts no children, so the range check also keeps control() non-null
// below.
QAccessibleInterface* QrSegmentedButtonAccessible::child(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    while (segments_.size() <= index) {
        auto* segment = new SegmentAccessible(control(), static_cast<int>(segments_.size()));
        segments_.append(QAccessible::registerAccessibleInterface(segment));
    }
    return QAccessible::accessibleInterface(segments_.at(index));
}

// Finds only segments that child() has already made.
int QrSegmentedButtonAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (qsizetype i = 0; i < segments_.size(); ++i) {
        if (QAccessible::accessibleInterface(segments_.at(i)) == child)
            return static_cast<int>(i);
    }
    return -1;
}

QAccessibleInterface* QrSegmentedButtonAccessible::childAt(int x, int y) const {
    QrSegmentedButton* button = control();
    if (!button)
        return nullptr;
    const int segment = button->segmentAt(button->mapFromGlobal(QPoint(x, y)));
    return segment >= 0 ? child(segment) : nullptr;
}
