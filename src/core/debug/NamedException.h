#pragma once

#include <QString>
#include <stdexcept>

// A failure with a name and a reason, reported as such by the crash handlers.
class NamedException : public std::runtime_error {
public:
    NamedException(const QString& name, const QString& reason)
        : std::runtime_error((name + QStringLiteral(": ") + reason).toStdString()), name_(name),
          reason_(reason) {}

    const QString& name() const { return name_; }
    const QString& reason() const { return reason_; }

private:
    QString name_;
    QString reason_;
};
