#include "data/firebird/transaction.h"

#include "data/firebird/attachment.h"
#include "data/firebird/client.h"

namespace fb {

using namespace Firebird;

namespace {

// The parameter block as the client's builder writes it: the version, then one byte per option.
// Written directly, since a run starts a transaction for every stored picture.
struct Tpb {
    unsigned char bytes[5];
    unsigned length = 0;
    void add(unsigned char tag) { bytes[length++] = tag; }
};

Tpb tpbOf(const TransactionOptions &options)
{
    Tpb tpb;
    tpb.add(isc_tpb_version3);
    if (options.isolation == TransactionOptions::Isolation::Concurrency) {
        tpb.add(isc_tpb_concurrency);
    } else {
        tpb.add(isc_tpb_read_committed);
        tpb.add(options.recordVersion ? isc_tpb_rec_version : isc_tpb_no_rec_version);
    }
    tpb.add(options.wait ? isc_tpb_wait : isc_tpb_nowait);
    tpb.add(options.readOnly ? isc_tpb_read : isc_tpb_write);
    return tpb;
}

} // namespace

Transaction::Transaction(Attachment &attachment, const TransactionOptions &options)
{
    const Tpb tpb = tpbOf(options);
    handle_ = guarded([&](ThrowStatusWrapper *st) {
        return attachment.handle()->startTransaction(st, tpb.length, tpb.bytes);
    });
}

Transaction::~Transaction()
{
    // Dropped while running: an error ended the work, undo it.
    endOrRelease(handle_, [](ITransaction *h, ThrowStatusWrapper *st) { h->rollback(st); });
    handle_ = nullptr;
}

void Transaction::commit()
{
    guarded([&](ThrowStatusWrapper *st) { handle_->commit(st); });
    handle_ = nullptr;
}

void Transaction::rollback()
{
    guarded([&](ThrowStatusWrapper *st) { handle_->rollback(st); });
    handle_ = nullptr;
}

} // namespace fb
