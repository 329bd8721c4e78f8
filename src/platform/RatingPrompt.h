#pragma once

#include <QDateTime>
#include <QObject>
#include <functional>

// Decides when to ask the user to rate the app: after enough days since the first use and enough uses.
// The counters live in the user defaults, so they survive restarts; showing the question is up to
// whoever listens to promptRequested.
class RatingPrompt : public QObject {
    Q_OBJECT
public:
    static RatingPrompt& shared();
    explicit RatingPrompt(QObject* parent = nullptr);

    void setAppId(const QString& appId) { appId_ = appId; }
    QString appId() const { return appId_; }
    void setDaysUntilPrompt(double days) { daysUntilPrompt_ = days; }
    double daysUntilPrompt() const { return daysUntilPrompt_; }
    void setUsesUntilPrompt(int uses) { usesUntilPrompt_ = uses; }
    int usesUntilPrompt() const { return usesUntilPrompt_; }
    // Negative: significant events are not counted.
    void setSignificantEventsUntilPrompt(int events) { significantEventsUntilPrompt_ = events; }
    int significantEventsUntilPrompt() const { return significantEventsUntilPrompt_; }
    void setDaysBeforeReminding(double days) { daysBeforeReminding_ = days; }
    double daysBeforeReminding() const { return daysBeforeReminding_; }

    // Each counts one use; with canPrompt the prompt is requested when it is due.
    void appLaunched(bool canPrompt);
    void appEnteredForeground(bool canPrompt);

    bool shouldPrompt() const;
    int useCount() const;
    double daysSinceFirstUse() const;

    // The user's answers to the prompt.
    void userDidRate();
    void userDeclinedToRate();
    void userAskedToBeRemindedLater();

    // Clears the stored counters and answers.
    void resetCounters();
    void setClockForTesting(std::function<QDateTime()> clock);

signals:
    void promptRequested();

private:
    void countUse(bool canPrompt);
    QDateTime now() const;
    QDateTime storedDate(const QString& key) const;

    QString appId_;
    double daysUntilPrompt_ = 30.0;
    int usesUntilPrompt_ = 20;
    int significantEventsUntilPrompt_ = -1;
    double daysBeforeReminding_ = 1.0;
    std::function<QDateTime()> clock_;
};
