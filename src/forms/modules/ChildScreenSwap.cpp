#include "forms/modules/ChildScreenSwap.h"

#include "framework/data/GridViewControllerProtocol.h"

namespace {

// Puts the definition's own child back when it goes, also when the transition throws.
class Swapped {
public:
    Swapped(ScreenData& screen, const QString& childScreen)
        : screen_(screen), childscreen_(screen.childscreen), menu_(screen.contentismenu) {
        screen.childscreen = childScreen;
        // A menu's transition would open the tapped tile instead.
        screen.contentismenu = false;
    }
    ~Swapped() {
        screen_.childscreen = childscreen_;
        screen_.contentismenu = menu_;
    }
    Swapped(const Swapped&) = delete;
    Swapped& operator=(const Swapped&) = delete;

private:
    ScreenData& screen_;
    const QString childscreen_;
    const bool menu_;
};

} // namespace

void ChildScreenSwap::perform(GridViewControllerProtocol* grid, const QString& childScreen,
                              const QString& segue, QObject* sender) {
    const ScreenDataPtr screen = grid ? grid->screen() : nullptr;
    if (!screen)
        return;
    const Swapped swapped(*screen, childScreen);
    grid->performSegueWithIdentifier(segue, sender);
}
