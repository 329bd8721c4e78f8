#pragma once

#include "forms/detail/QuickDetailViewController.h"

#include <QStringList>

// The reorder form of the order button: the entries of the calling data controller's getOrderingData,
// dragged into a new order and handed back to its onOrderingComplete.
class OrderingDetailViewController : public QuickDetailViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit OrderingDetailViewController(QObject* parent = nullptr);

    static FmRootElementPtr createForm();
    void createFields() override;
    // The sorting section's keys in their new order go to the caller; its yes closes the form.
    Q_INVOKABLE void onSave(const FmElementPtr& element) override;
    // 400 wide, as high as the entries need.
    QSizeF popupContentSize() const override;

private:
    // Entry key -> text, in the caller's order; empty when the caller has none.
    QList<std::pair<QString, QString>> orderingEntries() const;
};
