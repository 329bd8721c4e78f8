// The menus of a grid screen's toolbar buttons.
#include "shell/controllers/MainCollectionViewController.h"

#include "core/strings/LocalizedStrings.h"
#include "shell/menus/VerticalMenuViewController.h"
#include "shell/theme/ThemeColors.h"

#include <functional>

namespace {

constexpr quint32 kPagerButton = 7;
constexpr quint32 kAddEditDeleteButton = 30;

// An item whose tap calls the screen while it lives; the items do not keep the screen alive.
MenuItemPtr screenItem(MainCollectionViewController* screen, const QString& text, const QString& image,
                       std::function<void(MainCollectionViewController*)> action) {
    const QPointer<MainCollectionViewController> weak(screen);
    return MenuItem::create(text, image, [weak, action](const MenuItemPtr&) {
        if (weak)
            action(weak.data());
    });
}

} // namespace

void MainCollectionViewController::showPagerPopup() {
    const auto page = [](const QString& word) {
        return [word](MainCollectionViewController* screen) { screen->navigatePage(word); };
    };
    const auto popup = [](const QString& word) {
        return [word](MainCollectionViewController* screen) { screen->showPopup(word); };
    };
    const QList<MenuItemPtr> items{
        screenItem(this, LocalizedStrings::Last(), QStringLiteral("last"), page(QStringLiteral("Laset"))),
        screenItem(this, LocalizedStrings::Next(), QStringLiteral("next"), page(QStringLiteral("Next"))),
        screenItem(this, LocalizedStrings::Previous(), QStringLiteral("prev"),
                   page(QStringLiteral("Previous"))),
        screenItem(this, LocalizedStrings::First(), QStringLiteral("first"), page(QStringLiteral("First"))),
        screenItem(this, LocalizedStrings::Sort(), QStringLiteral("sort"), popup(QStringLiteral("Sort"))),
        screenItem(this, LocalizedStrings::Filter(), QStringLiteral("filter"),
                   popup(QStringLiteral("InQuery"))),
    };
    auto* menu = new VerticalMenuViewController(items, nullptr, ThemeColors::toolbarColor());
    showMenuPopup(menu, menu->menuSize(), kPagerButton);
}

void MainCollectionViewController::showAddEditDeletePopup() {
    const auto action = [](int number) {
        return [number](MainCollectionViewController* screen) { screen->AddEditDeleteAction(number); };
    };
    const QList<MenuItemPtr> items{
        screenItem(this, LocalizedStrings::Add(), QStringLiteral("add"), action(1)),
        screenItem(this, LocalizedStrings::Edit(), QStringLiteral("edit"), action(2)),
        screenItem(this, LocalizedStrings::Delete(), QStringLiteral("delete"), action(3)),
    };
    auto* menu = new VerticalMenuViewController(items, nullptr, ThemeColors::toolbarColor());
    showMenuPopup(menu, menu->menuSize(), kAddEditDeleteButton);
}

void MainCollectionViewController::showButtonMenu(const QList<GridMenuEntry>& entries, quint32 buttonNumber) {
    QList<MenuItemPtr> items;
    for (const GridMenuEntry& entry : entries) {
        const std::function<void()> action = entry.action;
        items.append(MenuItem::create(entry.text, entry.image, [action](const MenuItemPtr&) {
            if (action)
                action();
        }));
    }
    // The screen is the menu's bar: the menu closes with the screen's popup.
    auto* menu = new VerticalMenuViewController(items, this, ThemeColors::toolbarColor());
    showMenuPopup(menu, menu->menuSize(), buttonNumber);
}
