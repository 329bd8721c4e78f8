#pragma once

#include "forms/detail/QuickDetailViewController.h"

// The form of one designer column: name, type among the server's data types, sizes, the flags and the
// default. Its save is the designer's check and write.
class TableColumnDetailViewController : public QuickDetailViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TableColumnDetailViewController(QObject* parent = nullptr);

    // Built on the pool for the designer whose column form is asked for.
    static FmRootElementPtr createForm();
    Q_INVOKABLE bool Save(QVariantMap values);
    QSizeF popupContentSize() const override { return {600, 570}; }
};
