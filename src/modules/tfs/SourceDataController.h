#pragma once

#include "framework/data/BaseDataController.h"

#include <QVariantList>
#include <optional>

class SourceViewController;

// The data of the TFS source viewer: downloads the file by the list it was opened from, and from source
// control checks it out, checks it in with the edited text and a comment, or undoes the pending change,
// naming this device. The text can be mailed.
class SourceDataController : public BaseDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit SourceDataController(QObject* parent = nullptr);

    // Set when this viewer checked the file out; cleared by a check-in or an undo.
    bool checkedOut = false;
    // Set once a download of this viewer succeeded.
    bool downloaded = false;

    // The viewer showing this controller; null when it is another kind of screen.
    SourceViewController* sourceViewController() const;

    // Runs the loader of the list the viewer was opened from.
    void loadData(const ParentPtr& parent) override;
    void loadSource();
    void loadLabelItemSource();
    void loadChangesetSource();
    void loadShelvesetSource();
    // Sends the download; a successful reply is kept and its text shown.
    void loadSource(const QVariantList& parameters);

    // Toolbar: check-out (21), check-in (20), undo (19), mail and home.
    Q_INVOKABLE void checkoutTouched(QObject* button);
    Q_INVOKABLE void checkin(QObject* button);
    Q_INVOKABLE void undoTouched(QObject* button);
    Q_INVOKABLE void mailTouched(QObject* button);
    // Back to the first screen of the application.
    Q_INVOKABLE void homeTouched(QObject* button);
    // "Checkout?", "Checkin?" or "Undo?" by the button's number.
    void ShowActionAlertView(int tag);
    void clickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;
    void localCheckout();
    void localCheckin();
    void localUndo();
    void enableDisableEdit(bool enable);
    void hideComments();
    // The file's text as check-in and mail send it.
    QString sourceText() const;

private:
    QVariant valueIn(const char* screenId, const char* column) const;
    // The item's collection "Id", this device's name and its "ServerItem"; nothing (said as a failed
    // operation) when one cannot be found.
    std::optional<QVariantList> itemParameters() const;
    void setTitle(const QVariant& title);

    ParentPtr link_;
};
