#pragma once
// The SQL components of the data module: TSQLQuery, TSQLTable, TSQLStoredProc over Contavo.
// Fixed by contract (used by the window and the providers); the data layer fills in the rest.
#include "platform/data_packet.h"

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class TSQLConnection;
class SqlStatement;
namespace fb { class Transaction; }

class SqlDataSet : public QObject {
    Q_OBJECT
public:
    SqlDataSet(const QString &name, TSQLConnection *connection, QObject *parent = nullptr);
    ~SqlDataSet() override;

    TSQLConnection *connection() const { return connection_; }

    // Parameters, as declared for the component; values are set by name before opening.
    ParamList &params() { return params_; }
    // EDatabaseError when there is no parameter of that name.
    void setParam(const QString &name, const QVariant &value);

    bool active() const { return active_; }
    // Runs the statement (connecting first when Contavo is closed) and delivers every row.
    virtual DataPacket openAll();
    virtual void close();

    // The statement text this component runs.
    virtual QString statementText() const = 0;

    // For the folder import, which runs thousands of these: the result's columns without
    // fetching a row; whether the statement with the current parameters yields a row (blob contents
    // are not read), inside `series` when given; the table the result comes from (the target of
    // inserts through a provider).
    std::vector<ColumnDesc> describe();
    bool hasAnyRow(fb::Transaction *series = nullptr);
    // Which preparation of the statement describe() reports on (SqlStatement::preparation).
    quint64 preparation();
    QString updateTableName();

protected:
    TSQLConnection *connection_;
    ParamList params_;
    bool active_ = false;
    struct Prepared;
    std::unique_ptr<Prepared> prepared_; // prepared once, reused while the text is unchanged

private:
    SqlStatement &statement();
    std::vector<QVariant> parameterValues();
};

class TSQLQuery : public SqlDataSet {
    Q_OBJECT
public:
    using SqlDataSet::SqlDataSet;
    void setSQL(const QString &text);
    const QString &sql() const { return sql_; }
    QString statementText() const override { return sql_; }
    // The data source whose current row supplies same-named parameters; kept as declared,
    // nothing in this program opens such a detail.
    QString dataSource;

private:
    QString sql_;
};

class TSQLTable : public SqlDataSet {
    Q_OBJECT
public:
    using SqlDataSet::SqlDataSet;
    void setTableName(const QString &table) { table_ = table; }
    const QString &tableName() const { return table_; }
    // Master-detail settings, kept as declared; nothing in this program opens these tables.
    QString masterSource, masterFields, indexFieldNames;
    QString statementText() const override;

private:
    QString table_;
};

class TSQLStoredProc : public SqlDataSet {
    Q_OBJECT
public:
    using SqlDataSet::SqlDataSet;
    void setStoredProcName(const QString &name) { proc_ = name; }
    const QString &storedProcName() const { return proc_; }
    QString statementText() const override;

private:
    QString proc_;
};

// TDataSource stand-in: names the data set a control or a detail follows.
class TDataSource : public QObject {
    Q_OBJECT
public:
    TDataSource(const QString &name, QObject *dataSet, QObject *parent = nullptr)
        : QObject(parent), dataSet_(dataSet) { setObjectName(name); }
    QObject *dataSet() const { return dataSet_; }

private:
    QObject *dataSet_;
};
