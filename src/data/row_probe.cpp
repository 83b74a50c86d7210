#include "data/row_probe.h"

#include "data/firebird/attachment.h"
#include "data/firebird/statement.h"
#include "data/firebird/transaction.h"
#include "data/firebird/values.h"
#include "data/sql_connection.h"
#include "data/sql_dataset.h"
#include "data/sql_text.h"
#include "platform/errors.h"

RowProbe::RowProbe(SqlDataSet &dataSet) : dataSet_(dataSet), input_(std::make_unique<fb::InputMessage>())
{
    TSQLConnection *connection = dataSet.connection();
    if (!connection)
        throw EDatabaseError(QStringLiteral("%1: no connection").arg(dataSet.objectName()));
    const PositionalSql sql = toPositional(dataSet.statementText());
    if (sql.text.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("SQL statement is empty"));
    fb::Attachment &attachment = connection->attachment();
    transaction_ = std::make_unique<fb::Transaction>(attachment, connection->transactionOptions(true));
    statement_ = std::make_unique<fb::Statement>(attachment, *transaction_, sql.text);
    if (!statement_->returnsCursor())
        throw EDatabaseError(QStringLiteral("Cursor not returned from Query"));
    names_ = sql.names;
    row_ = QByteArray(qsizetype(statement_->output().messageLength()), '\0');
}

RowProbe::~RowProbe()
{
    // The statement goes before the transaction it was prepared in; dropping the transaction rolls
    // it back, which for a read-only one is the same as a commit.
    statement_.reset();
    input_.reset();
    transaction_.reset();
}

bool RowProbe::hasAnyRow()
{
    std::vector<QVariant> values;
    for (const QString &name : names_) {
        const ParamDesc *found = nullptr;
        for (const ParamDesc &p : dataSet_.params())
            if (p.name.compare(name, Qt::CaseInsensitive) == 0) {
                found = &p;
                break;
            }
        if (!found)
            throw EDatabaseError(QStringLiteral("No value for parameter '%1'").arg(name));
        values.push_back(found->value);
    }
    fb::Attachment &attachment = statement_->attachment();
    input_->bind(statement_->input(), values, attachment, *transaction_);
    auto cursor = statement_->openCursor(*transaction_, input_->metadata(), input_->buffer());
    const bool any = cursor->fetchNext(reinterpret_cast<unsigned char *>(row_.data()));
    cursor->close();
    return any;
}
