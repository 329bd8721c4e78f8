#pragma once

#include "platform/AlertPresenter.h"
#include "platform/AlertView.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

// Keeps the alerts it is given instead of showing them, so tests (and runs without a screen) can read and
// answer them. While it lives it is the current presenter and AlertSink's alerts come to it as well.
class RecordingAlertPresenter : public AlertPresenter {
public:
    // What the alert held when it was shown; kept after the alert itself is gone.
    struct Shown {
        QString title;
        QString message;
        QStringList buttons;
        int cancelButtonIndex = -1;
        int tag = 0;
        AlertView::Style style = AlertView::Style::Default;
    };

    RecordingAlertPresenter();
    ~RecordingAlertPresenter() override;
    RecordingAlertPresenter(const RecordingAlertPresenter&) = delete;
    RecordingAlertPresenter& operator=(const RecordingAlertPresenter&) = delete;

    void present(AlertView* alert) override;

    const QList<Shown>& shown() const { return shown_; }
    int count() const { return static_cast<int>(shown_.size()); }
    // The alert shown n-th; null once it has been answered.
    AlertView* alert(int n) const { return alerts_.value(n); }
    // Chooses a button of the n-th alert; false when it is gone or already answered.
    bool answer(int n, int buttonIndex);
    // The same, with the text typed into the alert's field first.
    bool answer(int n, int buttonIndex, const QString& typed);
    void clear();

private:
    AlertPresenter* previous_ = nullptr;
    AlertSink::Presenter previousSink_;
    AlertSink::AnsweringPresenter previousAnsweringSink_;
    QList<Shown> shown_;
    QList<QPointer<AlertView>> alerts_;
};
