#pragma once

#include "forms/detail/QuickDetailViewController.h"

// Adds or edits a work item: type, title, detail, area, iteration, state, reason and who it is assigned
// to, with the pick lists fetched through the opening list while the form is built.
class WorkItemDetailViewController : public QuickDetailViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit WorkItemDetailViewController(QObject* parent = nullptr);

    // The form of a work item opened from the list whose data controller is the opener. Pool only: the
    // pick lists are fetched synchronously.
    static FmRootElementPtr createFormForRow(const QVariant& row, QObject* opener);
    // Without a work item or a list: titled "WorkItem", with empty pick lists.
    static FmRootElementPtr createForm();

    // The values go into the work item, which the list checks and sends; the list closes the form.
    Q_INVOKABLE void Save(QVariantMap values, QObject* sender);
    QSizeF popupContentSize() const override { return {600, 525}; }
};
