/*
 * Serves a client dataset from one SQL data set. getRecords reopens the data set with the client's
 * parameter values, and with the client's command text when the option allows it, then returns
 * every row. insertRow writes one row into the table that the data set's result comes from. The
 * prepared insert is kept between calls and is rebuilt only when the table or the column list
 * changes.
 */
#include "data/provider.h"

#include "data/sql_connection.h"
#include "platform/errors.h"

TDataSetProvider::TDataSetProvider(const QString &name, SqlDataSet *dataSet, int options, QObject *parent)
    : QObject(parent), dataSet_(dataSet), options_(options)
{
    setObjectName(name);
}

ParamList TDataSetProvider::getParams()
{
    return dataSet_->params();
}

DataPacket TDataSetProvider::getRecords(const QString &commandText, const ParamList &params)
{
    // Closing first means the data set is inactive before its text or its parameter values change.
    dataSet_->close();
    if ((options_ & poAllowCommandText) && !commandText.isEmpty()) {
        auto *query = qobject_cast<TSQLQuery *>(dataSet_);
        if (!query)
            throw EDatabaseError(QStringLiteral("%1: a command text needs a query").arg(objectName()));
        query->setSQL(commandText);
    }
    // The client's values by name; names the data set does not have are not its parameters.
    for (const ParamDesc &p : params)
        for (ParamDesc &own : dataSet_->params())
            if (own.name.compare(p.name, Qt::CaseInsensitive) == 0) {
                own.value = p.value;
                break;
            }
    DataPacket packet = dataSet_->openAll();
    // The packet already holds every row, so the data set is not left active.
    dataSet_->close();
    return packet;
}

void TDataSetProvider::insertRow(const QStringList &columns, const Row &values)
{
    const QString table = dataSet_->updateTableName();
    if (table.isEmpty())
        throw EDatabaseError(QStringLiteral("%1: unable to determine the table to update").arg(objectName()));
    // Example: two calls for the same table and columns reuse one prepared SqlInsert. A call with
    // a different column list prepares a new one.
    if (!insert_ || insert_->table() != table || insert_->columns() != columns)
        insert_ = std::make_unique<SqlInsert>(dataSet_->connection(), table, columns);
    insert_->execute(values);
}
