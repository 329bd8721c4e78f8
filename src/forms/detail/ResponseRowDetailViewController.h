#pragma once

#include "core/bridge/ResponseColumn.h"
#include "core/bridge/ResponseRow.h"
#include "forms/detail/QuickDetailViewController.h"

// The read-only detail of one result row, pushed by the grid screens: every shown column with its value,
// a value too wide to sit beside its header wrapped under it.
class ResponseRowDetailViewController : public QuickDetailViewController {
    Q_OBJECT
public:
    // Columns whose Name starts with this hold images and are left out.
    static constexpr const char* ImageColumnPrefix = "QDGUDP";

    Q_INVOKABLE explicit ResponseRowDetailViewController(QObject* parent = nullptr);

    // The form of the row (main thread): titled with the title, or "Detail" without one; one section
    // with the columns whose Hide is "N" and whose Name is not an image column's, in the given order.
    // Widths are measured against the parent controller's view in its theme's detail row font.
    static FmRootElementPtr createResponseRowDetailWithTitle(const QString& title,
                                                             const ResponseColumns& columns,
                                                             const ResponseRowPtr& row,
                                                             BaseViewController* parentController);

    // A value as the detail shows it: as text ("(null)" when missing), spaces and tabs trimmed at both
    // ends.
    static QString displayText(const QVariant& value);
};
