#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// How the application delegate reaches the layers above core (screens, theme, export menu): those layers register their functions here at start-up. Their objects travel as opaque
// pointers, so core never names their types. Set on the main thread before launch.
class AppDelegateRegistry {
public:
    // Screen id and parent record in, screen definition out (null when unknown).
    using ScreenLookup =
        std::function<std::shared_ptr<void>(const QString& screenId, const std::shared_ptr<void>& parent)>;
    // Makes the theme from the current settings.
    using ThemeFactory = std::function<std::shared_ptr<void>()>;
    // A theme colour by its name ("Blue", "Grey", ...).
    using ThemeColorLookup = std::function<QColor(const QString& name)>;

    // What an opened export menu consists of; the delegate keeps both until the next menu.
    struct ShareMenu {
        std::shared_ptr<void> reportDataSource;
        std::shared_ptr<void> reportController;
    };
    // Builds and shows the export menu of a table data controller.
    using ShareMenuFactory = std::function<ShareMenu(QObject* dataController)>;


    static void setScreenLookup(ScreenLookup lookup);
    static const ScreenLookup& screenLookup();
    static void setThemeFactory(ThemeFactory factory);
    static const ThemeFactory& themeFactory();
    static void setThemeColorLookup(ThemeColorLookup lookup);
    static const ThemeColorLookup& themeColorLookup();
    static void setShareMenuFactory(ShareMenuFactory factory);
    static const ShareMenuFactory& shareMenuFactory();

    static void resetForTesting();
};
