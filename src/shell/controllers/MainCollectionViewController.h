#pragma once

#include "shell/controllers/CollectionViewController.h"

// The generic screen controller of every list, tile and menu screen, driven by its screen definition:
// child screens and transitions, the page and table pickers, and the pager words.
class MainCollectionViewController : public CollectionViewController {
    Q_OBJECT
public:
    static inline const QString SceneIdentifier = QStringLiteral("MainCollectionViewController");

    Q_INVOKABLE explicit MainCollectionViewController(QObject* parent = nullptr);

    PickerWheel* pickerView() const { return pickerView_.data(); }

    void initProperties() override;
    void loadData() override;
    void afterLoad() override;
    void prepareForSegue(const StoryboardSegue& segue, QObject* sender) override;
    void tapOnItem(qint64 index) override;
    void tapOnDisclosure(qint64 index) override;
    void displayPageNumber() override;
    void initPickerView();

    // Pager words "First", "Previous", "Next", "Laset".
    void navigatePage(const QString& word) override;
    void showScreen(const QString& screenId, const QString& segue);
    void showPopup(const QString& word);
    void showPopup(const QString& word, const QString& segue);
    // The filter and sort editors of a tablet: centred 500 x 500 popups with their own navigation bar.
    void showFilterInPopup();
    void showSortInPopup();
    // 1 add, 2 edit, 3 delete.
    void AddEditDeleteAction(int action);
    // The popover's close button: an add or edit form closed this way leaves no unsaved store changes.
    void closebuttonClicked(TrevanePopoverController* popover) override;

    // The bottom toolbar item of that button number; null when there is none.
    QWidget* viewForButton(quint32 number) const;
    // A toolbar button's menu (pager, add/edit/delete): a popover of the menu's size plus its margins,
    // without arrow, Close button, tint or border, anchored to the button.
    void showMenuPopup(ViewController* menu, QSizeF menuSize, quint32 buttonNumber);
    // The pager button's menu: Last, Next, Previous, First, Sort and Filter.
    Q_INVOKABLE void showPagerPopup() override;
    // The add/edit/delete button's menu.
    Q_INVOKABLE void showAddEditDeletePopup() override;
    void showButtonMenu(const QList<GridMenuEntry>& entries, quint32 buttonNumber) override;

    // ---- forms ----
    using BaseViewController::ShowDetail;
    // The screen's own form (the definition's detailViewController), when it names one.
    void ShowDetail(const QVariant& row) override;
    void ShowDetail(const QVariant& row, const QString& detailType, const QString& title) override;
    // The read-only detail of a result row, titled by the screen's first key field; pushed on every device.
    void ShowRowDetail(const QVariant& row) override;

protected:
    void loadView() override;

private:
    void showEditorInPopup(const QString& screenId);

    QPointer<PickerWheel> pickerView_;
};
