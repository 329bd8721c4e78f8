#pragma once

#include "forms/elements/FmEntryElement.h"

#include <QSizeF>

// A long text: the row shows its start on one line and opens an editor for the whole text (pushed on a
// phone, in a popover of popupSize on a tablet). The text is kept when the editor closes, however it
// is closed.
class FmMultilineElement : public FmEntryElement {
    Q_GADGET
    FM_NODE
    Q_PROPERTY(QSizeF popupSize READ popupSize WRITE setPopupSize)
public:
    FmMultilineElement();
    // The label's initialiser with a title, then the text.
    FmMultilineElement(const QString& title, const QString& text);

    TableViewCell* getCellForTableView(FmTableViewProtocol* tableView,
                                       FmControllerProtocol* controller) override;
    // Opens the editor.
    void selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                  const FmIndexPath& indexPath) override;
    bool canTakeFocus() const override { return false; }

    QSizeF popupSize() const { return popupSize_; }
    void setPopupSize(const QSizeF& size) { popupSize_ = size; }

private:
    QSizeF popupSize_{320, 360};
};
