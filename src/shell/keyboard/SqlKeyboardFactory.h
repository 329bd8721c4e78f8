#pragma once

#include <functional>

class QWidget;
class SqlKeyboardProtocol;

// Makes the SQL key strip that the keyboard accessory shows in place of the keyboard. The strip lives
// in the query layer, which registers its maker at start-up; until then there is no strip.
class SqlKeyboardFactory {
public:
    // The strip reports taps to the parent, which it does not own.
    using Maker = std::function<QWidget*(SqlKeyboardProtocol* parent)>;

    // An empty maker takes the strip away again.
    static void setMaker(Maker maker);
    // A new strip for the parent; null when none is registered.
    static QWidget* makeKeyboard(SqlKeyboardProtocol* parent);
};
