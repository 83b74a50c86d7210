#include "data/row_probe.h"

#include "data/firebird/transaction.h"
#include "data/sql_connection.h"
#include "data/sql_dataset.h"
#include "platform/errors.h"

RowProbe::RowProbe(SqlDataSet &dataSet) : dataSet_(dataSet)
{
    TSQLConnection *connection = dataSet.connection();
    if (!connection)
        throw EDatabaseError(QStringLiteral("%1: no connection").arg(dataSet.objectName()));
    transaction_ = std::make_unique<fb::Transaction>(connection->attachment(), connection->transactionOptions(true));
}

// Dropping the transaction rolls it back, which for a read-only one is the same as a commit.
RowProbe::~RowProbe() = default;

bool RowProbe::hasAnyRow()
{
    return dataSet_.hasAnyRow(transaction_.get());
}
