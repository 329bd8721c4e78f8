#include "platform/MessageBoxAlertPresenter.h"

#include "platform/AlertView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

void MessageBoxAlertPresenter::present(AlertView* alert) {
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
