#pragma once
// One attachment to a database: a plain local path through the embedded engine (or the local
// server when it holds the file), host:path through a server. Detached when dropped.
#include "data/firebird/transaction.h"

#include <firebird/Interface.h>

#include <QString>
#include <memory>

namespace fb {

struct AttachOptions {
    QString database;
    QString user;
    QString password;
    QString role;    // empty: none
    QString charset; // lc_ctype; empty: none asked for (NONE: texts travel as stored)
    int dialect = 3;
};

// What a new database is made with.
struct CreateOptions {
    int pageSize = 16384;
    bool forcedWrites = true;
    QString defaultCharset; // empty: NONE
};

class Attachment {
public:
    // EDatabaseError with the server's text when the server refuses. A plain path whose file a
    // running server holds goes through that server (on 127.0.0.1), which checks the login.
    static std::unique_ptr<Attachment> attach(const AttachOptions &options);
    static std::unique_ptr<Attachment> create(const AttachOptions &options, const CreateOptions &create);
    ~Attachment();
    Attachment(const Attachment &) = delete;
    Attachment &operator=(const Attachment &) = delete;

    void detach();
    Firebird::IAttachment *handle() const { return handle_; }
    int dialect() const { return dialect_; }

    // Runs a statement without parameters or result (DDL, fixtures).
    void executeImmediate(Transaction &transaction, const QString &sql);

private:
    Attachment(Firebird::IAttachment *handle, int dialect) : handle_(handle), dialect_(dialect) {}
    Firebird::IAttachment *handle_;
    int dialect_;
};

} // namespace fb
