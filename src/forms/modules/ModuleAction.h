#pragma once

#include "core/bridge/BridgeResponse.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>

class AlertViewDelegate;

// The one path of a module's action: ask, call the bridge once, report, then reload or move on. A
// refused call shows only the bridge client's error; a transport failure is the shell's to report.
class ModuleAction {
public:
    ModuleAction() = delete;

    // "Confirmation" with the message, Cancel (0) and Ok (1); the answer reaches the delegate with the tag.
    static void confirm(const QString& message, AlertViewDelegate* delegate, int tag);

    // One single call with the connection token first. On success the message is shown as information
    // (when not empty) and then done runs while the context object lives.
    static void call(const QString& type, const QString& method, QVariantList parameters, QObject* delegate,
                     const QString& successMessage, QObject* context, std::function<void()> done);
};
