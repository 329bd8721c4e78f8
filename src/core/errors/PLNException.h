#pragma once

#include <QString>
#include <exception>

// A failure raised by core services (files, parsing) for the handler of the user's action to show.
// The name tells the kind of failure, the reason is the text shown to the user.
class PLNException : public std::exception {
public:
    static inline const QString DefaultName = QStringLiteral("PLNException");

    explicit PLNException(const QString& reason) : PLNException(DefaultName, reason) {}
    PLNException(const QString& name, const QString& reason)
        : name_(name), reason_(reason), what_(reason.toUtf8()) {}

    const QString& name() const noexcept { return name_; }
    const QString& reason() const noexcept { return reason_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    QString name_;
    QString reason_;
    QByteArray what_;
};
