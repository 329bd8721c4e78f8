#include "platform/MessageBoxAlertPresenter.h"

#include "platform/AlertView.h"
#include "platform/MainWindow.h"
#include "platform/ShownText.h"
#include "platform/ui/OverlayFocus.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>

namespace {

constexpr QChar kBreak(0x200B);
// Unbroken runs longer than this may break anywhere.
constexpr qsizetype kLongestRun = 30;
// What the box leaves free on each side of the window it stands over.
constexpr int kWindowMargin = 8;
// Marks the windows that are alerts themselves.
constexpr const char* kAlertWindow = "pellorinAlertWindow";

// Whether a line may end at the space: words joined by a no-break space are one run to the layout.
bool endsRun(QChar c) {
    return c.isSpace() && c != QChar(0x00A0) && c != QChar(0x2007) && c != QChar(0x202F);
}

// Whether the box puts a break mark before the character, which ends or continues the current run.
bool breaksBefore(QChar c, qsizetype& run) {
    run = endsRun(c) ? 0 : run + 1;
    return run > kLongestRun && !c.isLowSurrogate();
}

// For each position in the box's text as its label holds it, the index in the shown text it stands for:
// the label counts a break mark as a character, and a CR LF as one paragraph mark.
QList<qsizetype> labelPositions(const QString& shown) {
    QList<qsizetype> origins;
    origins.reserve(shown.size() + shown.size() / kLongestRun + 1);
    qsizetype run = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (breaksBefore(shown.at(i), run))
            origins.append(i);
        origins.append(i);
        if (shown.at(i) == QLatin1Char('\r') && i + 1 < shown.size() && shown.at(i + 1) == QLatin1Char('\n'))
            breaksBefore(shown.at(++i), run);
    }
    origins.append(shown.size());
    return origins;
}

// The window a new alert stands over: the active one, unless that is an alert, which would take the new
// one with it, unanswered, when it closes; then the window that alert stands over.
QWidget* hostWindow() {
    QWidget* window = QApplication::activeWindow();
    while (window && window->property(kAlertWindow).toBool())
        window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!window)
        window = MainWindow::firstWindow();
    return window;
}

// Centres the dialog over the window it stands over; one taller than the window keeps its title bar in it.
void centreOver(QWidget* dialog, const QWidget* window) {
    const QRect area = window->frameGeometry();
    const QSize size = dialog->frameGeometry().size();
    const int x = area.x() + (area.width() - size.width()) / 2;
    const int y = area.y() + std::max(0, (area.height() - size.height()) / 2);
    dialog->move(x, y);
}

// Keeps an alert over the window it stands over as that window moves or changes size.
class KeepOverWindow : public QObject {
public:
    KeepOverWindow(QWidget* dialog, std::function<void()> refit)
        : QObject(dialog), dialog_(dialog), refit_(std::move(refit)) {
        if (dialog->parentWidget()) {
            window_ = dialog->parentWidget()->window();
            window_->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && dialog_->isVisible() &&
            (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
            if (refit_)
                refit_();
            centreOver(dialog_, window_);
        }
        return false;
    }

private:
    QWidget* dialog_;
    QPointer<QWidget> window_;
    std::function<void()> refit_;
};

// Marks the dialog as an alert and has it follow its window.
void standOverWindow(QWidget* dialog, std::function<void()> refit = {}) {
    dialog->setProperty(kAlertWindow, true);
    new KeepOverWindow(dialog, std::move(refit));
}

// The alerts open, oldest first.
QList<QPointer<QDialog>>& openAlerts() {
    static QList<QPointer<QDialog>> alerts;
    return alerts;
}

// Takes the keyboard for the alert once its window is first shown on screen, if it is the newest alert
// open then: asked for before, the window system may pass it over.
class TakeKeyboardWhenShown : public QObject {
public:
    explicit TakeKeyboardWhenShown(QDialog* dialog) : QObject(dialog), dialog_(dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window && window->isExposed()) {
            watched->removeEventFilter(this);
            if (!openAlerts().isEmpty() && openAlerts().last() == dialog_)
                dialog_->activateWindow();
        }
        return false;
    }

private:
    QDialog* dialog_;
};

// Several alerts opened in one turn may leave the window system's keyboard on the window they stand over,
// where no key gets past them: the newest alert takes it once shown. An alert that closes hands it to the
// newest one still open, or, when none is and no window has it, back to the window it stood over. Call
// right after the dialog is shown.
void keepKeyboardInAlerts(QDialog* dialog) {
    const QPointer<QDialog> shown(dialog);
    const QPointer<QWidget> over(dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr);
    openAlerts().append(shown);
    if (QWindow* window = dialog->windowHandle())
        window->installEventFilter(new TakeKeyboardWhenShown(dialog));
    QObject::connect(dialog, &QDialog::finished, qApp, [shown, over] {
        openAlerts().removeAll(shown);
        openAlerts().removeAll(nullptr);
        // Once the window system has given the keyboard to what it chose.
        QTimer::singleShot(0, qApp, [shown, over] {
            QWidget* active = QApplication::activeWindow();
            if (active && active != over && active != shown)
                return;
            for (auto alert = openAlerts().crbegin(); alert != openAlerts().crend(); ++alert) {
                if (*alert && (*alert)->isVisible()) {
                    (*alert)->activateWindow();
                    return;
                }
            }
            if (over && over->isVisible() && !active)
                over->activateWindow();
        });
    });
}

// Shows the alert modal to the whole application. Of two alerts modal only to the window they stand over,
// the toolkit takes the older as blocked by that window: a window manager giving the older one the keyboard
// has the toolkit pass it on to the window, behind both, where no key gets past them. Modal to the
// application, any of its windows given the keyboard passes it on to the newest alert.
void openAlert(QDialog* dialog) {
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    keepKeyboardInAlerts(dialog);
}

// A dialog that goes without its answer (the window it stood over was closed) answers with its cancel
// button, so its caller learns it and the alert is freed; an alert without one (quit or go on) is shown
// again rather than answered for the user. Only once the dialog is gone, as answering closes it.
void answerIfDestroyedUnanswered(QWidget* dialog, AlertView* alert, int cancelIndex) {
    QPointer<AlertView> guarded(alert);
    QObject::connect(dialog, &QObject::destroyed, alert, [guarded, cancelIndex] {
        QMetaObject::invokeMethod(
            guarded.data(),
            [guarded, cancelIndex] {
                if (!guarded || !guarded->isVisible())
                    return;
                if (cancelIndex >= 0)
                    guarded->clickButtonAtIndex(cancelIndex);
                else
                    AlertPresenter::current()->present(guarded);
            },
            Qt::QueuedConnection);
    });
}

// A message box that stays inside the window it was opened over, however long an unbroken word of its
// text is (a file's path in a save error): such words may wrap at any character.
class FittedMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    void setPlainMessage(const QString& message) {
        message_ = message;
        // Laying out megabytes would hold the screen for minutes: the box shows the beginning, as a grid's
        // cell does, and a copy carries the whole.
        showBeginning(ShownText::CellUnits);
        if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            // The label's own Copy would carry the break marks and turn line ends into paragraph marks.
            label->setContextMenuPolicy(Qt::ActionsContextMenu);
            auto* copy = new QAction(QCoreApplication::translate("MessageBoxAlertPresenter", "Copy"), label);
            connect(copy, &QAction::triggered, this, &FittedMessageBox::copyToClipboard);
            label->addAction(copy);
        }
    }

    // The characters of the message selected in the box, or the whole message when none are.
    void copyToClipboard() const {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard)
            return;
        const auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!label || !label->hasSelectedText()) {
            clipboard->setText(message_);
            return;
        }
        const qsizetype start = label->selectionStart();
        const qsizetype end = start + label->selectedText().size();
        const auto messageIndex = [this](qsizetype position) {
            return std::min(labelPositions_.value(position, keptUnits_), keptUnits_);
        };
        const qsizetype from = messageIndex(start);
        clipboard->setText(message_.mid(from, messageIndex(end) - from));
    }

    // Sizes the box anew for the window it stands over, as the window changes size.
    void refit() {
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(this, &request);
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

    // Tab and Shift+Tab go round every answer in the order they stand, round from the last to the first:
    // the toolkit's own order never reaches a button laid out after the row's first ones (a cancel button
    // placed at the end).
    bool focusNextPrevChild(bool next) override {
        auto* answers = findChild<QDialogButtonBox*>();
        return answers ? OverlayFocus::moveWithin(answers, next) : QMessageBox::focusNextPrevChild(next);
    }

    void keyPressEvent(QKeyEvent* event) override {
        // The box shows a long message's beginning, with break marks in it: a copy carries what is selected,
        // or else the whole message, exactly as it came.
        if (event == QKeySequence::Copy) {
            copyToClipboard();
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

private:
    void showBeginning(qsizetype units) {
        shownUnits_ = units;
        const QString beginning = ShownText::beginning(message_, units);
        const QString shown = MessageBoxAlertPresenter::breakableText(beginning);
        setText(shown);
        // What the beginning holds of the message, without the "…" after a cut one.
        keptUnits_ = beginning.size() - (message_.size() > units ? 1 : 0);
        labelPositions_ = labelPositions(beginning);
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (label && shown != message_) {
            // Readers get the text without the break marks.
            label->setAccessibleName(beginning);
            label->setAccessibleDescription(beginning);
        }
    }

    void fitIntoWindow() {
        const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
        if (!over || !layout() || fitting_)
            return;
        fitting_ = true;
        fitWidth(over);
        // A long message wrapped at a phone's width stands taller than the window, its buttons out of reach:
        // the box shows less of its beginning, and a copy still carries it whole.
        const int room = over->height() - 2 * kWindowMargin;
        bool cut = false;
        for (int round = 0; round < 8 && shownUnits_ > kFewestUnits && frameGeometry().height() > room;
             ++round) {
            const double fits = double(room) / frameGeometry().height();
            showBeginning(std::max(kFewestUnits, qsizetype(double(shownUnits_) * fits * 0.9)));
            fitWidth(over);
            cut = true;
        }
        if (cut)
            centreOver(this, over);
        fitting_ = false;
    }

    void fitWidth(const QWidget* over) {
        const int limit = over->width() - 2 * kWindowMargin;
        layout()->activate();
        if (limit <= 0 || width() <= limit)
            return;
        const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(limit)
                                                         : layout()->totalMinimumSize().height();
        setFixedSize(limit, height);
        // Placed for its old width: centred over the window again.
        const QRect area = over->geometry();
        move(area.x() + (area.width() - frameGeometry().width()) / 2, pos().y());
    }

    // The fewest characters of a long message the box cuts its beginning to.
    static constexpr qsizetype kFewestUnits = 200;
    QString message_;
    qsizetype shownUnits_ = ShownText::CellUnits;
    bool fitting_ = false;
    qsizetype keptUnits_ = 0;
    QList<qsizetype> labelPositions_;
};

} // namespace

QString MessageBoxAlertPresenter::breakableText(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    qsizetype run = 0;
    for (const QChar c : text) {
        if (breaksBefore(c, run))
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
    auto* box = new FittedMessageBox(hostWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    standOverWindow(box, [box] { box->refit(); });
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
    const QAbstractButton* escape = box->escapeButton();
    answerIfDestroyedUnanswered(box, alert, escape ? static_cast<int>(buttons.indexOf(escape)) : -1);
    openAlert(box);
}

void MessageBoxAlertPresenter::presentSecureInput(AlertView* alert) {
    auto* dialog = new QInputDialog(hostWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    standOverWindow(dialog);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setTextEchoMode(QLineEdit::Password);
    const QString title = alert->title().trimmed();
    const QString message = alert->message().trimmed();
    dialog->setWindowTitle(title);
    dialog->setLabelText(ShownText::beginning(message.isEmpty() ? title : message));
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
    answerIfDestroyedUnanswered(dialog, alert, cancel);
    openAlert(dialog);
}
