/*
 * Answers layout questions by asking Device afresh on each call; nothing is cached, so answers
 * follow rotation. Model checks combine the device kind with the screen height in points, and
 * getHeightDiff builds on them.
 */
#include "core/helpers/DeviceHelper.h"

#include "platform/Device.h"

namespace {
double screenHeight() {
    return Device::screenSize().height();
}

bool isPhoneOfHeight(double height) {
    return Device::isPhone() && screenHeight() == height;
}
} // namespace

bool DeviceHelper::isIPAD() {
    return Device::isPad();
}

bool DeviceHelper::isIPHONE() {
    return Device::isPhone();
}

QRectF DeviceHelper::getScreenSize() {
    return QRectF(QPointF(0, 0), Device::screenSize());
}

bool DeviceHelper::isPortrait() {
    const Device::Orientation orientation = Device::orientation();
    return orientation == Device::Orientation::Portrait ||
           orientation == Device::Orientation::PortraitUpsideDown;
}

DeviceHelper::Orientation DeviceHelper::getCurrentOrientation() {
    // Passes the enum's number through unchanged, so renumbering Device::Orientation changes what
    // callers receive.
    return static_cast<Orientation>(Device::orientation());
}

QString DeviceHelper::deviceName() {
    return Device::deviceName();
}

bool DeviceHelper::isIPHONE6() {
    return isPhoneOfHeight(667);
}

bool DeviceHelper::isIPHONE6PLUS() {
    return isPhoneOfHeight(736);
}

bool DeviceHelper::isIPHONEX() {
    return isPhoneOfHeight(812);
}

bool DeviceHelper::isIPHONEXSMAX() {
    // Open-ended, unlike the exact comparisons of its neighbours, so taller phones match too.
    return Device::isPhone() && screenHeight() >= 896;
}

bool DeviceHelper::isIPHONEX1() {
    // The second number is the short side, which is the height once the phone is turned.
    return isPhoneOfHeight(812) || isPhoneOfHeight(375);
}

bool DeviceHelper::isIPHONEXSMAX1() {
    return isPhoneOfHeight(896) || isPhoneOfHeight(414);
}

bool DeviceHelper::isIPADPRO() {
    return Device::isPad() && screenHeight() == 1366;
}

bool DeviceHelper::isIPHONENOTCH() {
    return Device::isPhone() && Device::safeAreaInsets().top() > 20;
}

double DeviceHelper::getHeightDiff() {
    const double height = screenHeight();
    // Needs its own branch, because the last formula gives 0 at exactly 667. An 812 phone gets 812
    // - 667 + 21 = 166, a 1366 pad 342, and smaller screens 0.
    if (isIPHONE6())
        return 21;
    if (Device::isPad())
        return height > 1024 ? height - 1024 : 0;
    return height > 667 ? height - 667 + 21 : 0;
}

QPointF DeviceHelper::safeArea() {
    const QMarginsF insets = Device::safeAreaInsets();
    // The insets pass through single precision, as the layout code has always seen them.
    return QPointF(static_cast<float>(insets.left()), static_cast<float>(insets.top()));
}

void DeviceHelper::showNetworkActivityIndicator() {
    Device::setNetworkActivityIndicatorVisible(true);
    Device::beginIgnoringInteractionEvents();
}

// Undoes both calls of showNetworkActivityIndicator, so it must be reached on failure paths too,
// or input stays ignored.
void DeviceHelper::hideNetworkActivityIndicator() {
    Device::setNetworkActivityIndicatorVisible(false);
    Device::endIgnoringInteractionEvents();
}
