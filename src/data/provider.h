#pragma once
// TDataSetProvider stand-in: serves a client dataset from an SQL component of the data module.
#include "data/sql_dataset.h"
#include "data/sql_insert.h"
#include "platform/client_dataset.h"

#include <memory>

class TDataSetProvider : public QObject, public DataProvider {
    Q_OBJECT
public:
    enum Option { poAllowCommandText = 0x1 };
    TDataSetProvider(const QString &name, SqlDataSet *dataSet, int options, QObject *parent = nullptr);

    SqlDataSet *dataSet() const { return dataSet_; }
    int options() const { return options_; }

    ParamList getParams() override;
    // Runs the data set with the client's parameters (and its command text when allowed),
    // returns every row and closes the data set again.
    DataPacket getRecords(const QString &commandText, const ParamList &params) override;

    // Applies one inserted row: into the table the data set reads, naming only the given columns,
    // in a transaction of its own that is committed only when the server takes the row. A refused
    // row raises ERowRefused with the server's text, any other failure EDatabaseError; either way
    // nothing of the row is stored.
    void insertRow(const QStringList &columns, const Row &values);

private:
    SqlDataSet *dataSet_;
    int options_;
    std::unique_ptr<SqlInsert> insert_; // prepared once for a table and its columns
};
