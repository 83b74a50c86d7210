#pragma once
// An insert of one row into a table, prepared once: INSERT INTO <table> (<columns>) VALUES (?, ...).
// Each row runs in a transaction of its own, committed only when the server takes exactly that row.
#include "data/sql_statement.h"

#include <QStringList>

class SqlInsert {
public:
    SqlInsert(TSQLConnection *connection, const QString &table, const QStringList &columns);

    const QString &table() const { return table_; }
    const QStringList &columns() const { return columns_; }

    // Values follow the columns; QByteArray values of blob columns are written as they are.
    // A refused row raises ERowRefused with the server's text and leaves nothing stored.
    void execute(const Row &values);

private:
    QString table_;
    QStringList columns_;
    SqlStatement statement_;
};
