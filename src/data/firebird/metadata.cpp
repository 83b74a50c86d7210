/*
 * Copies each field's layout out of the client's message metadata once, at construction, so later
 * packing and unpacking read plain vectors. The metadata reference itself is kept for calls that
 * must hand it back to the client.
 */
#include "data/firebird/metadata.h"

#include "data/firebird/client.h"

namespace fb {

using namespace Firebird;

Metadata::Metadata(IMessageMetadata *handle) : handle_(handle)
{
    try {
        guarded([&](ThrowStatusWrapper *st) {
            const unsigned count = handle_->getCount(st);
            fields_.resize(count);
            for (unsigned i = 0; i < count; ++i) {
                Field &f = fields_[i];
                f.type = handle_->getType(st, i) & ~1u;
                f.subType = handle_->getSubType(st, i);
                f.length = handle_->getLength(st, i);
                f.scale = handle_->getScale(st, i);
                f.charset = handle_->getCharSet(st, i);
                f.offset = handle_->getOffset(st, i);
                f.nullOffset = handle_->getNullOffset(st, i);
                f.name = handle_->getField(st, i);
                f.alias = handle_->getAlias(st, i);
                f.relation = handle_->getRelation(st, i);
            }
            length_ = handle_->getMessageLength(st);
        });
    } catch (...) {
        // A throwing constructor runs no destructor, so the reference taken over must be released
        // here before the failure passes on.
        handle_->release();
        throw;
    }
}

Metadata::~Metadata()
{
    handle_->release();
}

} // namespace fb
