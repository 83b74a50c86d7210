#pragma once
// A count as the window's messages write it: thousands marked with dots, from 1.000 on.
#include <QString>

QString spanishCount(qint64 n);
