#include "data/firebird/attachment.h"

#include "data/firebird/client.h"
#include "platform/ansi.h"
#include "platform/close_signals.h"

#include <QFile>

namespace fb {

using namespace Firebird;

namespace {

// The database parameter block of an attach or a create; `config` holds firebird.conf lines that
// apply to this attachment alone.
QByteArray databaseParameters(ThrowStatusWrapper *st, const AttachOptions &o, const CreateOptions *create,
                              const char *config = nullptr)
{
    IXpbBuilder *dpb = Client::instance().util->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0);
    try {
        // User, password and role travel as the 8-bit texts the operator typed.
        if (!o.user.isEmpty())
            dpb->insertString(st, isc_dpb_user_name, ansi::encode(o.user).constData());
        if (!o.password.isEmpty())
            dpb->insertString(st, isc_dpb_password, ansi::encode(o.password).constData());
        if (!o.role.isEmpty())
            dpb->insertString(st, isc_dpb_sql_role_name, ansi::encode(o.role).constData());
        if (!o.charset.isEmpty())
            dpb->insertString(st, isc_dpb_lc_ctype, o.charset.toLatin1().constData());
        dpb->insertInt(st, isc_dpb_sql_dialect, o.dialect);
        if (config)
            dpb->insertString(st, isc_dpb_config, config);
        if (create) {
            dpb->insertInt(st, isc_dpb_page_size, create->pageSize);
            dpb->insertInt(st, isc_dpb_force_write, create->forcedWrites ? 1 : 0);
            if (!create->defaultCharset.isEmpty())
                dpb->insertString(st, isc_dpb_set_db_charset, create->defaultCharset.toLatin1().constData());
        }
        QByteArray bytes(reinterpret_cast<const char *>(dpb->getBuffer(st)), qsizetype(dpb->getBufferLength(st)));
        dpb->dispose();
        return bytes;
    } catch (...) {
        dpb->dispose();
        throw;
    }
}

// The client puts handlers of its own on SIGINT and SIGTERM at its first attachment, failed or not;
// they would shut the attachments down under the window and keep the program from ending.
struct SignalsTakenBack {
    ~SignalsTakenBack() { CloseSignals::retake(); }
};

bool hasCode(const EDatabaseError &error, long code)
{
    for (const ServerError &e : error.serverErrors())
        if (e.code == code)
            return true;
    return false;
}

} // namespace

std::unique_ptr<Attachment> Attachment::attach(const AttachOptions &options)
{
    const SignalsTakenBack signalsBack;
    const auto attachWith = [&options](const char *config) {
        return guarded([&](ThrowStatusWrapper *st) {
            const QByteArray dpb = databaseParameters(st, options, nullptr, config);
            IAttachment *a = Client::instance().provider->attachDatabase(
                st, QFile::encodeName(options.database).constData(), unsigned(dpb.size()),
                reinterpret_cast<const unsigned char *>(dpb.constData()));
            return std::unique_ptr<Attachment>(new Attachment(a, options.dialect));
        });
    };
    try {
        return attachWith(nullptr);
    } catch (const EDatabaseError &embedded) {
        // A plain path whose file a running server holds: the embedded engine cannot share it. The
        // client tries the local server by itself, but when that refuses (a wrong login) it reports
        // the engine's refusal, which hides the reason. Once more through the local server alone, so
        // that its answer is the one shown; the company is shared there and the login checked.
        if (!hasCode(embedded, isc_already_opened))
            throw;
        try {
            return attachWith("Providers=Loopback");
        } catch (const EDatabaseError &viaServer) {
            // No local server to go through, or one that met the same refusal: the first says why.
            if (hasCode(viaServer, isc_network_error) || viaServer.message() == embedded.message())
                throw embedded;
            // Either may be the cause: another program holding the company, or a login the server
            // does not know (the engine checks none). The engine's refusal first, then the server's.
            std::vector<ServerError> both = embedded.serverErrors();
            both.insert(both.end(), viaServer.serverErrors().begin(), viaServer.serverErrors().end());
            throw EDatabaseError(embedded.message() + QLatin1Char('\n') + viaServer.message(), std::move(both));
        }
    }
}

std::unique_ptr<Attachment> Attachment::create(const AttachOptions &options, const CreateOptions &create)
{
    const SignalsTakenBack signalsBack;
    return guarded([&](ThrowStatusWrapper *st) {
        const QByteArray dpb = databaseParameters(st, options, &create);
        IAttachment *a = Client::instance().provider->createDatabase(
            st, QFile::encodeName(options.database).constData(), unsigned(dpb.size()),
            reinterpret_cast<const unsigned char *>(dpb.constData()));
        return std::unique_ptr<Attachment>(new Attachment(a, options.dialect));
    });
}

Attachment::~Attachment()
{
    endOrRelease(handle_, [](IAttachment *h, ThrowStatusWrapper *st) { h->detach(st); });
    handle_ = nullptr;
}

void Attachment::detach()
{
    IAttachment *h = handle_;
    handle_ = nullptr;
    Status st;
    try {
        h->detach(st.get());
    } catch (const FbException &e) {
        h->release();
        raise(e);
    }
}

void Attachment::executeImmediate(Transaction &transaction, const QString &sql)
{
    const QByteArray text = ansi::encode(sql);
    guarded([&](ThrowStatusWrapper *st) {
        handle_->execute(st, transaction.handle(), unsigned(text.size()), text.constData(), unsigned(dialect_),
                         nullptr, nullptr, nullptr, nullptr);
    });
}

} // namespace fb
