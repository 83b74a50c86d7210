#pragma once
// A prepared statement and the cursor of its result.
#include "data/firebird/metadata.h"

#include <firebird/Interface.h>

#include <QString>
#include <memory>

namespace fb {

class Attachment;
class Transaction;

class Cursor {
public:
    explicit Cursor(Firebird::IResultSet *handle) : handle_(handle) {}
    ~Cursor();
    Cursor(const Cursor &) = delete;
    Cursor &operator=(const Cursor &) = delete;

    // Fills the buffer with the next row; false when there is none left.
    bool fetchNext(unsigned char *buffer);
    void close();

private:
    Firebird::IResultSet *handle_;
};

class Statement {
public:
    Statement(Attachment &attachment, Transaction &transaction, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Attachment &attachment() const { return attachment_; }
    // isc_info_sql_stmt_*.
    unsigned type() const { return type_; }
    bool returnsCursor() const;
    // EXECUTE PROCEDURE: one row of output parameters.
    bool returnsOneRow() const;
    const Metadata &input() const { return *input_; }
    const Metadata &output() const { return *output_; }

    // in may be null for a statement without parameters.
    std::unique_ptr<Cursor> openCursor(Transaction &transaction, const Metadata *in, unsigned char *inBuffer);
    // outBuffer receives the one row of EXECUTE PROCEDURE; null for other statements.
    void execute(Transaction &transaction, const Metadata *in, unsigned char *inBuffer, unsigned char *outBuffer);
    quint64 affectedRecords();

private:
    Attachment &attachment_;
    Firebird::IStatement *handle_ = nullptr;
    unsigned type_ = 0;
    std::unique_ptr<Metadata> input_;
    std::unique_ptr<Metadata> output_;
};

} // namespace fb
