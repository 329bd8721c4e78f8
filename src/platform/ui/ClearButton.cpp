#include "platform/ui/ClearButton.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QToolButton>

void setNamedClearButtonEnabled(QLineEdit* field, bool enabled) {
    if (!field)
        return;
    field->setClearButtonEnabled(enabled);
    if (!enabled)
        return;
    // The line edit draws its clear icon with a tool button of its own that has no text.
    for (QToolButton* button : field->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (button->accessibleName().isEmpty())
            button->setAccessibleName(QCoreApplication::translate("ClearButton", "Clear"));
}
