/*
 * Copies an integer array into a variant list; a negative length counts as empty.
 */
#include "core/helpers/Numbers.h"

QVariantList Numbers::createNSNumberArray(const qint32* values, qsizetype length) {
    QVariantList numbers;
    if (!values || length <= 0)
        return numbers;
    numbers.reserve(length);
    for (qsizetype i = 0; i < length; ++i)
        numbers.append(values[i]);
    return numbers;
}
