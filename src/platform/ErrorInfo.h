#pragma once

#include <QString>

// A platform failure travelling as a value: what failed, its code, and a sentence for the user.
struct ErrorInfo {
    QString domain;
    int code = 0;
    QString description;

    bool isNull() const { return domain.isEmpty() && code == 0 && description.isEmpty(); }
};
