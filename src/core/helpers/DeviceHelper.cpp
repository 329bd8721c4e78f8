#include "core/helpers/DeviceHelper.h"

#include "platform/Device.h"

bool DeviceHelper::isIPHONE() {
    return Device::isPhone();
}

QRectF DeviceHelper::getScreenSize() {
    return QRectF(QPointF(0, 0), Device::screenSize());
}
