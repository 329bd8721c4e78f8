/*
 * Shows alerts, turns errors and exceptions into them, and checks that required values are filled
 * in. Errors and exceptions pass through MessageLog first and then end, like the other messages,
 * in ShowMessage(). The checks on fields, texts and dictionaries finish their loop before
 * reporting, so several gaps produce one alert; the check on a record's properties only returns
 * its verdict and leaves the telling to the caller.
 */
#include "core/messages/MessageHelper.h"

#include "core/errors/NamedException.h"
#include "core/errors/PLNException.h"
#include "core/messages/MessageLog.h"
#include "core/strings/LocalizedStrings.h"
#include "platform/AlertSink.h"
#include "platform/Device.h"

#include <QDateTime>
#include <QMetaProperty>
#include <QObject>

namespace {

const QString uidKey = QStringLiteral("uid");

// A value that is not there: unset, null, a null pointer or a null text, date or byte array.
bool isMissing(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return true;
    // For pointer types constData() is the address of the stored pointer, so one dereference
    // yields the pointer itself without touching the object it points to.
    if (value.metaType().flags() &
        (QMetaType::PointerToQObject | QMetaType::PointerToGadget | QMetaType::IsPointer))
        return *static_cast<void* const*>(value.constData()) == nullptr;
    return false;
}

bool isEmptyText(const QVariant& value) {
    return value.typeId() == QMetaType::QString && value.toString().isEmpty();
}

bool validateDeclared(const PropertyTarget& record, const QMetaObject* cls) {
    bool valid = true;
    const QMetaObject* own = record.metaObject();
    // Starting at propertyOffset() skips inherited properties; the caller walks up the base
    // classes itself.
    for (int i = cls->propertyOffset(); i < cls->propertyCount(); ++i) {
        const char* name = cls->property(i).name();
        if (QLatin1String(name) == uidKey)
            continue;
        // Looked up by name in the record's own class, so the record need not derive from cls. A
        // property the record lacks gives an invalid value and fails the check.
        const int index = own->indexOfProperty(name);
        const QVariant value = index >= 0 ? record.read(own->property(index)) : QVariant();
        if (isMissing(value) || isEmptyText(value))
            valid = false;
    }
    return valid;
}

bool failWithInvalidData() {
    MessageHelper::ShowMessage(LocalizedStrings::InvalidData(), true);
    return false;
}

QString reasonOf(const std::exception& exception) {
    // A NamedException carries its own reason text; for other exceptions what() is the only text
    // there is, and it is read as UTF-8.
    if (const auto* named = dynamic_cast<const NamedException*>(&exception))
        return named->reason();
    return QString::fromUtf8(exception.what());
}

} // namespace

void MessageHelper::ShowMessage(const QString& message, bool Error) {
    const QString title = Error ? LocalizedStrings::Error() : LocalizedStrings::Information();
    // Whatever was waiting on the network gives the user back the screen for the alert.
    Device::endIgnoringInteractionEvents();
    // "OK" is a literal here, not a looked-up text.
    AlertSink::show(title, message, {QStringLiteral("OK")});
}

void MessageHelper::ShowMultipleMessage(const QStringList& messages, bool Error) {
    ShowMessage(messages.join(QStringLiteral("\r\n")), Error);
}

void MessageHelper::ShowError(const ErrorInfo& error) {
    if (error.isNull())
        return;
    // The false marks the error as handled, since the user is about to see it.
    MessageLog::logError(error, false);
    ShowMessage(fullDescription(error), true);
}

void MessageHelper::ShowException(const std::exception* exception) {
    if (!exception)
        return;
    MessageLog::logException(*exception, false);
    ShowMessage(reasonOf(*exception), true);
}

bool MessageHelper::ValidateTextFields(const QList<const QObject*>& fields) {
    bool valid = true;
    for (const QObject* field : fields) {
        if (!field)
            break;
        // An object without a "text" property gives an invalid value and counts as empty.
        const QVariant text = field->property("text");
        if (!text.isValid() || text.toString().isEmpty())
            valid = false;
    }
    return valid ? true : failWithInvalidData();
}

bool MessageHelper::ValidateTextString(const QStringList& texts) {
    // As in the variadic form, a list that starts with null holds nothing to check.
    if (texts.isEmpty() || texts.first().isNull())
        return true;
    // For example {"a", null} fails and shows the error, while {null, "a"} has already passed
    // above.
    bool valid = true;
    for (const QString& text : texts)
        if (text.isEmpty())
            valid = false;
    return valid ? true : failWithInvalidData();
}

bool MessageHelper::ValidateTextStringInObject(const PropertyTarget& record, const QMetaObject* ClassType) {
    if (!record.isValid())
        return false;
    // Stops short of QObject, so its objectName, which is usually empty, is not demanded. A null
    // ClassType passes for a valid record, as there is nothing to walk.
    for (const QMetaObject* cls = ClassType; cls && cls != &QObject::staticMetaObject;
         cls = cls->superClass())
        if (!validateDeclared(record, cls))
            return false;
    return true;
}

bool MessageHelper::ValidateTextStringInObject(const QObject* record, const QMetaObject* ClassType) {
    // The cast only satisfies PropertyTarget's constructor; the check reads properties and writes
    // none.
    return ValidateTextStringInObject(PropertyTarget(const_cast<QObject*>(record)), ClassType);
}

bool MessageHelper::ValidateTextStringInDict(const QVariantMap& dictionary) {
    bool valid = true;
    // Only values stored as QString can fail, so a null or numeric value passes, and so does an
    // empty map.
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it)
        if (it.key() != uidKey && isEmptyText(it.value()))
            valid = false;
    return valid ? true : failWithInvalidData();
}

void MessageHelper::throwIfError(const ErrorInfo& error) {
    if (error.isNull())
        return;
    // An error without a sentence still has to tell the user something.
    throw PLNException(error.description.isEmpty() ? fullDescription(error) : error.description);
}

QString MessageHelper::fullDescription(const ErrorInfo& error) {
    // Domain "Net", code 7 and description "Timeout" give: Error Domain=Net Code=7 "Timeout".
    return QStringLiteral("Error Domain=%1 Code=%2 \"%3\"")
        .arg(error.domain)
        .arg(error.code)
        .arg(error.description);
}
