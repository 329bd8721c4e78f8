#pragma once

#include <QString>
#include <functional>

// One item of a toolbar button's menu as a data controller describes it; the grid screen makes the menu.
struct GridMenuEntry {
    QString text;
    QString image;
    std::function<void()> action;
};
