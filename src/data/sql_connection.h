#pragma once
// TSQLConnection stand-in: the connection Contavo to one company database.
#include "data/connection_options.h"
#include "data/connection_params.h"

#include <QObject>
#include <memory>
#include <vector>

class SqlDataSet;
class SqlStatement;
namespace fb { class Attachment; struct TransactionOptions; }

class TSQLConnection : public QObject {
    Q_OBJECT
public:
    explicit TSQLConnection(const QString &name, QObject *parent = nullptr);
    ~TSQLConnection() override;

    ConnectionParams &Params() { return params_; }
    const ConnectionParams &Params() const { return params_; }

    // The driver's name; it names the isolation line of Params ("Interbase TransIsolation").
    QString driverName() const { return driverName_; }
    void setDriverName(const QString &name) { driverName_ = name; }

    bool connected() const;
    // true: open with the entries Params holds now (hourglass while it opens); a refusal raises
    // EDatabaseError with the server's text and leaves the connection closed.
    // false: closes every open SQL component over it first, then disconnects.
    // Setting the state it already has does nothing.
    void setConnected(bool value);

    // The SQL components over this connection, so that closing can close them first.
    void registerDataSet(SqlDataSet *dataSet);
    void unregisterDataSet(SqlDataSet *dataSet);
    // Prepared statements over this connection, released before it closes.
    void registerStatement(SqlStatement *statement);
    void unregisterStatement(SqlStatement *statement);

    // For the data layer: the open attachment (opens the connection first when closed).
    fb::Attachment &attachment();
    // The options read when the connection opened.
    const ConnectionOptions &options() const { return options_; }
    fb::TransactionOptions transactionOptions(bool readOnly) const;

private:
    void open();
    void close();

    ConnectionParams params_;
    QString driverName_ = QStringLiteral("Interbase");
    ConnectionOptions options_;
    std::unique_ptr<fb::Attachment> attachment_;
    std::vector<SqlDataSet *> dataSets_;
    std::vector<SqlStatement *> statements_;
};
