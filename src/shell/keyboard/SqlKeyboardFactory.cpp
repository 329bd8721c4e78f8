/*
 * Holds one maker for the whole program and calls it anew for each strip; registering again
 * replaces the earlier maker.
 */
#include "shell/keyboard/SqlKeyboardFactory.h"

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
    const Maker& maker = registered();
    return maker ? maker(parent) : nullptr;
}
