#pragma once
// One transaction of an attachment: committed or rolled back explicitly; rolled back when dropped
// while still running, so that a failure never leaves work half-stored.
#include <firebird/Interface.h>

namespace fb {

struct TransactionOptions {
    enum class Isolation { Concurrency, ReadCommitted };
    Isolation isolation = Isolation::ReadCommitted;
    bool recordVersion = true; // read committed: read the last committed version instead of waiting
    bool wait = true;          // wait for locks held by other transactions
    bool readOnly = false;
};

class Attachment;

class Transaction {
public:
    Transaction(Attachment &attachment, const TransactionOptions &options);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();
    bool active() const { return handle_ != nullptr; }
    Firebird::ITransaction *handle() const { return handle_; }

private:
    Firebird::ITransaction *handle_ = nullptr;
};

} // namespace fb
