#pragma once

#include "platform/ui/CollectionView.h"
#include "shell/controls/UIImageButton.h"
#include "shell/tabs/MultiTabProtocol.h"
#include "shell/tabs/TabPage.h"

#include <QList>
#include <QPointF>
#include <QPointer>

class ViewController;

// A 30-point strip of tabs at the top of a screen, with an optional add button at its right end, that
// shows one tab's controller view below it. The owner (the parent controller) is told of taps and
// changes through MultiTabProtocol when it implements it. Selections after adding and closing wait a
// moment so that the strip has reloaded first.
class MultiTabView : public CollectionView, public CollectionViewDataSource {
    Q_OBJECT
public:
    static inline const QString CellIdentifier = QStringLiteral("cvCell");
    static constexpr int stripHeight = 30;
    static constexpr int addButtonWidth = 30;
    static constexpr int labelTag = 100;
    static constexpr int closeButtonTag = 200;
    static constexpr int closeButtonSize = 15;
    static constexpr int closeButtonInset = 8;
    static constexpr float minimumTabWidth = 100;
    static constexpr int selectAfterAddingMs = 20;
    static constexpr int selectAfterClosingMs = 10;

    // Adds the strip (and the add button) to the parent's view; position is the requested top-left
    // corner before the safe-area insets.
    MultiTabView(ViewController* parent, const QPointF& position, bool displayAddButton, bool stickyFirstTab);
    // At (0, 0), with the add button and a sticky first tab.
    explicit MultiTabView(ViewController* parent);
    ~MultiTabView() override;

    bool addButton() const { return addButton_; }
    bool sticky1Tab() const { return sticky1Tab_; }
    UIImageButton* addImageButton() const { return addImageButton_.data(); }
    QPointF originalPosition() const { return originalPosition_; }
    ViewController* parentController() const { return parentController_.data(); }
    const QList<TabPagePtr>& tabPages() const { return tabPages_; }
    ViewController* currentPage() const { return currentPage_.data(); }
    // The shown tab's position; -1 when no tab of the strip is shown.
    qint64 currentIndex() const { return currentIndex_; }
    // The shown tab; null when none is shown.
    TabPagePtr tabPage() const { return tabPage_; }

    // Appends a tab showing the controller (the tab owns it) and selects it a moment later. An empty
    // title reads "New".
    void addPage(ViewController* controller, const QString& title = QString());
    // Closes the tab at that position; a position outside the strip does nothing.
    void deletePage(qint64 position);
    void selectTab(qint64 item);
    void selectLastTab();
    // Shows the tab at that position; a position outside the strip does nothing.
    void loadPage(qint64 position);
    void removeCurrentPage();
    void resetTabs();
    void refreshTitle();
    void showHideMe();
    // Lays the strip, the add button and the tabs' views out again for the parent's size.
    void resetContentFrame();

    // The buttons' actions, passed on to the parent.
    void newTab(QObject* sender);
    void deleteTab(UIImageButton* button);

    // The tab's close button in its cell, or null when the cell is not on screen.
    UIImageButton* closeButtonForTab(qint64 position) const;

    // CollectionViewDataSource.
    qint64 numberOfItems(CollectionView* view) override;
    void configureCell(CollectionView* view, CollectionViewCell* cell, qint64 item) override;
    QSizeF sizeForItem(CollectionView* view, qint64 item) override;
    void didSelectItem(CollectionView* view, qint64 item) override;
    void didDeselectItem(CollectionView* view, qint64 item) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A vertical wheel scrolls the strip sideways.
    void wheelEvent(QWheelEvent* event) override;

private:
    MultiTabProtocol* protocol() const;
    QWidget* parentView() const;
    QRect stripFrame(double parentWidth) const;
    QRect pageFrame() const;
    void renumber();
    void drawCell(qint64 item, bool selected);
    // Selects that tab after the delay, wherever it then stands; nothing when it was closed meanwhile.
    void selectLater(const TabPagePtr& page, int delayMs);

    bool addButton_ = true;
    bool sticky1Tab_ = true;
    QPointer<UIImageButton> addImageButton_;
    QPointF originalPosition_;
    QPointer<ViewController> parentController_;
    QList<TabPagePtr> tabPages_;
    QPointer<ViewController> currentPage_;
    qint64 currentIndex_ = -1;
    TabPagePtr tabPage_;
    // The tab a delayed selection will show.
    std::weak_ptr<TabPage> pending_;
};
