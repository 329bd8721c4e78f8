#include "platform/MessageBoxAlertPresenter.h"

#include "platform/AlertView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

void MessageBoxAlertPresenter::present(AlertView* alert) {
    if (alert->alertViewStyle() == AlertView::Style::SecureTextInput) {
        presentSecureInput(alert);
        return;
    }
    auto* box = new QMessageBox(QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::NoIcon);
    box->setWindowTitle(alert->title());
    // Messages come from servers and files: never read them as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(alert->message().isEmpty() ? alert->title() : alert->message());

    QList<QAbstractButton*> buttons;
    const QStringList titles = alert->buttonTitles();
    for (int i = 0; i < titles.size(); ++i) {
        const auto role = i == alert->cancelButtonIndex() ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        buttons.append(box->addButton(titles.at(i), role));
    }
    // Escape and the window's close box mean the cancel button, or the only button there is.
    if (alert->cancelButtonIndex() >= 0)
        box->setEscapeButton(buttons.at(alert->cancelButtonIndex()));
    else if (buttons.size() == 1)
        box->setEscapeButton(buttons.first());

    QPointer<AlertView> guarded(alert);
    QObject::connect(box, &QMessageBox::finished, alert, [guarded, box, buttons] {
        if (!guarded || !guarded->isVisible())
            return;
        QAbstractButton* chosen = box->clickedButton();
        if (!chosen)
            chosen = box->escapeButton();
        if (chosen)
            guarded->clickButtonAtIndex(static_cast<int>(buttons.indexOf(chosen)));
    });
    // Answered elsewhere (by code): the box goes too.
    QObject::connect(alert, &AlertView::dismissed, box, &QWidget::close);
    box->open();
}

void MessageBoxAlertPresenter::presentSecureInput(AlertView* alert) {
    auto* dialog = new QInputDialog(QApplication::activeWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setTextEchoMode(QLineEdit::Password);
    const QString title = alert->title().trimmed();
    const QString message = alert->message().trimmed();
    dialog->setWindowTitle(title);
    dialog->setLabelText(message.isEmpty() ? title : message);
    if (auto* field = dialog->findChild<QLineEdit*>())
        field->setAccessibleName(title);

    // The dialog has two buttons: the cancel button, and the first other one for Ok.
    const int cancel = alert->cancelButtonIndex();
    int accept = -1;
    for (int i = 0; i < alert->numberOfButtons() && accept < 0; ++i)
        if (i != cancel)
            accept = i;
    if (cancel >= 0)
        dialog->setCancelButtonText(alert->buttonTitleAtIndex(cancel));
    if (accept >= 0)
        dialog->setOkButtonText(alert->buttonTitleAtIndex(accept));

    QPointer<AlertView> guarded(alert);
    QObject::connect(dialog, &QDialog::finished, alert, [guarded, dialog, cancel, accept](int result) {
        if (!guarded || !guarded->isVisible())
            return;
        const int chosen = result == QDialog::Accepted ? accept : cancel;
        if (chosen == accept)
            guarded->setTextFieldText(dialog->textValue());
        // The dialog keeps no copy of what was typed.
        dialog->setTextValue(QString());
        guarded->clickButtonAtIndex(chosen >= 0 ? chosen : 0);
    });
    QObject::connect(alert, &AlertView::dismissed, dialog, &QWidget::close);
    dialog->open();
}
