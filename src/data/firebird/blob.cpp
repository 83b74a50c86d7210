#include "data/firebird/blob.h"

#include "data/firebird/attachment.h"
#include "data/firebird/client.h"

namespace fb {

using namespace Firebird;

namespace {
// A segment length is a 16-bit count.
constexpr unsigned maxSegment = 65535;

// Lets go of a blob that an error left open.
void drop(IBlob *blob)
{
    endOrRelease(blob, [](IBlob *h, ThrowStatusWrapper *st) { h->cancel(st); });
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
    return guarded([&](ThrowStatusWrapper *st) {
        ISC_QUAD id{};
        IBlob *blob = attachment.handle()->createBlob(st, transaction.handle(), &id, 0, nullptr);
        try {
            for (qsizetype at = 0; at < bytes.size(); at += maxSegment) {
                const auto length = unsigned(qMin<qsizetype>(maxSegment, bytes.size() - at));
                blob->putSegment(st, length, bytes.data() + at);
            }
            blob->close(st);
        } catch (...) {
            drop(blob);
            throw;
        }
        return id;
    });
}

} // namespace fb
