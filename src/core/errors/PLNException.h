#pragma once

#include "core/errors/NamedException.h"

#include <QByteArray>

// The system's exception for platform failures (files, listener, parsing) raised for the handler of the
// user's action to show. The reason is the text shown to the user.
class PLNException : public NamedException {
public:
    static inline const QString DefaultName = QStringLiteral("PLNException");

    explicit PLNException(const QString& reason) : PLNException(DefaultName, reason) {}
    PLNException(const QString& name, const QString& reason)
        : NamedException(name, reason), what_(reason.toUtf8()) {}

    const char* what() const noexcept override { return what_.constData(); }

private:
    QByteArray what_;
};
