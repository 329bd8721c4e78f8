#include "shell/controllers/OrietnationViewController.h"

#include "core/app/VantelAppDelegate.h"
#include "core/helpers/DeviceHelper.h"
#include "core/messages/MessageHelper.h"
#include "shell/theme/Theme.h"
#include "shell/theme/ThemeColors.h"

#include <QEvent>
#include <exception>

OrietnationViewController::OrietnationViewController(QObject* parent) : ViewController(parent) {}

void OrietnationViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    addObservers();
    orientation = DeviceHelper::getCurrentOrientation();
    currentStyle = Theme::current();
    currentStyle->applyStyle(this);
}

void OrietnationViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    try {
        addObservers();
    } catch (const std::exception& error) {
        MessageHelper::ShowException(error);
    }
}

void OrietnationViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    try {
        removeObservers();
    } catch (const std::exception& error) {
        MessageHelper::ShowException(error);
    }
}

void OrietnationViewController::addObservers() {
    // The window's size decides the orientation; its resizes reach the screen's view.
    if (observing_ || !isViewLoaded())
        return;
    view()->installEventFilter(this);
    observing_ = true;
}

void OrietnationViewController::removeObservers() {
    if (!observing_)
        return;
    if (isViewLoaded())
        view()->removeEventFilter(this);
    observing_ = false;
}

bool OrietnationViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && isViewLoaded() && watched == view())
        deviceOrientationDidChange();
    return ViewController::eventFilter(watched, event);
}

void OrietnationViewController::deviceOrientationDidChange() {
    const qint64 current = DeviceHelper::getCurrentOrientation();
    // 0 unknown, 5 and 6 face up and down: no layout follows them.
    if (current == 0 || current == 5 || current == 6 || current == orientation)
        return;
    orientationChanged();
}

void OrietnationViewController::orientationChanged() {
    orientation = DeviceHelper::getCurrentOrientation();
}

bool OrietnationViewController::prefersStatusBarHidden() const {
    if (DeviceHelper::isIPHONENOTCH())
        return false;
    const VantelAppDelegate* delegate = VantelAppDelegate::ApplicationDelegate();
    const Preferences* preferences = delegate ? delegate->currentPreferences() : nullptr;
    return preferences ? !preferences->statusbar() : true;
}

int OrietnationViewController::preferredStatusBarStyle() const {
    return static_cast<float>(ThemeColors::luminance(ThemeColors::toolbarColor())) > 0.8f ? 0 : 1;
}
