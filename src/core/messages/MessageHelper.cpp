#include "core/messages/MessageHelper.h"

#include "core/strings/LocalizedStrings.h"
#include "platform/AlertSink.h"

void MessageHelper::ShowMessage(const QString& message, bool Error) {
    const QString title = Error ? LocalizedStrings::Error() : LocalizedStrings::Information();
    // "OK" is a literal here, not a looked-up text.
    AlertSink::show(title, message, {QStringLiteral("OK")});
}
