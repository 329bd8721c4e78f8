#pragma once

#include "platform/ui/HeldWidgetAccessible.h"

class TableViewCell;

// Screen readers see a table cell as a list item (a button when the row acts as one) named by its
// accessible name (a form row's caption) or else its visible texts, with a press action that taps its row.
class TableCellAccessible : public HeldWidgetAccessible {
public:
    explicit TableCellAccessible(TableViewCell* cell);

    // Registers the interface factory once per process.
    static void install();

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
};
