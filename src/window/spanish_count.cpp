/*
 * Inserts dots from the right every three digits: 1234567 becomes 1.234.567.
 */
#include "window/spanish_count.h"

QString spanishCount(qint64 n)
{
    QString digits = QString::number(n);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char('.'));
    return digits;
}
