#pragma once
// TSQLConnection stand-in: the connection Contavo to one company database.
#include "data/connection_params.h"

#include <QObject>
#include <memory>
#include <vector>

class SqlDataSet;
namespace fb { class Attachment; }

class TSQLConnection : public QObject {
    Q_OBJECT
public:
    explicit TSQLConnection(const QString &name, QObject *parent = nullptr);
    ~TSQLConnection() override;

    ConnectionParams &Params() { return params_; }
    const ConnectionParams &Params() const { return params_; }

    bool connected() const;
    // true: open with the entries Params holds now (hourglass while it opens); a refusal raises
    // EDatabaseError with the server's text and leaves the connection closed.
    // false: closes every open SQL component over it first, then disconnects.
    // Setting the state it already has does nothing.
    void setConnected(bool value);

    // The SQL components over this connection, so that closing can close them first.
    void registerDataSet(SqlDataSet *dataSet);
    void unregisterDataSet(SqlDataSet *dataSet);

    // For the data layer: the open attachment (opens the connection first when closed).
    fb::Attachment &attachment();

private:
    ConnectionParams params_;
    std::unique_ptr<fb::Attachment> attachment_;
    std::vector<SqlDataSet *> dataSets_;
};
