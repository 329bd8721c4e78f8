#pragma once

#include "framework/screens/Parent.h"

#include <QString>

class BaseDataController;

// How a module's Script, drop and designer actions hand a text to the query studio: the list's extraData
// holds it, and the studio opens from the list's screen by the transition "QUERY_STUDIO".
class ScriptHandOff {
public:
    static constexpr const char* Segue = "QUERY_STUDIO";

    ScriptHandOff() = delete;

    // Nothing opens when the list has no grid screen.
    static void open(BaseDataController* list, const QString& text);
    // What a studio opened this way shows: the text its opener's list holds; null when it holds no text.
    static QString textFrom(const ParentPtr& link);
};
