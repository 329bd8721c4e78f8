/*
 * Builds menu trees from shared nodes. A parent keeps its children alive through childs, so adding
 * an item below itself would form a cycle that is never freed.
 */
#include "shell/menus/MenuItem.h"

MenuItem::MenuItem(const QString& text) : text(text) {}

MenuItem::MenuItem(const QString& text, const QString& image) : text(text), image(image) {}

MenuItem::MenuItem(const QString& text, const QString& image, MenuItemHandler handler)
    : text(text), image(image), menuItemHandler(std::move(handler)) {}

MenuItemPtr MenuItem::create(const QString& text, const QString& image, MenuItemHandler handler) {
    return std::make_shared<MenuItem>(text, image, std::move(handler));
}

// A null child is dropped, because the menus read the entries of childs without checking them.
void MenuItem::addChild(const MenuItemPtr& child) {
    if (child)
        childs.append(child);
}

// Returns the new child, not this item, so chained calls go one level deeper each time.
MenuItemPtr MenuItem::addchildWithText(const QString& text) {
    auto child = std::make_shared<MenuItem>(text);
    childs.append(child);
    return child;
}

MenuItemPtr MenuItem::addchildWithText(const QString& text, const QString& image) {
    auto child = std::make_shared<MenuItem>(text, image);
    childs.append(child);
    return child;
}

MenuItemPtr MenuItem::addchildWithText(const QString& text, const QString& image, MenuItemHandler handler) {
    auto child = std::make_shared<MenuItem>(text, image, std::move(handler));
    childs.append(child);
    return child;
}
