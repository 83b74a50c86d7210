#pragma once
// A statement with named parameters over a connection, prepared at its first use and reused while
// its text stays the same and the connection stays open. Every run has a transaction of its own.
#include "data/sql_text.h"
#include "platform/data_packet.h"

#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class TSQLConnection;
namespace fb { class InputMessage; class Statement; class Transaction; }

class SqlStatement {
public:
    explicit SqlStatement(TSQLConnection *connection);
    ~SqlStatement();
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    // A new text drops the prepared statement; the same text keeps it.
    void setText(const QString &text);
    const QString &text() const { return text_; }
    // The parameter behind each "?" of the prepared text, in order.
    const QStringList &parameterNames() const { return positional_.names; }

    // The result's columns, without running the statement.
    std::vector<ColumnDesc> describe();
    // The table the first result column comes from; empty when none.
    QString relationName();
    // Every row, read in a read-only transaction committed right after the fetch.
    DataPacket fetchAll(const std::vector<QVariant> &values);
    // Whether the statement yields at least one row; blob contents are not read.
    bool hasAnyRow(const std::vector<QVariant> &values);
    // Runs a statement that must change exactly one row, in a transaction of its own: committed
    // then, rolled back and raised otherwise, so that a failed row leaves nothing behind. A row the
    // database refused raises ERowRefused; any other failure its EDatabaseError.
    void executeOneRow(const std::vector<QVariant> &values);

    // Frees the prepared statement (the connection is about to close).
    void release();

private:
    fb::Statement &prepared(fb::Transaction &transaction);

    TSQLConnection &connection();

    QPointer<TSQLConnection> connection_; // the data module may drop the connection first
    QString text_;
    PositionalSql positional_;
    std::unique_ptr<fb::Statement> statement_;
    std::unique_ptr<fb::InputMessage> input_;
};
