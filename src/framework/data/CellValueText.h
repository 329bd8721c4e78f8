#pragma once

#include <QString>
#include <QVariant>

// The text of a result cell as searches and exported CSV see it: a string as it is, a number in decimal,
// a flag as "1" or "0"; a null text for null and anything else.
QString cellValueText(const QVariant& value);
