#pragma once
// Whether a data set's statement yields a row, asked many times in a row (the import's article
// lookup, once per file). Prepared once and run inside one read-only, read-committed transaction
// kept for the whole series, so that each ask costs the server one execute and one fetch instead
// of a transaction of its own. Each run still sees every row committed before it.
#include <QByteArray>
#include <QStringList>
#include <memory>

class SqlDataSet;
namespace fb { class InputMessage; class Statement; class Transaction; }

class RowProbe {
public:
    // Prepares the data set's statement over its connection (opening it when closed).
    explicit RowProbe(SqlDataSet &dataSet);
    ~RowProbe(); // ends the transaction; a read-only one has nothing to keep
    RowProbe(const RowProbe &) = delete;
    RowProbe &operator=(const RowProbe &) = delete;

    // Runs the statement with the data set's current parameter values; blob contents are not read.
    bool hasAnyRow();

private:
    SqlDataSet &dataSet_;
    std::unique_ptr<fb::Transaction> transaction_;
    std::unique_ptr<fb::Statement> statement_;
    std::unique_ptr<fb::InputMessage> input_;
    QStringList names_; // the parameter behind each "?"
    QByteArray row_;
};
