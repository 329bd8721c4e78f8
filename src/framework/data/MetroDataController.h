#pragma once

#include "framework/data/BaseMetroDataController.h"

// The data controller of the modules' menu screens: a tapped tile opens its screen.
class MetroDataController : public BaseMetroDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit MetroDataController(QObject* parent = nullptr);

    // From the home screen the bridge client first talks to the logged-on bridge again.
    Q_INVOKABLE void tapOnDisclosure(qint64 index) override;
};
