#pragma once

#include "forms/elements/FmLabelElement.h"

class FmRadioElement;
class FmRadioSection;

// One choice of a choice list: the list of a choice row, or a radio section in a form. A pick marks
// it; in a choice row's list the row takes the choice and the list closes 0.3 s later.
class FmRadioItemElement : public FmLabelElement {
    Q_GADGET
    FM_NODE
    Q_PROPERTY(quint64 index READ index WRITE setIndex)
public:
    // How long a choice list stays after a pick, so the moved check mark is seen.
    static constexpr int CloseDelayMs = 300;

    FmRadioItemElement();
    // The owner is not owned: it holds this row (through its list) and forgets it as it goes.
    FmRadioItemElement(quint64 index, FmRadioElement* radioElement);
    FmRadioItemElement(quint64 index, FmRadioSection* radioSection);

    TableViewCell* getCellForTableView(FmTableViewProtocol* tableView,
                                       FmControllerProtocol* controller) override;
    void selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                  const FmIndexPath& indexPath) override;

    quint64 index() const { return index_; }
    void setIndex(quint64 index) { index_ = index; }
    FmRadioElement* radioElement() const { return radioElement_; }
    void setRadioElement(FmRadioElement* element) { radioElement_ = element; }
    FmRadioSection* radioSection() const { return radioSection_; }
    void setRadioSection(FmRadioSection* section) { radioSection_ = section; }

private:
    // The owner's chosen index.
    qint64 ownerSelected() const;

    quint64 index_ = 0;
    FmRadioElement* radioElement_ = nullptr;
    FmRadioSection* radioSection_ = nullptr;
};
