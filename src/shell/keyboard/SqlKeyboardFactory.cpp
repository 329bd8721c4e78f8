#include "shell/keyboard/SqlKeyboardFactory.h"

#include "shell/keyboard/SqlKeywordStrip.h"

namespace {
SqlKeyboardFactory::Maker& registered() {
    static SqlKeyboardFactory::Maker maker;
    return maker;
}
} // namespace

void SqlKeyboardFactory::setMaker(Maker maker) {
    registered() = std::move(maker);
}

QWidget* SqlKeyboardFactory::makeKeyboard(SqlKeyboardProtocol* parent) {
    if (const Maker& maker = registered()) {
        if (QWidget* keyboard = maker(parent))
            return keyboard;
    }
    return new SqlKeywordStrip(parent);
}
