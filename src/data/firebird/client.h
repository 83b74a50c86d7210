#pragma once
// The Firebird client library, loaded with dlopen at the first connection, and the translation
// of its failures into our database error.
#include "platform/errors.h"

#include <firebird/Interface.h>

#include <QString>
#include <utility>
#include <vector>

namespace fb {

class Client {
public:
    // The loaded client; loads libfbclient.so.2 on first use. A missing library raises EDatabaseError
    // and is tried again on the next call.
    static Client &instance();
    // Loads the named library and returns its master interface; EDatabaseError when it cannot.
    static Firebird::IMaster *load(const char *library);
    // Closes what the loaded client still holds (its sockets, the embedded engine's files), as its
    // own exit handler would; nothing when it was never loaded. No attachment may be made after it.
    static void shutdown() noexcept;

    Firebird::IMaster *master;
    Firebird::IUtil *util;
    Firebird::IProvider *provider;

private:
    explicit Client(Firebird::IMaster *m);
};

// The server's text of a failed call, lines joined by "\n-" as the client formats them.
QString statusText(const Firebird::IStatus *status);
// The errors of a failed call's status with what each names, in their order (the main one first).
std::vector<ServerError> serverErrors(const Firebird::IStatus *status);
[[noreturn]] void raise(const Firebird::FbException &e);

// A status for the calls of one operation; owns the status object of the client.
class Status {
public:
    Status() : wrapper_(Client::instance().master->getStatus()) {}
    ~Status() { wrapper_.dispose(); }
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;
    Firebird::ThrowStatusWrapper *get() { return &wrapper_; }

private:
    Firebird::ThrowStatusWrapper wrapper_;
};

// Runs calls that take a status; a failure becomes EDatabaseError with the server's text.
template <typename F>
auto guarded(F &&work)
{
    Status status;
    try {
        return std::forward<F>(work)(status.get());
    } catch (const Firebird::FbException &e) {
        raise(e);
    }
}

// Ends a handle with its closing call (close, free, detach, rollback, cancel). When that call fails,
// the connection is gone and there is nothing left to end: the handle is only let go of.
// Never raises, so destructors can use it.
template <typename Handle, typename End>
void endOrRelease(Handle *handle, End &&end) noexcept
{
    if (!handle)
        return;
    Status status;
    try {
        std::forward<End>(end)(handle, status.get());
    } catch (const Firebird::FbException &) {
        handle->release();
    }
}

} // namespace fb
