#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <stdexcept>

// A failure with a name and a reason, reported as such by the crash handlers.
class NamedException : public std::runtime_error {
public:
    NamedException(const QString& name, const QString& reason, const QVariantMap& userInfo = {})
        : std::runtime_error((name + QStringLiteral(": ") + reason).toStdString()), name_(name),
          reason_(reason), userInfo_(userInfo) {}

    const QString& name() const { return name_; }
    const QString& reason() const { return reason_; }
    const QVariantMap& userInfo() const { return userInfo_; }

    // The call stack where the failure happened, when someone captured it; empty otherwise.
    const QStringList& callStackSymbols() const { return callStackSymbols_; }
    void setCallStackSymbols(const QStringList& lines) { callStackSymbols_ = lines; }

private:
    QString name_;
    QString reason_;
    QVariantMap userInfo_;
    QStringList callStackSymbols_;
};
