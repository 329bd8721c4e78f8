#pragma once

#include "core/containers/BitManager.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class ImageButton;
class QWidget;
class ViewController;

// A screen's buttons, chosen by its 45-bit button set and shown in a fixed order in the bottom toolbar
// or at the right of the navigation bar; each button sends one action to the delegate (the screen's
// data controller), which the toolbar does not own.
class ToolBar : public QObject {
    Q_OBJECT
public:
    // One button: its bit in the set, the image, the delegate's action and the tag.
    struct ButtonDefinition {
        quint32 bit;
        const char* image;
        const char* action;
        int tag;
        ImageButton* (ToolBar::*make)();
    };
    // The buttons in the order createButtons adds them.
    static const QList<ButtonDefinition>& buttonDefinitions();
    // What a screen reader calls the button of that number: the action's text, not its image's name.
    static QString buttonCaption(quint32 bit);
    // Width of the fixed space between neighbouring buttons.
    static constexpr int spacerWidth = 10;

    explicit ToolBar(QObject* delegate, QObject* parent = nullptr);

    const BitManager& buttonBits() const { return buttonBits_; }
    void setButtonBits(const BitManager& bits) { buttonBits_ = bits; }
    QObject* delegate() const { return delegate_.data(); }
    void setDelegate(QObject* delegate) { delegate_ = delegate; }
    quint64 Buttons() const { return buttons_; }
    void setButtons(quint64 buttons) { buttons_ = buttons; }

    // New widgets: the selected buttons in order, with a fixed spacer between each two.
    QList<QWidget*> createButtons();
    // The buttons in the bottom toolbar of the controller's navigation; an empty set hides it.
    void ShowToolBar(ViewController* controller);
    // The buttons at the right of the controller's navigation bar.
    void showTopBar(ViewController* controller);

    ImageButton* getHomeButton();
    ImageButton* getRefreshButton();
    ImageButton* getAddEditDeleteButton();
    ImageButton* getAddButton();
    ImageButton* getEditButton();
    ImageButton* getDeleteButton();
    ImageButton* getOpenButton();
    ImageButton* getSaveButton();
    ImageButton* getNextButton();
    ImageButton* getSearchButton();
    ImageButton* getFilterButton();
    ImageButton* getSortButton();
    ImageButton* getQueryButton();
    ImageButton* getScriptButton();
    ImageButton* getDependencyButton();
    ImageButton* getReferenceButton();
    ImageButton* getSizeButton();
    ImageButton* getChartButton();
    ImageButton* getStartButton();
    ImageButton* getStopButton();
    ImageButton* getHistoryButton();
    ImageButton* getNoteButton();
    ImageButton* getUnlockButton();
    ImageButton* getUndoButton();
    ImageButton* getCheckinButton();
    ImageButton* getCheckoutButton();
    ImageButton* getPauseButton();
    ImageButton* getRestartButton();
    ImageButton* getSuspendButton();
    ImageButton* getHelpButton();
    ImageButton* getCalendarButton();
    ImageButton* getDetailButton();
    ImageButton* getSettingsButton();
    ImageButton* getMailButton();
    ImageButton* getShareButton();
    ImageButton* getQuickStartButton();
    ImageButton* getVideoButton();
    ImageButton* getExpandCollapseButton();
    ImageButton* getColumnsButton();
    ImageButton* getOrderButton();
    ImageButton* getApplyButton();
    ImageButton* getSendiCloudButton();
    ImageButton* getDatabaseButton();

private:
    ImageButton* makeButton(quint32 bit);

    quint64 buttons_ = 0;
    BitManager buttonBits_;
    QPointer<QObject> delegate_;
};
