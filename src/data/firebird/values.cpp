/*
 * Converts between QVariant values and the client's raw message buffers, whose layouts come from
 * Metadata. columnOf describes a result column in the program's own field kinds, and readValue
 * unpacks one field of a fetched row, reading blobs whole within the given transaction.
 * InputMessage::bind picks a transport kind for each parameter from its value, builds a matching
 * layout with the client's metadata builder, then packs the values, writing blob parameters first.
 * The layout, the chosen kinds and the buffer persist between binds and are reused while the kinds
 * stay the same.
 */
#include "data/firebird/values.h"

#include "data/blob_source.h"
#include "data/firebird/attachment.h"
#include "data/firebird/blob.h"
#include "data/firebird/client.h"
#include "platform/ansi.h"
#include "platform/errors.h"

#include <QDateTime>
#include <cmath>
#include <cstring>

namespace fb {

using namespace Firebird;

namespace {

// Fields sit at arbitrary offsets inside a byte buffer, so values are copied out and in with
// memcpy rather than read through a cast pointer.
template <typename T>
T load(const unsigned char *at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <typename T>
void store(unsigned char *at, T value)
{
    std::memcpy(at, &value, sizeof value);
}

// Only the low byte names the character set; declared lengths are in bytes and are divided by this
// to give characters.
int bytesPerChar(unsigned charset)
{
    switch (charset & 0xFF) {
    case 4: return 4; // UTF8
    case 3: return 3; // UNICODE_FSS
    default: return 1;
    }
}

bool isText(unsigned type) { return type == SQL_TEXT || type == SQL_VARYING; }

QDate dateOf(ISC_DATE value)
{
    unsigned y = 0, m = 0, d = 0;
    Client::instance().util->decodeDate(value, &y, &m, &d);
    return QDate(int(y), int(m), int(d));
}

QTime timeOf(ISC_TIME value)
{
    unsigned h = 0, m = 0, s = 0, fractions = 0; // fractions of 1/10000 s
    Client::instance().util->decodeTime(value, &h, &m, &s, &fractions);
    // Fractions of 1/10000 s become milliseconds: 12345 fractions give 1234 ms, the last digit
    // dropped.
    return QTime(int(h), int(m), int(s), int(fractions / 10));
}

QVariant scaled(qlonglong raw, int scale)
{
    // A negative scale counts decimal places: raw 12345 with scale -2 gives 12345 / 10^2 = 123.45,
    // as a double.
    return double(raw) / std::pow(10.0, -scale);
}

} // namespace

ColumnDesc columnOf(const Field &f)
{
    ColumnDesc c;
    c.name = QString::fromUtf8(f.alias.isEmpty() ? f.name : f.alias);
    switch (f.type) {
    case SQL_TEXT:
        c.type = FieldType::FixedChar;
        // Size is in characters: a 40-byte column in UTF8 reports 10.
        c.size = int(f.length) / bytesPerChar(f.charset);
        break;
    case SQL_VARYING:
        c.type = FieldType::String;
        c.size = int(f.length) / bytesPerChar(f.charset);
        break;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // A negative scale marks an exact decimal stored as a scaled integer; its precision is the
        // most full digits the storage width holds, 4, 9 or 18.
        if (f.scale < 0) {
            c.type = FieldType::FMTBcd;
            c.precision = f.type == SQL_SHORT ? 4 : f.type == SQL_LONG ? 9 : 18;
            c.scale = -f.scale;
        } else {
            c.type = f.type == SQL_SHORT ? FieldType::Smallint
                   : f.type == SQL_LONG  ? FieldType::Integer
                                         : FieldType::Largeint;
        }
        break;
    case SQL_BOOLEAN: c.type = FieldType::Smallint; break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: c.type = FieldType::Float; break;
    case SQL_TYPE_DATE: c.type = FieldType::Date; break;
    case SQL_TYPE_TIME: c.type = FieldType::Time; break;
    case SQL_TIMESTAMP: c.type = FieldType::TimeStamp; break;
    // Subtype 1 is a text blob, read back as a decoded string; any other subtype stays raw bytes.
    case SQL_BLOB: c.type = f.subType == 1 ? FieldType::Memo : FieldType::Blob; break;
    default: c.type = FieldType::Blob; break; // arrays: not read
    }
    return c;
}

QVariant readValue(const Field &f, const unsigned char *message, Attachment &attachment, Transaction &transaction)
{
    // A nonzero null indicator means NULL, returned as an invalid QVariant whatever the field's
    // kind.
    if (load<short>(message + f.nullOffset) != 0)
        return {};
    const unsigned char *at = message + f.offset;
    switch (f.type) {
    // Fixed-width text is decoded over its whole declared length, with nothing trimmed.
    case SQL_TEXT: return ansi::decode(QByteArrayView(at, qsizetype(f.length)));
    // A 2-byte length comes first, then that many bytes: length 3 followed by abc reads as abc.
    case SQL_VARYING: return ansi::decode(QByteArrayView(at + 2, qsizetype(load<quint16>(at))));
    case SQL_SHORT: return f.scale < 0 ? scaled(load<qint16>(at), f.scale) : QVariant(int(load<qint16>(at)));
    case SQL_LONG: return f.scale < 0 ? scaled(load<qint32>(at), f.scale) : QVariant(int(load<qint32>(at)));
    case SQL_INT64:
        return f.scale < 0 ? scaled(load<qint64>(at), f.scale) : QVariant(qlonglong(load<qint64>(at)));
    case SQL_BOOLEAN: return int(*at != 0);
    case SQL_FLOAT: return double(load<float>(at));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return load<double>(at);
    case SQL_TYPE_DATE: return dateOf(load<ISC_DATE>(at));
    case SQL_TYPE_TIME: return timeOf(load<ISC_TIME>(at));
    case SQL_TIMESTAMP: {
        const auto ts = load<ISC_TIMESTAMP>(at);
        return QDateTime(dateOf(ts.timestamp_date), timeOf(ts.timestamp_time));
    }
    case SQL_BLOB: {
        // The quad is only the blob's id; its bytes are read in full in the same transaction, so
        // each blob costs one complete read per row.
        const QByteArray bytes = readBlob(attachment, transaction, load<ISC_QUAD>(at));
        if (f.subType == 1)
            return ansi::decode(bytes);
        return bytes;
    }
    default: return {};
    }
}

InputMessage::InputMessage() = default;
InputMessage::~InputMessage() = default;

void InputMessage::reset()
{
    // Dropping the layout forces the next bind to build a new one even when the kinds repeat.
    layout_.reset();
    slots_.clear();
    buffer_.clear();
}

namespace {
// Kinds that always convert to a number; asked before the slower general question.
bool isInteger(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Bool: return true;
    default: return false;
    }
}
} // namespace

void InputMessage::bind(const Metadata &declared, const std::vector<QVariant> &values, Attachment &attachment,
                        Transaction &transaction)
{
    const auto &fields = declared.fields();
    // Every declared parameter needs exactly one value; a count mismatch raises before anything is
    // built.
    if (values.size() != fields.size())
        throw EDatabaseError(QStringLiteral("The statement takes %1 parameters, %2 were given")
                                 .arg(fields.size()).arg(values.size()));
    if (fields.empty()) {
        layout_.reset();
        return;
    }

    // The kind each value travels as; texts are sent as the connection's 8-bit bytes.
    std::vector<Slot> wanted(fields.size());
    std::vector<QByteArray> texts(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field &d = fields[i];
        const QVariant &v = values[i];
        // Each slot starts as the declared kind and is replaced below when the value travels as
        // another kind.
        Slot s{d.type, d.length, d.charset, d.scale, d.subType};
        // A stream of bytes can only be written as a blob; any other column refuses it before
        // anything is sent.
        if (v.typeId() == qMetaTypeId<BlobSource *>() && d.type != SQL_BLOB)
            throw EDatabaseError(QStringLiteral("Parameter %1 is no blob and cannot take a stream of bytes").arg(i + 1));
        // NULL needs no conversion and blobs are written separately, so both keep the declared
        // kind.
        if (v.isNull() || d.type == SQL_BLOB) {
            // declared kind as it is
        } else if (v.typeId() == QMetaType::QByteArray || v.typeId() == QMetaType::QString
                   || (!isInteger(v.typeId()) && !v.canConvert<double>()) || v.typeId() == QMetaType::QChar) {
            // Byte arrays pass as they are; everything else on this branch becomes its string form
            // encoded to 8-bit bytes.
            texts[i] = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : ansi::encode(v.toString());
            const auto n = unsigned(texts[i].size());
            // A text longer than the column still travels whole: the server reports the truncation.
            const unsigned room = isText(d.type) ? qMax(d.length, n) : qMax(32u, n);
            // The column's character set is kept only for text columns; the length is at least 1,
            // so an empty text against a zero-length column still has a slot.
            s = Slot{SQL_VARYING, qMax(room, 1u), isText(d.type) ? d.charset : 0u, 0, 0};
        } else {
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
            // Integers up to 32 bits travel as a 32-bit integer; unsigned 32-bit and anything
            // wider need 64 bits.
            case QMetaType::Bool: s = Slot{SQL_LONG, 4, 0, 0, 0}; break;
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Long:
            case QMetaType::ULong: s = Slot{SQL_INT64, 8, 0, 0, 0}; break;
            case QMetaType::QDate: s = Slot{SQL_TYPE_DATE, 4, 0, 0, 0}; break;
            case QMetaType::QTime: s = Slot{SQL_TYPE_TIME, 4, 0, 0, 0}; break;
            case QMetaType::QDateTime: s = Slot{SQL_TIMESTAMP, 8, 0, 0, 0}; break;
            default: s = Slot{SQL_DOUBLE, 8, 0, 0, 0}; break;
            }
        }
        wanted[i] = s;
    }

    // The builder round trip is skipped while the kinds match the previous bind's, so repeated
    // inserts reuse the layout and the buffer.
    if (!layout_ || wanted != slots_) {
        layout_.reset();
        guarded([&](ThrowStatusWrapper *st) {
            IMetadataBuilder *builder = declared.handle()->getBuilder(st);
            try {
                for (unsigned i = 0; i < wanted.size(); ++i) {
                    // The nullable bit is set on every slot, giving each one a null indicator for
                    // NULL values.
                    builder->setType(st, i, wanted[i].type | 1u);
                    builder->setSubType(st, i, wanted[i].subType);
                    builder->setLength(st, i, wanted[i].length);
                    builder->setScale(st, i, wanted[i].scale);
                    builder->setCharSet(st, i, wanted[i].charset);
                }
                layout_ = std::make_unique<Metadata>(builder->getMetadata(st));
                // The builder is released on both paths; Metadata takes over the reference that
                // getMetadata returns.
                builder->release();
            } catch (...) {
                builder->release();
                throw;
            }
        });
        slots_ = wanted;
        buffer_ = QByteArray(qsizetype(layout_->messageLength()), '\0');
    }

    auto *msg = reinterpret_cast<unsigned char *>(buffer_.data());
    // Zeroing clears the previous bind's null indicators as well as its data, since a zero
    // indicator means not null.
    std::memset(msg, 0, size_t(buffer_.size()));
    const auto &out = layout_->fields();
    IUtil *util = Client::instance().util;
    for (size_t i = 0; i < out.size(); ++i) {
        const Field &f = out[i];
        const QVariant &v = values[i];
        if (v.isNull()) {
            store<short>(msg + f.nullOffset, -1);
            continue;
        }
        unsigned char *at = msg + f.offset;
        switch (f.type) {
        case SQL_VARYING:
            store<quint16>(at, quint16(texts[i].size()));
            std::memcpy(at + 2, texts[i].constData(), size_t(texts[i].size()));
            break;
        case SQL_LONG: store<qint32>(at, qint32(v.toInt())); break;
        case SQL_INT64: store<qint64>(at, qint64(v.toLongLong())); break;
        case SQL_DOUBLE: store<double>(at, v.toDouble()); break;
        case SQL_TYPE_DATE: {
            const QDate d = v.toDate();
            store<ISC_DATE>(at, util->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day())));
            break;
        }
        case SQL_TYPE_TIME: {
            const QTime t = v.toTime();
            store<ISC_TIME>(at, util->encodeTime(unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()),
                                                 unsigned(t.msec()) * 10));
            break;
        }
        case SQL_TIMESTAMP: {
            const QDateTime dt = v.toDateTime();
            ISC_TIMESTAMP ts;
            ts.timestamp_date = util->encodeDate(unsigned(dt.date().year()), unsigned(dt.date().month()),
                                                 unsigned(dt.date().day()));
            ts.timestamp_time = util->encodeTime(unsigned(dt.time().hour()), unsigned(dt.time().minute()),
                                                 unsigned(dt.time().second()), unsigned(dt.time().msec()) * 10);
            store<ISC_TIMESTAMP>(at, ts);
            break;
        }
        case SQL_BLOB: {
            // Blobs are created in the transaction before the statement runs, and only their ids
            // go into the message; a source's failure passes through with its blob cancelled.
            if (v.typeId() == qMetaTypeId<BlobSource *>()) {
                store<ISC_QUAD>(at, writeBlob(attachment, transaction, *v.value<BlobSource *>()));
                break;
            }
            const QByteArray bytes =
                v.typeId() == QMetaType::QByteArray ? v.toByteArray() : ansi::encode(v.toString());
            store<ISC_QUAD>(at, writeBlob(attachment, transaction, bytes));
            break;
        }
        default:
            throw EDatabaseError(QStringLiteral("Unsupported parameter kind %1").arg(f.type));
        }
    }
}

} // namespace fb
