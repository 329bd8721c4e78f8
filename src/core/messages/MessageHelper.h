#pragma once

#include "core/mapping/PropertyTarget.h"
#include "platform/ErrorInfo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <exception>
#include <type_traits>

class QObject;

// Information and error alerts shown outside forms, checks of required texts, and the road from a platform
// error to PLNException.
class MessageHelper {
public:
    MessageHelper() = delete;

    // An alert titled "Error" (error) or "Information", the message, and one "OK" button. Returns at once;
    // any thread may call it.
    static void ShowMessage(const QString& message, bool Error);
    // The texts joined by "\r\n" in one alert.
    static void ShowMultipleMessage(const QStringList& messages, bool Error);
    // Logs the error, then shows its full description as an error. A null error does nothing.
    static void ShowError(const ErrorInfo& error);
    // Logs the exception, then shows its reason as an error. Null does nothing.
    static void ShowException(const std::exception* exception);
    static void ShowException(const std::exception& exception) { ShowException(&exception); }

    // Objects holding a "text" property. A null object ends the list, as the last argument did in the
    // variadic form, so a list that starts with null (or is empty) passes without any check. Every item is
    // checked; when any text is empty one "Please enter valid data." error is shown and false returned.
    static bool ValidateTextFields(const QList<const QObject*>& fields);
    // The same over texts: a list that starts with a null text passes unchecked; a later null text counts
    // as empty.
    static bool ValidateTextString(const QStringList& texts);
    // The properties ClassType declares (all but "uid") must hold a value, and a text must not be empty;
    // when they pass, the base classes are checked in turn. Shows nothing.
    static bool ValidateTextStringInObject(const PropertyTarget& record, const QMetaObject* ClassType);
    static bool ValidateTextStringInObject(const QObject* record, const QMetaObject* ClassType);
    template <typename Gadget>
    requires(!std::is_pointer_v<Gadget> &&
             !std::is_base_of_v<QObject, Gadget>) static bool ValidateTextStringInObject(const Gadget& record,
                                                                                         const QMetaObject*
                                                                                             ClassType) {
        return ValidateTextStringInObject(PropertyTarget::ofConstGadget(record), ClassType);
    }
    // Every text value (the "uid" key aside) must not be empty; other values are not checked. Shows the
    // "Please enter valid data." error once when any fails.
    static bool ValidateTextStringInDict(const QVariantMap& dictionary);

    // Throws PLNException with the error's description; a null error returns normally.
    static void throwIfError(const ErrorInfo& error);

    // "Error Domain=<domain> Code=<code> "<description>"": all the error says.
    static QString fullDescription(const ErrorInfo& error);
};
