/*
 * Builds an INSERT with one "?" per column from a table and a column list. Each row is checked for
 * its value count and then run through the statement's one-row execution.
 */
#include "data/sql_insert.h"

#include "platform/errors.h"

#include <QRegularExpression>

namespace {
// Names as the server stores them; only names that would change or break unquoted get quotes.
QString identifier(const QString &name)
{
    // Example: ART_NR stays as it is, while Name becomes "Name". A name that contains a double
    // quote gets that quote doubled inside the outer quotes.
    static const QRegularExpression plain(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    if (plain.match(name).hasMatch())
        return name;
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
} // namespace

SqlInsert::SqlInsert(TSQLConnection *connection, const QString &table, const QStringList &columns)
    : table_(table), columns_(columns), statement_(connection)
{
    QStringList names, marks;
    for (const QString &c : columns) {
        names << identifier(c);
        marks << QStringLiteral("?");
    }
    // Example: the table ARTIKEL with the columns NR and Name gives INSERT INTO ARTIKEL (NR,
    // "Name") VALUES (?, ?).
    statement_.setText(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(identifier(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
}

void SqlInsert::execute(const Row &values)
{
    // A count mismatch raises before anything reaches the server.
    if (values.size() != size_t(columns_.size()))
        throw EDatabaseError(QStringLiteral("%1 values for %2 columns").arg(values.size()).arg(columns_.size()));
    statement_.executeOneRow(values);
}
