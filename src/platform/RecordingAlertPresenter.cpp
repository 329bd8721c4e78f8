/*
 * Takes the place of the current presenter and of both alert sinks while it lives, and puts the
 * former ones back when destroyed. Each alert is recorded twice: as a copy of its contents and as
 * a guarded pointer through which answer clicks it. Since an instance restores what it found,
 * nested ones must be destroyed in reverse order of creation.
 */
#include "platform/RecordingAlertPresenter.h"

#include "platform/AlertView.h"

RecordingAlertPresenter::RecordingAlertPresenter()
    : previous_(AlertPresenter::setCurrent(this)), previousSink_(AlertSink::setPresenter({})),
      previousAnsweringSink_(AlertSink::setAnsweringPresenter({})) {
    AlertPresenter::installIntoAlertSink();
}

RecordingAlertPresenter::~RecordingAlertPresenter() {
    AlertSink::setPresenter(std::move(previousSink_));
    AlertSink::setAnsweringPresenter(std::move(previousAnsweringSink_));
    AlertPresenter::setCurrent(previous_);
    clear();
}

void RecordingAlertPresenter::present(AlertView* alert) {
    shown_.append({alert->title(), alert->message(), alert->buttonTitles(), alert->cancelButtonIndex(),
                   alert->tag(), alert->alertViewStyle()});
    alerts_.append(alert);
}

bool RecordingAlertPresenter::answer(int n, int buttonIndex) {
    AlertView* target = alert(n);
    // An n out of range gives a null alert and so ends here too, as does a button the alert does
    // not have.
    if (!target || !target->isVisible() || buttonIndex < 0 || buttonIndex >= target->numberOfButtons())
        return false;
    target->clickButtonAtIndex(buttonIndex);
    return true;
}

bool RecordingAlertPresenter::answer(int n, int buttonIndex, const QString& typed) {
    AlertView* target = alert(n);
    if (!target || !target->isVisible())
        return false;
    // Set before the click, so that handlers run by the click can already read it. It stays set
    // even when the button index is then refused.
    target->setTextFieldText(typed);
    return answer(n, buttonIndex);
}

void RecordingAlertPresenter::clear() {
    // Unanswered alerts own themselves; nobody else will delete them.
    for (const QPointer<AlertView>& alert : std::as_const(alerts_))
        if (alert && alert->isVisible())
            delete alert.data();
    alerts_.clear();
    shown_.clear();
}
