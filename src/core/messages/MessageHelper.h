#pragma once

#include <QString>

// Information and error alerts shown outside forms.
class MessageHelper {
public:
    // An alert titled "Error" (error) or "Information", the message, and one "OK" button.
    static void ShowMessage(const QString& message, bool Error);
};
