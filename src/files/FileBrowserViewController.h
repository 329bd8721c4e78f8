#pragma once

#include "shell/controllers/MainCollectionViewController.h"
#include "shell/controls/BButton.h"
#include "shell/presentation/FileBrowserDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

// The open and save dialog of the whole application, and each deeper folder level of it; also the deeper
// levels of the general local browser. Which files it lists and what a choice means is its data
// controller's business. A save dialog shows a save bar (caption, file-name field, Save) above the grid.
class FileBrowserViewController : public MainCollectionViewController, public FileBrowserDialog {
    Q_OBJECT
public:
    static inline const QString SceneIdentifier = QStringLiteral("FileBrowserViewController");
    // The band above the grid of a save dialog: the save bar, then the search bar.
    static constexpr int SaveBandHeight = 90;

    Q_INVOKABLE explicit FileBrowserViewController(QObject* parent = nullptr);

    // The save bar's controls; null before the view loads.
    QLineEdit* fileName() const { return fileName_.data(); }
    BButton* buttonSave() const { return buttonSave_.data(); }
    QLabel* labelFileName() const { return labelFileName_.data(); }
    QWidget* saveBar() const { return saveBar_.data(); }

    // What the file-name field holds now; the default name before the view loads.
    QString typedFileName() const;

    // A save dialog's grid lies under the band and is 95 points shorter than the view.
    QRectF gridviewContentSize() const override;
    // After an add or a delete no row stays selected, nor one the rows no longer reach.
    void afterLoad() override;
    // Return on a row of an open dialog opens the file, as the row's arrow does; on a folder's row it
    // opens the folder in either dialog.
    bool activateItem(CollectionView* view, qint64 item) override;
    // A dialog pushed on a phone is left by Escape, as its Back leaves it.
    bool leavesOnEscape() const override { return fileBrowserDelegate() != nullptr; }
    // The Save button: the data controller checks the typed name and delivers the result.
    Q_INVOKABLE void saveButtonTouch(QObject* sender);

    // A new level from the storyboard scene of the screen it is opened from, for the folder the link
    // carries, with that screen built for the link; not pushed yet. Null (and a warning) when the scene
    // is no file browser.
    static FileBrowserViewController* instantiateLevel(BaseViewController* from, const ParentPtr& link,
                                                       const QString& screenId);

protected:
    void loadView() override;
    void viewDidLoad() override;
    // A save dialog starts in its file-name field; an open dialog on its selected file, else its first,
    // else (an empty folder) in the search.
    void viewDidAppear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSaveBar();
    // Gives the keyboard to where the dialog starts.
    void placeKeyboard();
    void layoutSaveBand();
    void applyTitleRules();

    QPointer<QWidget> saveBar_;
    QPointer<QLabel> labelFileName_;
    QPointer<QLineEdit> fileName_;
    QPointer<BButton> buttonSave_;
};
