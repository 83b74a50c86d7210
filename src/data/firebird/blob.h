#pragma once
// Blobs travel whole: read to the last byte, written in segments the server accepts.
#include <firebird/Interface.h>

#include <QByteArray>
#include <QByteArrayView>

class BlobSource;

namespace fb {

class Attachment;
class Transaction;

QByteArray readBlob(Attachment &attachment, Transaction &transaction, ISC_QUAD id);
// Both check, once the blob is closed, that the database holds as many bytes as were written
// (EDatabaseError otherwise: a length past what a blob can count wraps silently).
ISC_QUAD writeBlob(Attachment &attachment, Transaction &transaction, QByteArrayView bytes);
// Each piece is written as it is read; what the source raises passes through, the blob cancelled.
ISC_QUAD writeBlob(Attachment &attachment, Transaction &transaction, BlobSource &source);

} // namespace fb
