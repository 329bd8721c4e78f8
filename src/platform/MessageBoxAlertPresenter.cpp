#include "platform/MessageBoxAlertPresenter.h"

#include "platform/AlertView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

constexpr QChar kBreak(0x200B);
// Unbroken runs longer than this may break anywhere.
constexpr qsizetype kLongestRun = 30;
// What the box leaves free on each side of the window it stands over.
constexpr int kWindowMargin = 8;

// A message box that stays inside the window it was opened over, however long an unbroken word of its
// text is (a file's path in a save error): such words may wrap at any character.
class FittedMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    void setPlainMessage(const QString& message) {
        message_ = message;
        const QString shown = MessageBoxAlertPresenter::breakableText(message);
        setText(shown);
        if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); label && shown != message) {
            // Readers get the text without the break marks.
            label->setAccessibleName(message);
            label->setAccessibleDescription(message);
        }
    }

protected:
    bool event(QEvent* event) override {
        const bool handled = QMessageBox::event(event);
        // The box sizes itself for the screen on these; the window it stands over may be narrower.
        if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest ||
            event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            fitIntoWindow();
        return handled;
    }

    void keyPressEvent(QKeyEvent* event) override {
        QMessageBox::keyPressEvent(event);
        if (event == QKeySequence::Copy && !message_.isEmpty()) {
            if (QClipboard* clipboard = QGuiApplication::clipboard())
                clipboard->setText(clipboard->text().remove(kBreak));
        }
    }

private:
    void fitIntoWindow() {
        const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
        if (!over || !layout())
            return;
        const int limit = over->width() - 2 * kWindowMargin;
        if (limit <= 0 || width() <= limit)
            return;
        layout()->activate();
        const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(limit)
                                                         : layout()->totalMinimumSize().height();
        setFixedSize(limit, height);
        // Placed for its old width: centred over the window again.
        const QRect area = over->geometry();
        move(area.x() + (area.width() - frameGeometry().width()) / 2, pos().y());
    }

    QString message_;
};

} // namespace

QString MessageBoxAlertPresenter::breakableText(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestRun && !c.isLowSurrogate())
            shown.append(kBreak);
        shown.append(c);
    }
    return shown;
}

void MessageBoxAlertPresenter::present(AlertView* alert) {
    if (alert->alertViewStyle() == AlertView::Style::SecureTextInput) {
        presentSecureInput(alert);
        return;
    }
    auto* box = new FittedMessageBox(QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::NoIcon);
    box->setWindowTitle(alert->title());
    // Messages come from servers and files: never read them as markup.
    box->setTextFormat(Qt::PlainText);
    box->setPlainMessage(alert->message().isEmpty() ? alert->title() : alert->message());
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);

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
