#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class MenuItem;
using MenuItemPtr = std::shared_ptr<MenuItem>;
// Runs with the item that was tapped.
using MenuItemHandler = std::function<void(const MenuItemPtr&)>;

// One node of a menu tree: a text, an optional image name, the sub-menu and what a tap does. Menus are
// built in code and shown by a vertical menu or a menu bar.
class MenuItem {
public:
    MenuItem() = default;
    explicit MenuItem(const QString& text);
    MenuItem(const QString& text, const QString& image);
    MenuItem(const QString& text, const QString& image, MenuItemHandler handler);
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    static MenuItemPtr create(const QString& text, const QString& image = QString(),
                              MenuItemHandler handler = nullptr);

    void addChild(const MenuItemPtr& child);
    MenuItemPtr addchildWithText(const QString& text);
    MenuItemPtr addchildWithText(const QString& text, const QString& image);
    MenuItemPtr addchildWithText(const QString& text, const QString& image, MenuItemHandler handler);

    QString text;
    // A bundle image name; empty for none.
    QString image;
    // What an item without text is spoken as; its image name when empty.
    QString spokenName;
    QList<MenuItemPtr> childs;
    MenuItemHandler menuItemHandler;
    // The cell that last showed the item; not owned.
    QPointer<QWidget> view;
};
