/*
 * Runs a statement with named parameters over its connection. setText turns the text into
 * positional form, and prepared() prepares it once inside a transaction and numbers that
 * preparation. Each run binds the values through the InputMessage to the statement's input layout
 * before fetching or executing. fetchAll and hasAnyRow read in read-only transactions, and
 * executeOneRow writes in a read-write one, turning recognised database refusals into ERowRefused.
 * The connection keeps a list of its statements so that release() drops the preparation and input
 * layout before the attachment goes.
 */
#include "data/sql_statement.h"

#include "data/firebird/attachment.h"
#include "data/firebird/refusal.h"
#include "data/firebird/statement.h"
#include "data/firebird/transaction.h"
#include "data/firebird/values.h"
#include "data/sql_connection.h"
#include "platform/errors.h"

#include <atomic>
#include <optional>

SqlStatement::SqlStatement(TSQLConnection *connection)
    : connection_(connection), input_(std::make_unique<fb::InputMessage>())
{
    // The connection is used directly here, so a statement must be built with a non-null
    // connection.
    connection_->registerStatement(this);
}

SqlStatement::~SqlStatement()
{
    // The QPointer becomes null once the connection has been destroyed.
    if (connection_)
        connection_->unregisterStatement(this);
}

TSQLConnection &SqlStatement::connection()
{
    if (!connection_)
        throw EDatabaseError(QStringLiteral("No connection"));
    return *connection_;
}

void SqlStatement::setText(const QString &text)
{
    if (text == text_)
        return;
    release();
    text_ = text;
    positional_ = toPositional(text);
}

void SqlStatement::release()
{
    statement_.reset();
    preparation_ = 0;
    // The input layout was built for this statement's input metadata, so the next bind must lay it
    // out again.
    input_->reset();
}

fb::Statement &SqlStatement::prepared(fb::Transaction &transaction)
{
    if (!statement_) {
        if (text_.trimmed().isEmpty())
            throw EDatabaseError(QStringLiteral("SQL statement is empty"));
        statement_ = std::make_unique<fb::Statement>(connection().attachment(), transaction, positional_.text);
        // The counter is shared by the whole process. Example: the first preparation anywhere gets
        // 1 and the next one of any statement gets 2. A value of 0 means not prepared.
        static std::atomic<quint64> preparations{0};
        preparation_ = ++preparations;
    }
    return *statement_;
}

fb::Statement &SqlStatement::prepared()
{
    if (!statement_) {
        fb::Transaction transaction(connection().attachment(), connection().transactionOptions(true));
        prepared(transaction);
        // Only the preparing transaction ends here; the statement stays prepared for later
        // transactions.
        transaction.commit();
    }
    return *statement_;
}

quint64 SqlStatement::preparation()
{
    prepared();
    return preparation_;
}

std::vector<ColumnDesc> SqlStatement::describe()
{
    std::vector<ColumnDesc> columns;
    for (const fb::Field &f : prepared().output().fields())
        columns.push_back(fb::columnOf(f));
    return columns;
}

QString SqlStatement::relationName()
{
    // Asked for every inserted row: no column list built for it.
    const auto &fields = prepared().output().fields();
    // Only the first output field's relation is used, and a statement with no output fields gives
    // an empty string.
    return fields.empty() ? QString() : QString::fromUtf8(fields.front().relation);
}

DataPacket SqlStatement::fetchAll(const std::vector<QVariant> &values)
{
    fb::Attachment &attachment = connection().attachment();
    fb::Transaction transaction(attachment, connection().transactionOptions(true));
    fb::Statement &statement = prepared(transaction);
    // The statement must open a cursor or return a single row, as a procedure with outputs does;
    // anything else raises.
    if (!statement.returnsCursor() && !statement.returnsOneRow())
        throw EDatabaseError(QStringLiteral("Cursor not returned from Query"));
    input_->bind(statement.input(), values, attachment, transaction);

    DataPacket packet;
    const auto &fields = statement.output().fields();
    for (const fb::Field &f : fields)
        packet.columns.push_back(fb::columnOf(f));
    // One buffer is reused for every fetched row, so take() copies the values out before the next
    // fetch overwrites it.
    QByteArray buffer(qsizetype(statement.output().messageLength()), '\0');
    auto *row = reinterpret_cast<unsigned char *>(buffer.data());
    auto take = [&] {
        Row values;
        values.reserve(fields.size());
        for (const fb::Field &f : fields)
            values.push_back(fb::readValue(f, row, attachment, transaction));
        packet.rows.push_back(std::move(values));
    };
    if (statement.returnsCursor()) {
        auto cursor = statement.openCursor(transaction, input_->metadata(), input_->buffer());
        while (cursor->fetchNext(row))
            take();
        cursor->close();
    } else {
        statement.execute(transaction, input_->metadata(), input_->buffer(), row);
        take();
    }
    transaction.commit();
    return packet;
}

bool SqlStatement::hasAnyRow(const std::vector<QVariant> &values, fb::Transaction *series)
{
    fb::Attachment &attachment = connection().attachment();
    std::optional<fb::Transaction> own;
    if (!series)
        own.emplace(attachment, connection().transactionOptions(true));
    // The caller's series transaction is used when given; otherwise the optional holds a new
    // read-only one.
    fb::Transaction &transaction = series ? *series : *own;
    fb::Statement &statement = prepared(transaction);
    if (!statement.returnsCursor())
        throw EDatabaseError(QStringLiteral("Cursor not returned from Query"));
    input_->bind(statement.input(), values, attachment, transaction);
    // The buffer is kept as a member so that repeated asks reuse its allocation.
    row_.resize(qsizetype(statement.output().messageLength()));
    auto cursor = statement.openCursor(transaction, input_->metadata(), input_->buffer());
    // Only the first row is fetched, and the cursor is closed without reading further.
    const bool any = cursor->fetchNext(reinterpret_cast<unsigned char *>(row_.data()));
    cursor->close();
    if (own)
        own->commit();
    return any;
}

void SqlStatement::executeOneRow(const std::vector<QVariant> &values)
{
    try {
        fb::Attachment &attachment = connection().attachment();
        fb::Transaction transaction(attachment, connection().transactionOptions(false));
        fb::Statement &statement = prepared(transaction);
        input_->bind(statement.input(), values, attachment, transaction);
        // A null output buffer means no result row is read.
        statement.execute(transaction, input_->metadata(), input_->buffer(), nullptr);
        const quint64 affected = statement.affectedRecords();
        // Example: an UPDATE that matches 0 or 2 rows is rolled back and raised as a Count
        // refusal.
        if (affected != 1) {
            transaction.rollback();
            throw ERowRefused(
                EDatabaseError(
                    QStringLiteral("The statement affected %1 rows instead of one; nothing was stored").arg(affected)),
                ERowRefused::Rule::Count);
        }
        transaction.commit();
    } catch (const ERowRefused &) {
        // It is caught first so that it passes through unchanged instead of going through the
        // refusal check below.
        throw;
    } catch (const EDatabaseError &e) {
        // An error that refusal() recognises becomes ERowRefused; any other is rethrown as it
        // came. In both cases the uncommitted transaction is dropped during unwinding.
        if (std::optional<ERowRefused> refused = fb::refusal(e))
            throw *refused;
        throw;
    }
}
