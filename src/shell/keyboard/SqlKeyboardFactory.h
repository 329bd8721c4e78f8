#pragma once

#include <functional>

class QWidget;
class SqlKeyboardProtocol;

// Makes the SQL key strip that the keyboard accessory shows in place of the keyboard. The query layer
// registers its strip at start-up; until then a small stand-in strip of common keywords serves.
class SqlKeyboardFactory {
public:
    // The strip reports taps to the parent, which it does not own.
    using Maker = std::function<QWidget*(SqlKeyboardProtocol* parent)>;

    // An empty maker brings the stand-in back.
    static void setMaker(Maker maker);
    static QWidget* makeKeyboard(SqlKeyboardProtocol* parent);
};
