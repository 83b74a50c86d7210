#pragma once
// Whether a data set's statement yields a row, asked many times in a row (the import's article
// lookup, once per file). The data set's own prepared statement is run inside one read-only,
// read-committed transaction kept for the whole series, so that each ask costs the server one
// execute and one fetch instead of a transaction of its own, and a series costs no prepare once
// the data set has prepared its statement. Each run still sees every row committed before it.
#include <memory>

class SqlDataSet;
namespace fb { class Transaction; }

class RowProbe {
public:
    // Starts the series' transaction over the data set's connection (opening it when closed).
    explicit RowProbe(SqlDataSet &dataSet);
    ~RowProbe(); // ends the transaction; a read-only one has nothing to keep
    RowProbe(const RowProbe &) = delete;
    RowProbe &operator=(const RowProbe &) = delete;

    // Runs the statement with the data set's current parameter values; blob contents are not read.
    bool hasAnyRow();

private:
    SqlDataSet &dataSet_;
    std::unique_ptr<fb::Transaction> transaction_;
};
