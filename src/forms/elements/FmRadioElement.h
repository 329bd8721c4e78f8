#pragma once

#include "forms/elements/FmEntryElement.h"

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class FmEntryTableViewCell;

// A single choice among texts: the row shows the chosen text and opens the list of choices as a
// sub-form (pushed on a phone, in a popover on a tablet), which closes 0.3 s after a pick. Forms bind
// selectedItem, so the chosen display text is what they store. The list is the row's only section.
class FmRadioElement : public FmEntryElement {
    Q_GADGET
    FM_NODE
    Q_PROPERTY(QVariantList items READ items WRITE setItems)
    Q_PROPERTY(QVariantList values READ values WRITE setValues)
    Q_PROPERTY(qint64 selected READ selected WRITE setSelected)
    Q_PROPERTY(QStringList itemsImageNames READ itemsImageNames WRITE setItemsImageNames)
    Q_PROPERTY(QVariant selectedItem READ selectedItem WRITE setSelectedItem)
    Q_PROPERTY(QVariant selectedValue READ selectedValue WRITE setSelectedValue)
public:
    // Nothing chosen.
    FmRadioElement();
    // The items, the chosen index and a title; every form of the system makes its choice rows so.
    FmRadioElement(const QVariantList& items, qint64 selected, const QString& title);
    // As above, each item with a themed image named in the same place of imageNames.
    FmRadioElement(const QVariantList& items, qint64 selected, const QString& title,
                   const QStringList& imageNames);
    ~FmRadioElement() override;

    // Without a title, and nothing chosen: the index only preselects the list row (and the image).
    static std::shared_ptr<FmRadioElement> initWithItems(const QVariantList& items, qint64 selected);
    static std::shared_ptr<FmRadioElement> initWithItems(const QVariantList& items, qint64 selected,
                                                         const QStringList& imageNames);
    // The dictionary's keys as items and its values as the values stored; nothing chosen.
    static std::shared_ptr<FmRadioElement> initWithDict(const QVariantMap& dict, qint64 selected,
                                                        const QString& title);
    static std::shared_ptr<FmRadioElement> initWithDict(const QVariantMap& dict, qint64 selected,
                                                        const QString& title, const QStringList& imageNames);

    TableViewCell* getCellForTableView(FmTableViewProtocol* tableView,
                                       FmControllerProtocol* controller) override;
    // Shows the chosen item in the cell.
    virtual void updateCell(FmEntryTableViewCell* cell, const QVariant& item);
    // Opens the list when the row is enabled.
    void selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                  const FmIndexPath& indexPath) override;
    void fetchValueIntoObject(QVariant& object) override;
    // Previous and Next skip choice rows.
    bool canTakeFocus() const override { return false; }

    QVariantList items() const { return items_; }
    // Stores the items and rebuilds the list.
    virtual void setItems(const QVariantList& items);
    QVariantList values() const { return values_; }
    void setValues(const QVariantList& values) { values_ = values; }
    qint64 selected() const { return selected_; }
    // Chooses an index (out of range: nothing), preselects its list row, shows its image and runs the
    // value-changed callback.
    virtual void setSelected(qint64 index);
    QStringList itemsImageNames() const { return itemsImageNames_; }
    void setItemsImageNames(const QStringList& names) { itemsImageNames_ = names; }
    FmSectionPtr internalRadioItemsSection() const { return internalRadioItemsSection_; }

    // The chosen item, or nothing.
    QVariant selectedItem() const;
    // Chooses the first item equal to the value (a value of another type is compared as the items'
    // type); one not among the items leaves nothing chosen; nothing changes nothing.
    void setSelectedItem(const QVariant& item);
    QVariant selectedValue() const;
    // A number chooses that index; anything else its place among the values.
    void setSelectedValue(const QVariant& value);

protected:
    // Drops the sections and builds the list: one choice row per item.
    void createElements();

private:
    QVariantList items_;
    QVariantList values_;
    qint64 selected_ = -1;
    QStringList itemsImageNames_;
    FmSectionPtr internalRadioItemsSection_;
};
