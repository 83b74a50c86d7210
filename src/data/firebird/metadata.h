#pragma once
// The layout of a message (the parameters or the result row of a statement), read once from the
// client's metadata so that rows can be packed and unpacked without further calls.
#include <firebird/Interface.h>

#include <QByteArray>
#include <vector>

namespace fb {

struct Field {
    unsigned type = 0; // SQL_* without the nullable bit
    int subType = 0;
    unsigned length = 0; // bytes
    int scale = 0;
    unsigned charset = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    QByteArray name;     // column name, empty for expressions
    QByteArray alias;    // the name the result gives it
    QByteArray relation; // table it comes from, empty for expressions
};

class Metadata {
public:
    // Takes over the reference.
    explicit Metadata(Firebird::IMessageMetadata *handle);
    ~Metadata();
    Metadata(const Metadata &) = delete;
    Metadata &operator=(const Metadata &) = delete;

    Firebird::IMessageMetadata *handle() const { return handle_; }
    const std::vector<Field> &fields() const { return fields_; }
    unsigned messageLength() const { return length_; }

private:
    Firebird::IMessageMetadata *handle_;
    std::vector<Field> fields_;
    unsigned length_ = 0;
};

} // namespace fb
