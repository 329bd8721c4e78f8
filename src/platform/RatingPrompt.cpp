/*
 * Counts uses of the app and emits promptRequested once the stored history says a rating question
 * is due. Launches and returns to the foreground both go through countUse, which writes to the
 * defaults first and then lets shouldPrompt read them back, so the use being counted already
 * weighs in. The user's answers go to the same store and rule out or delay later requests. As the
 * history lives in UserDefaults::standard() and not in the object, all instances share it.
 */
#include "platform/RatingPrompt.h"

#include "platform/UserDefaults.h"

namespace {
const QString FirstUseKey = QStringLiteral("RatingPromptFirstUseDate");
const QString UseCountKey = QStringLiteral("RatingPromptUseCount");
const QString SignificantEventCountKey = QStringLiteral("RatingPromptSignificantEventCount");
const QString RatedKey = QStringLiteral("RatingPromptRated");
const QString DeclinedKey = QStringLiteral("RatingPromptDeclined");
const QString ReminderKey = QStringLiteral("RatingPromptReminderRequestDate");
constexpr double SecondsPerDay = 86400.0;

// A missing or non-numeric entry reads as 0, so the first use is stored as 1.
int storedInt(const QString& key) {
    return UserDefaults::standard().objectForKey(key).toInt();
}
} // namespace

RatingPrompt& RatingPrompt::shared() {
    static RatingPrompt instance;
    return instance;
}

RatingPrompt::RatingPrompt(QObject* parent) : QObject(parent) {}

void RatingPrompt::appLaunched(bool canPrompt) {
    countUse(canPrompt);
}

void RatingPrompt::appEnteredForeground(bool canPrompt) {
    countUse(canPrompt);
}

void RatingPrompt::countUse(bool canPrompt) {
    auto& defaults = UserDefaults::standard();
    // Written once and then kept; a missing or unreadable date starts the waiting period anew.
    if (!storedDate(FirstUseKey).isValid())
        defaults.setObject(FirstUseKey, now().toString(Qt::ISODateWithMs));
    defaults.setObject(UseCountKey, storedInt(UseCountKey) + 1);
    if (canPrompt && shouldPrompt())
        emit promptRequested();
}

// Each check can only veto. A stored rating or refusal vetoes until resetCounters removes it,
// however high the counts grow.
bool RatingPrompt::shouldPrompt() const {
    auto& defaults = UserDefaults::standard();
    if (defaults.boolForKey(RatedKey) || defaults.boolForKey(DeclinedKey))
        return false;
    if (daysSinceFirstUse() < daysUntilPrompt_)
        return false;
    if (useCount() < usesUntilPrompt_)
        return false;
    if (significantEventsUntilPrompt_ >= 0 &&
        storedInt(SignificantEventCountKey) < significantEventsUntilPrompt_)
        return false;
    // With the default of 1 day, a reminder asked for 12 hours ago gives 43200 / 86400 = 0.5 and
    // holds the prompt back; after 24 hours it no longer does.
    const QDateTime reminder = storedDate(ReminderKey);
    if (reminder.isValid() && reminder.secsTo(now()) / SecondsPerDay < daysBeforeReminding_)
        return false;
    return true;
}

int RatingPrompt::useCount() const {
    return storedInt(UseCountKey);
}

// Counts fractions, so 36 hours give 1.5. Without a stored first use the result is 0, which keeps
// the prompt back for any positive threshold.
double RatingPrompt::daysSinceFirstUse() const {
    const QDateTime first = storedDate(FirstUseKey);
    if (!first.isValid())
        return 0.0;
    return static_cast<double>(first.msecsTo(now())) / 1000.0 / SecondsPerDay;
}

void RatingPrompt::userDidRate() {
    UserDefaults::standard().setObject(RatedKey, true);
}

void RatingPrompt::userDeclinedToRate() {
    UserDefaults::standard().setObject(DeclinedKey, true);
}

void RatingPrompt::userAskedToBeRemindedLater() {
    UserDefaults::standard().setObject(ReminderKey, now().toString(Qt::ISODateWithMs));
}

void RatingPrompt::resetCounters() {
    auto& defaults = UserDefaults::standard();
    for (const QString& key :
         {FirstUseKey, UseCountKey, SignificantEventCountKey, RatedKey, DeclinedKey, ReminderKey})
        defaults.removeObject(key);
}

void RatingPrompt::setClockForTesting(std::function<QDateTime()> clock) {
    clock_ = std::move(clock);
}

// Stored and compared times both come from here, so a test clock governs the two alike.
QDateTime RatingPrompt::now() const {
    return clock_ ? clock_() : QDateTime::currentDateTimeUtc();
}

QDateTime RatingPrompt::storedDate(const QString& key) const {
    return QDateTime::fromString(UserDefaults::standard().objectForKey(key).toString(), Qt::ISODateWithMs);
}
