/*
 * Reads and writes Firebird blobs through an attachment and a transaction, in segments of at most
 * 65535 bytes. readBlob appends segments into one byte array. writeBlob pulls bytes from a
 * BlobSource one segment at a time, so it holds only one segment's buffer, then reopens the blob
 * to check that the stored length equals the count sent. Byte arrays go through WholeBytes, which
 * hands out a view's bytes. On an error, any blob left open is dropped before the error passes on.
 */
#include "data/firebird/blob.h"

#include "data/blob_source.h"
#include "data/firebird/attachment.h"
#include "data/firebird/client.h"
#include "data/firebird/transaction.h"

#include <cstring>

namespace fb {

using namespace Firebird;

namespace {
// A segment length is a 16-bit count.
constexpr unsigned maxSegment = 65535;

// Lets go of a blob that an error left open.
void drop(IBlob *blob)
{
    // Cancelling rather than closing discards what an unfinished blob holds.
    endOrRelease(blob, [](IBlob *h, ThrowStatusWrapper *st) { h->cancel(st); });
}

// The whole bytes of a byte array, as one source.
class WholeBytes : public BlobSource {
public:
    explicit WholeBytes(QByteArrayView bytes) : bytes_(bytes) {}
    qsizetype read(char *into, qsizetype room) override
    {
        // Hands out the remaining bytes, capped at room. For 100000 bytes with a 65535 room, reads
        // return 65535, then 34465, then 0, and the 0 ends the writer's loop.
        const qsizetype n = qMin(room, bytes_.size() - at_);
        if (n > 0)
            std::memcpy(into, bytes_.data() + at_, size_t(n));
        at_ += n;
        return n;
    }
    // An empty name makes a length-mismatch error say "a value".
    QString name() const override { return {}; }

private:
    QByteArrayView bytes_;
    qsizetype at_ = 0;
};

// The blob's length as the database counts it.
quint64 totalLength(IBlob *blob, ThrowStatusWrapper *st)
{
    const unsigned char items[] = {isc_info_blob_total_length};
    unsigned char answer[32] = {};
    blob->getInfo(st, sizeof items, items, sizeof answer, answer);
    // item, 2-byte length, value; numbers little-endian.
    const unsigned char *at = answer;
    // Each entry has an item byte and a 2-byte length; the loop stops at isc_info_end or when a
    // header or value would run past the buffer. For a length of 4,0 and value bytes
    // 0x10,0x27,0,0, the loop below builds 0x2710, which is 10000.
    while (at + 3 <= answer + sizeof answer && *at != isc_info_end) {
        const unsigned item = *at;
        const unsigned length = unsigned(at[1]) | unsigned(at[2]) << 8;
        at += 3;
        if (at + length > answer + sizeof answer)
            break;
        if (item == isc_info_blob_total_length) {
            quint64 value = 0;
            for (unsigned i = length; i-- > 0;)
                value = value << 8 | at[i];
            return value;
        }
        at += length;
    }
    throw EDatabaseError(QStringLiteral("The server did not report the length of a blob"));
}

// The length of a written blob as the database holds it, read back within its transaction.
quint64 storedLength(Attachment &attachment, Transaction &transaction, ISC_QUAD id, ThrowStatusWrapper *st)
{
    // Opened by id in the same transaction, because the new blob is not yet committed.
    IBlob *blob = attachment.handle()->openBlob(st, transaction.handle(), &id, 0, nullptr);
    try {
        const quint64 length = totalLength(blob, st);
        blob->close(st);
        return length;
    } catch (...) {
        drop(blob);
        throw;
    }
}

} // namespace

QByteArray readBlob(Attachment &attachment, Transaction &transaction, ISC_QUAD id)
{
    return guarded([&](ThrowStatusWrapper *st) {
        IBlob *blob = attachment.handle()->openBlob(st, transaction.handle(), &id, 0, nullptr);
        QByteArray bytes;
        try {
            QByteArray chunk(qsizetype(maxSegment), Qt::Uninitialized);
            for (;;) {
                unsigned got = 0;
                const int result = blob->getSegment(st, maxSegment, chunk.data(), &got);
                // A full segment and a partial one both carry bytes to keep; any other result ends
                // the read.
                if (result != IStatus::RESULT_OK && result != IStatus::RESULT_SEGMENT)
                    break;
                bytes.append(chunk.constData(), qsizetype(got));
            }
            blob->close(st);
        } catch (...) {
            drop(blob);
            throw;
        }
        return bytes;
    });
}

ISC_QUAD writeBlob(Attachment &attachment, Transaction &transaction, QByteArrayView bytes)
{
    // The view is not copied, so bytes must stay valid until writeBlob returns.
    WholeBytes source(bytes);
    return writeBlob(attachment, transaction, source);
}

ISC_QUAD writeBlob(Attachment &attachment, Transaction &transaction, BlobSource &source)
{
    return guarded([&](ThrowStatusWrapper *st) {
        ISC_QUAD id{};
        IBlob *blob = attachment.handle()->createBlob(st, transaction.handle(), &id, 0, nullptr);
        try {
            // One segment's room, whatever the size of the value.
            QByteArray segment(qsizetype(maxSegment), Qt::Uninitialized);
            quint64 written = 0;
            for (;;) {
                const qsizetype got = source.read(segment.data(), segment.size());
                // A zero or negative count ends the value.
                if (got <= 0)
                    break;
                blob->putSegment(st, unsigned(got), segment.constData());
                written += quint64(got);
            }
            blob->close(st);
            // Cleared so that the catch below does not drop a blob that is already closed.
            blob = nullptr;
            // Asked of the closed blob: a remote client holds back the last bytes until the close.
            const quint64 held = storedLength(attachment, transaction, id, st);
            // For example, 100000 bytes sent but only 65535 held gives "Cannot store "x" whole:
            // the database holds 65535 of its 100000 bytes".
            if (held != written) {
                const QString what = source.name().isEmpty() ? QStringLiteral("a value")
                                                             : QStringLiteral("\"%1\"").arg(source.name());
                throw EDatabaseError(QStringLiteral("Cannot store %1 whole: the database holds %2 of its %3 bytes")
                                         .arg(what).arg(held).arg(written));
            }
        } catch (...) {
            drop(blob);
            throw;
        }
        // The caller uses this id to refer to the stored value, for example as a parameter.
        return id;
    });
}

} // namespace fb
