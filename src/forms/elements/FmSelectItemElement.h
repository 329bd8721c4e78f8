#pragma once

#include "forms/elements/FmLabelElement.h"

class FmSelectSection;
class TableViewCell;

// One choice of a select section, marked with a check mark (or an image of the form's) while chosen.
class FmSelectItemElement : public FmLabelElement {
    Q_GADGET
    FM_NODE
    Q_PROPERTY(quint64 index READ index WRITE setIndex)
    Q_PROPERTY(QImage checkmarkImage READ checkmarkImage WRITE setCheckmarkImage)
    Q_PROPERTY(QString checkmarkImageNamed READ checkmarkImageNamed WRITE setCheckmarkImageNamed)
public:
    FmSelectItemElement();
    // Titled with the section's item at the index; the section is not owned (it holds this row).
    FmSelectItemElement(quint64 index, FmSelectSection* section);

    TableViewCell* getCellForTableView(FmTableViewProtocol* tableView,
                                       FmControllerProtocol* controller) override;
    void selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                  const FmIndexPath& indexPath) override;
    // Marks the cell as chosen.
    void updateCell(TableViewCell* cell);

    quint64 index() const { return index_; }
    void setIndex(quint64 index) { index_ = index; }
    FmSelectSection* selectSection() const { return selectSection_; }
    void setSelectSection(FmSelectSection* section) { selectSection_ = section; }
    QImage checkmarkImage() const;
    void setCheckmarkImage(const QImage& image);
    QString checkmarkImageNamed() const { return checkmarkName_.name; }
    // The bundle image of that name, looked up on the main thread.
    void setCheckmarkImageNamed(const QString& name);

private:
    static void unmark(TableViewCell* cell);

    quint64 index_ = 0;
    FmSelectSection* selectSection_ = nullptr;
    mutable QImage checkmarkImage_;
    FmNamedImage checkmarkName_;
};
