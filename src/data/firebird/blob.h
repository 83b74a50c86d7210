#pragma once
// Blobs travel whole: read to the last byte, written in segments the server accepts.
#include <firebird/Interface.h>

#include <QByteArray>
#include <QByteArrayView>

namespace fb {

class Attachment;
class Transaction;

QByteArray readBlob(Attachment &attachment, Transaction &transaction, ISC_QUAD id);
ISC_QUAD writeBlob(Attachment &attachment, Transaction &transaction, QByteArrayView bytes);

} // namespace fb
