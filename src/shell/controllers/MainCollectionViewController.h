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
    void navigatePage(const QString& word);
    void showScreen(const QString& screenId, const QString& segue);
    void showPopup(const QString& word);
    void showPopup(const QString& word, const QString& segue);
    // 1 add, 2 edit, 3 delete.
    void AddEditDeleteAction(int action);
    // The popover's close button: an add or edit form closed this way leaves no unsaved store changes.
    void closebuttonClicked(QObject* sender);

protected:
    void loadView() override;

private:
    QPointer<PickerWheel> pickerView_;
};
