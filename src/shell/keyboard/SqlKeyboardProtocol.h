#pragma once

#include <QString>

// What an SQL key strip tells the object it was made for: the keyword of the key that was tapped.
class SqlKeyboardProtocol {
public:
    virtual ~SqlKeyboardProtocol() = default;
    virtual void clickedSql(const QString& keyword) { Q_UNUSED(keyword); }
};
