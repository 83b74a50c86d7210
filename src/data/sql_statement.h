#pragma once
// A statement with named parameters over a connection, prepared at its first use and reused while
// its text stays the same and the connection stays open. Every run has a transaction of its own.
#include "data/sql_text.h"
#include "platform/data_packet.h"

#include <QByteArray>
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
    // Prepares the statement when it is not yet, and tells this preparation apart from every other
    // one in the process: a new text or a new connection gives a new number.
    quint64 preparation();
    // The table the first result column comes from; empty when none.
    QString relationName();
    // Every row, read in a read-only transaction committed right after the fetch.
    DataPacket fetchAll(const std::vector<QVariant> &values);
    // Whether the statement yields at least one row; blob contents are not read. Inside `series`
    // when given (a read-only transaction the caller keeps for many asks), else in one of its own.
    bool hasAnyRow(const std::vector<QVariant> &values, fb::Transaction *series = nullptr);
    // Runs a statement that must change exactly one row, in a transaction of its own: committed
    // then, rolled back and raised otherwise, so that a failed row leaves nothing behind. A row the
    // database refused raises ERowRefused; any other failure its EDatabaseError.
    void executeOneRow(const std::vector<QVariant> &values);

    // Frees the prepared statement (the connection is about to close).
    void release();

private:
    fb::Statement &prepared(fb::Transaction &transaction);
    // Prepared in a read-only transaction of its own when it is not yet.
    fb::Statement &prepared();

    TSQLConnection &connection();

    QPointer<TSQLConnection> connection_; // the data module may drop the connection first
    QString text_;
    PositionalSql positional_;
    std::unique_ptr<fb::Statement> statement_;
    quint64 preparation_ = 0;
    std::unique_ptr<fb::InputMessage> input_;
    QByteArray row_; // the row hasAnyRow fetches and drops
};
