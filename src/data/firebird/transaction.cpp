#include "data/firebird/transaction.h"

#include "data/firebird/attachment.h"
#include "data/firebird/client.h"

namespace fb {

using namespace Firebird;

Transaction::Transaction(Attachment &attachment, const TransactionOptions &options)
{
    handle_ = guarded([&](ThrowStatusWrapper *st) {
        IXpbBuilder *tpb = Client::instance().util->getXpbBuilder(st, IXpbBuilder::TPB, nullptr, 0);
        try {
            if (options.isolation == TransactionOptions::Isolation::Concurrency) {
                tpb->insertTag(st, isc_tpb_concurrency);
            } else {
                tpb->insertTag(st, isc_tpb_read_committed);
                tpb->insertTag(st, options.recordVersion ? isc_tpb_rec_version : isc_tpb_no_rec_version);
            }
            tpb->insertTag(st, options.wait ? isc_tpb_wait : isc_tpb_nowait);
            tpb->insertTag(st, options.readOnly ? isc_tpb_read : isc_tpb_write);
            ITransaction *t = attachment.handle()->startTransaction(st, tpb->getBufferLength(st), tpb->getBuffer(st));
            tpb->dispose();
            return t;
        } catch (...) {
            tpb->dispose();
            throw;
        }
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
