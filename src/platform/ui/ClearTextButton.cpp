#include "platform/ui/ClearTextButton.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QToolButton>

void ClearTextButton::setEnabled(QLineEdit* field, bool enabled) {
    field->setClearButtonEnabled(enabled);
    if (!enabled)
        return;
    const QString name = QCoreApplication::translate("ClearTextButton", "Clear text");
    // Qt gives the clear action this object name and shows it as a tool button of the field.
    auto* clear =
        field->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction"), Qt::FindDirectChildrenOnly);
    if (!clear)
        return;
    clear->setText(name);
    clear->setToolTip(name);
    for (QToolButton* button : field->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (button->defaultAction() == clear)
            button->setAccessibleName(name);
}
