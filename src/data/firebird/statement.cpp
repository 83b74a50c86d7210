/*
 * Prepares SQL text on an attachment, keeps its kind and both message layouts, and runs it either
 * as a cursor or as a single execution. A cursor is fetched row by row into a caller's buffer laid
 * out as output(). Every client call goes through guarded, so failures surface as EDatabaseError.
 * Closing calls go through endOrRelease, so destructors never raise.
 */
#include "data/firebird/statement.h"

#include "data/firebird/attachment.h"
#include "data/firebird/client.h"
#include "platform/ansi.h"

namespace fb {

using namespace Firebird;

Cursor::~Cursor()
{
    endOrRelease(handle_, [](IResultSet *h, ThrowStatusWrapper *st) { h->close(st); });
}

bool Cursor::fetchNext(unsigned char *buffer)
{
    // RESULT_NO_DATA, the end of the rows, gives false; errors raise instead.
    return guarded([&](ThrowStatusWrapper *st) { return handle_->fetchNext(st, buffer) == IStatus::RESULT_OK; });
}

void Cursor::close()
{
    guarded([&](ThrowStatusWrapper *st) { handle_->close(st); });
    // Cleared only after a successful close, so the destructor does not close twice; when close
    // raises, the handle stays for the destructor to end.
    handle_ = nullptr;
}

Statement::Statement(Attachment &attachment, Transaction &transaction, const QString &sql) : attachment_(attachment)
{
    // Statement texts are 8-bit like the data they carry.
    const QByteArray text = ansi::encode(sql);
    guarded([&](ThrowStatusWrapper *st) {
        handle_ = attachment.handle()->prepare(st, transaction.handle(), unsigned(text.size()), text.constData(),
                                               unsigned(attachment.dialect()), IStatement::PREPARE_PREFETCH_METADATA);
        // The constructor has not finished, so the destructor will not free a handle prepared
        // here; it is released by hand if reading its kind or layouts fails.
        try {
            type_ = handle_->getType(st);
            input_ = std::make_unique<Metadata>(handle_->getInputMetadata(st));
            output_ = std::make_unique<Metadata>(handle_->getOutputMetadata(st));
        } catch (...) {
            input_.reset();
            output_.reset();
            handle_->release();
            handle_ = nullptr;
            throw;
        }
    });
}

Statement::~Statement()
{
    // The layouts go first, so no metadata reference outlives the statement handle it was taken
    // from.
    input_.reset();
    output_.reset();
    endOrRelease(handle_, [](IStatement *h, ThrowStatusWrapper *st) { h->free(st); });
}

bool Statement::returnsCursor() const
{
    return type_ == isc_info_sql_stmt_select || type_ == isc_info_sql_stmt_select_for_upd;
}

bool Statement::returnsOneRow() const
{
    return type_ == isc_info_sql_stmt_exec_procedure && !output_->fields().empty();
}

std::unique_ptr<Cursor> Statement::openCursor(Transaction &transaction, const Metadata *in, unsigned char *inBuffer)
{
    return guarded([&](ThrowStatusWrapper *st) {
        IResultSet *rs = handle_->openCursor(st, transaction.handle(), in ? in->handle() : nullptr, inBuffer,
                                             output_->handle(), 0);
        return std::make_unique<Cursor>(rs);
    });
}

void Statement::execute(Transaction &transaction, const Metadata *in, unsigned char *inBuffer, unsigned char *outBuffer)
{
    guarded([&](ThrowStatusWrapper *st) {
        handle_->execute(st, transaction.handle(), in ? in->handle() : nullptr, inBuffer,
                         outBuffer ? output_->handle() : nullptr, outBuffer);
    });
}

quint64 Statement::affectedRecords()
{
    return guarded([&](ThrowStatusWrapper *st) { return quint64(handle_->getAffectedRecords(st)); });
}

} // namespace fb
