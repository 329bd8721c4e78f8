// The colour picker's touches on the field and the bar, and its typed values.
#include "shell/colorpicker/ColorPickerController.h"

#include "platform/ui/ImageView.h"
#include "shell/controls/GradientView.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>

// ---- touches ----

void ColorPickerController::touchesBegan(const QPointF& point) {
    // While a field is in editing, a press starts no drag: movingView_ stays unset, so the moves
    // that follow change nothing.
    if (entryField_) {
        // A touch away from the field being edited only ends its editing, which applies its value.
        if (!QRectF(entryField_->geometry()).contains(point))
            entryField_->clearFocus();
        return;
    }
    // The press picks the view to drag, and that choice holds until the release even when the
    // pointer leaves the area. A press outside both areas changes nothing.
    if (QRectF(container_->geometry()).contains(point)) {
        movingView_ = crosshairSelector_;
        evaluateTouchForHueSaturation(point);
    } else if (QRectF(brightnessView_->geometry()).contains(point)) {
        movingView_ = horizontalSelector_;
        evaluateTouchForBrightness(point);
    } else {
        return;
    }
    moveSelectors();
}

void ColorPickerController::touchesMoved(const QPointF& point) {
    if (movingView_ == crosshairSelector_)
        evaluateTouchForHueSaturation(point);
    else if (movingView_ == horizontalSelector_)
        evaluateTouchForBrightness(point);
    else
        return;
    moveSelectors();
}

void ColorPickerController::touchesEnded(const QPointF& point) {
    // The release point counts as a last move, so it must be evaluated before movingView_ is
    // cleared; afterwards touchesMoved would return at once.
    touchesMoved(point);
    movingView_.clear();
}

// Hue runs from left to right and saturation from bottom to top, while the brightness is kept. In
// a field of 200 by 100, the point (50, 25) gives hue 50 / 200 = 0.25, or 90 degrees, and
// saturation (100 - 25) / 100 = 0.75.
void ColorPickerController::evaluateTouchForHueSaturation(const QPointF& point) {
    const QPointF p = point - container_->pos() - hueSaturationView_->pos();
    const double width = hueSaturationView_->width();
    const double height = hueSaturationView_->height();
    if (width <= 0 || height <= 0)
        return;
    // A drag may go on outside the field; clamping holds the result at the nearest edge.
    const double hue = qBound(0.0, p.x() / width, 1.0);
    const double saturation = qBound(0.0, (height - p.y()) / height, 1.0);
    setSelectedColor(QColor::fromHsvF(static_cast<float>(hue), static_cast<float>(saturation),
                                      static_cast<float>(hsvColor_.brightness), 1.0f));
}

// The hue and saturation kept are those of the whole numbers shown, so the hue stays on whole degrees.
void ColorPickerController::evaluateTouchForBrightness(const QPointF& point) {
    const QPointF p = point - brightnessView_->pos();
    const double width = brightnessView_->width();
    if (width <= 0)
        return;
    // Brightness falls from left to right: with a width of 200, x = 50 gives 150 / 200 = 0.75, and
    // x = 200 or beyond gives 0.
    const double brightness = qBound(0.0, (width - p.x()) / width, 1.0);
    setSelectedColor(QColor::fromHsvF(static_cast<float>(hsvColor_.hue),
                                      static_cast<float>(hsvColor_.saturation),
                                      static_cast<float>(brightness), 1.0f));
}

// ---- typing ----

bool ColorPickerController::isColorField(const QObject* object) const {
    return object &&
           (object == hueField_ || object == saturationField_ || object == brightnessField_ ||
            object == redField_ || object == greenField_ || object == blueField_ || object == hexField_);
}

// Judges the whole text the field would hold, not a single key. Empty text passes, so a field can
// be cleared while typing.
bool ColorPickerController::textFieldShouldChange(const QLineEdit* field, const QString& text) const {
    if (field == hexField_)
        return text.size() <= 6 && stringIsValid(text, hexadecimalCharacters);
    if (text.size() > 3)
        return false;
    // At most three characters: leading digits cannot overflow.
    int value = 0;
    // For the hue, 360 builds up as 3, 36, 360 and passes, while 361 is refused. A non-digit only
    // ends the count here; the character check at the end decides on it.
    for (const QChar c : text) {
        if (!c.isDigit())
            break;
        value = value * 10 + c.digitValue();
    }
    if (field == hueField_ && value > 360)
        return false;
    if ((field == saturationField_ || field == brightnessField_) && value > 100)
        return false;
    if ((field == redField_ || field == greenField_ || field == blueField_) && value > 255)
        return false;
    return stringIsValid(text, decimalCharacters);
}

void ColorPickerController::textFieldDidBeginEditing(QLineEdit* field) {
    entryField_ = field;
}

bool ColorPickerController::textFieldShouldReturn(QLineEdit* field) {
    // Dropping the focus raises the FocusOut that eventFilter passes to textFieldDidEndEditing, so
    // Return applies the value by the same path as a touch elsewhere.
    field->clearFocus();
    return false;
}

void ColorPickerController::textFieldDidEndEditing(QLineEdit* field) {
    // A field left as it was shown changes nothing: its whole numbers would round the colour.
    if (!field->isModified() || field->text().isEmpty()) {
        // Every field shows the current values again.
        setSelectedColor(selectedColor_);
    } else if (field == hexField_) {
        if (isValidHexValue(field->text())) {
            setSelectedColor(colorFromHexValue(field->text()));
            moveSelectors();
        } else {
            // An incomplete entry such as FFF is dropped, and the current colour is set again.
            setSelectedColor(selectedColor_);
        }
    } else if (field == redField_ || field == greenField_ || field == blueField_) {
        // All three fields are read, so the two that were not edited contribute the bytes they
        // show: 255, 128, 0 becomes 1.0, 0.502, 0.0.
        setSelectedColor(QColor::fromRgbF(static_cast<float>(redField_->text().toDouble() / 255.0),
                                          static_cast<float>(greenField_->text().toDouble() / 255.0),
                                          static_cast<float>(blueField_->text().toDouble() / 255.0), 1.0f));
        moveSelectors();
    } else {
        // Here too all three fields count: 180, 50, 100 becomes 0.5, 0.5, 1.0.
        setSelectedColor(QColor::fromHsvF(static_cast<float>(hueField_->text().toDouble() / 360.0),
                                          static_cast<float>(saturationField_->text().toDouble() / 100.0),
                                          static_cast<float>(brightnessField_->text().toDouble() / 100.0),
                                          1.0f));
        moveSelectors();
    }
    // Cleared on every path, otherwise later presses on the picker would still be taken as ending
    // an edit.
    entryField_.clear();
}

bool ColorPickerController::eventFilter(QObject* watched, QEvent* event) {
    if (isViewLoaded() && watched == view()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A move event carries no button of its own, so the held buttons are tested there,
            // while press and release name the one that changed. Other buttons fall through to the
            // base class.
            if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
                touchesBegan(mouse->position());
            else if (event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton))
                touchesMoved(mouse->position());
            else if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
                touchesEnded(mouse->position());
            else
                break;
            return true;
        }
        case QEvent::Resize:
            // The event itself still goes on to the base class.
            layoutViews();
            break;
        default:
            break;
        }
    } else if (auto* field = qobject_cast<QLineEdit*>(watched); field && isColorField(field)) {
        // A field being destroyed is no line edit any more: its last focus change applies nothing.
        if (event->type() == QEvent::FocusIn) {
            textFieldDidBeginEditing(field);
        } else if (event->type() == QEvent::FocusOut) {
            // The window going to the background or a popup leaves the field in editing.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                textFieldDidEndEditing(field);
        }
    }
    return OrietnationViewController::eventFilter(watched, event);
}
