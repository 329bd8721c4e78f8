#pragma once

#include "forms/model/FmDynamicDataSection.h"

#include <QList>
#include <QVariantList>
#include <functional>

// Choices marked in the form itself, one per row: one at a time, or several when made with more
// than one chosen index. The chosen indexes keep the order they were chosen in.
class FmSelectSection : public FmDynamicDataSection {
    Q_GADGET
    FM_NODE
    Q_PROPERTY(QVariantList items READ items WRITE setItems)
    Q_PROPERTY(bool multipleAllowed READ multipleAllowed WRITE setMultipleAllowed)
    Q_PROPERTY(bool deselectAllowed READ deselectAllowed WRITE setDeselectAllowed)
public:
    FmSelectSection();
    // Several indexes allow several choices.
    FmSelectSection(const QVariantList& items, const QList<quint64>& selectedIndexes,
                    const QString& title = QString());
    ~FmSelectSection() override;
    // The places of the chosen items, in their order; items not among the items are skipped.
    static std::shared_ptr<FmSelectSection>
    initWithItems(const QVariantList& items, const QVariantList& selectedItems, const QString& title);
    static std::shared_ptr<FmSelectSection> initWithItems(const QVariantList& items, quint64 selected,
                                                          const QString& title = QString());

    // Without an "iterate" bind the rows are the section's own choices and stay; they are bound like
    // any rows.
    void bindToObject(const QVariant& object) override;
    // A choice row added also learns its section and its place.
    void addElement(const FmElementPtr& element) override;
    void addOption(const QVariant& item);
    // The new row gets that index; the rows after it and the chosen indexes stay as they were.
    void insertOption(const QVariant& item, qint64 index);
    // The chosen indexes under the section's key.
    void fetchValueIntoObject(QVariant& object) override;

    QVariantList items() const { return items_; }
    // Replaces the rows with one per item.
    void setItems(const QVariantList& items);
    QVariantList selectedItems() const;
    bool multipleAllowed() const { return multipleAllowed_; }
    void setMultipleAllowed(bool allowed) { multipleAllowed_ = allowed; }
    bool deselectAllowed() const { return deselectAllowed_; }
    void setDeselectAllowed(bool allowed) { deselectAllowed_ = allowed; }
    QList<quint64>& selectedIndexes() { return selectedIndexes_; }
    const QList<quint64>& selectedIndexes() const { return selectedIndexes_; }
    const std::function<void()>& onSelected() const { return onSelected_; }
    void setOnSelected(std::function<void()> callback) { onSelected_ = std::move(callback); }

protected:
    void createElements();

private:
    QVariantList items_;
    bool multipleAllowed_ = false;
    bool deselectAllowed_ = false;
    QList<quint64> selectedIndexes_;
    std::function<void()> onSelected_;
};
