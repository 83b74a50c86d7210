#pragma once
// Values between messages and QVariant: the kinds of data_packet.h on the way out; on the way in a
// message laid out for the values' own kinds, so that the server does the conversions (and reports
// them in its own words).
#include "data/firebird/metadata.h"
#include "platform/data_packet.h"

#include <QByteArray>
#include <QVariant>
#include <memory>
#include <vector>

namespace fb {

class Attachment;
class Transaction;

ColumnDesc columnOf(const Field &field);

// The value of a result column; blobs are read whole within the transaction of the fetch.
QVariant readValue(const Field &field, const unsigned char *message, Attachment &attachment,
                   Transaction &transaction);

// The parameters of one execution. The layout is kept while the values keep their kinds, so that
// a loop of lookups builds it once.
class InputMessage {
public:
    InputMessage();
    ~InputMessage();
    // Lays out and fills the message; blob values are written first, in the given transaction.
    void bind(const Metadata &declared, const std::vector<QVariant> &values, Attachment &attachment,
              Transaction &transaction);
    const Metadata *metadata() const { return layout_.get(); }
    // Forgets the layout (its statement is gone).
    void reset();
    unsigned char *buffer() { return layout_ ? reinterpret_cast<unsigned char *>(buffer_.data()) : nullptr; }

private:
    struct Slot {
        unsigned type, length, charset;
        int scale, subType;
        bool operator==(const Slot &) const = default;
    };
    std::vector<Slot> slots_;
    std::unique_ptr<Metadata> layout_;
    QByteArray buffer_;
};

} // namespace fb
