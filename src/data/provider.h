#pragma once
// TDataSetProvider stand-in: serves a client dataset from an SQL component of the data module.
#include "data/sql_dataset.h"
#include "platform/client_dataset.h"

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

private:
    SqlDataSet *dataSet_;
    int options_;
};
