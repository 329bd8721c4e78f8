#pragma once

#include <QValidator>
#include <functional>

// Refuses an edit of a line edit as it happens: the check sees the whole text that the edit (a key, a
// paste, a deletion) would leave, and an edit it refuses is undone. Text set by the program is not
// checked.
class TextChangeValidator : public QValidator {
    Q_OBJECT
public:
    using Check = std::function<bool(const QString& text)>;

    explicit TextChangeValidator(Check check, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;

private:
    Check check_;
};
