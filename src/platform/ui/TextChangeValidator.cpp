#include "platform/ui/TextChangeValidator.h"

TextChangeValidator::TextChangeValidator(Check check, QObject* parent)
    : QValidator(parent), check_(std::move(check)) {}

QValidator::State TextChangeValidator::validate(QString& input, int& pos) const {
    Q_UNUSED(pos);
    // Whatever the check allows is final: there is no half-typed state to finish later.
    return !check_ || check_(input) ? Acceptable : Invalid;
}
