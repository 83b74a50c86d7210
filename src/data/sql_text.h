#pragma once
// Named parameters of a statement text: ":NAME" becomes the positional "?" the server takes.
#include <QString>
#include <QStringList>

struct PositionalSql {
    QString text;      // the statement with "?" in place of each parameter
    QStringList names; // the parameter of each "?", in order; a name used twice appears twice
};

// Leaves string literals, quoted identifiers and comments alone.
PositionalSql toPositional(const QString &sql);
