#pragma once

#include "platform/ui/HeldWidgetAccessible.h"

class QComboBox;

// Screen readers hear a combo box by its own name (what it chooses, "Schema") with the choice as its
// value, on every desktop: Qt names one by its current text on Linux, where a chooser showing "dbo"
// would be heard as "dbo".
class ComboBoxAccessible : public HeldWidgetAccessible {
public:
    explicit ComboBoxAccessible(QComboBox* box);

    // Registers the interface factory once per process.
    static void install();

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    // The drop-down list, as Qt's own combo box lists it.
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QComboBox* box() const;
};
