#include "data/firebird/client.h"

#include "platform/ansi.h"
#include "platform/errors.h"

#include <dlfcn.h>

namespace fb {

using namespace Firebird;

Client::Client(IMaster *m) : master(m), util(m->getUtilInterface()), provider(m->getDispatcher()) {}

IMaster *Client::load(const char *library)
{
    // Never unloaded: the library keeps threads and handlers of its own until the process ends.
    void *handle = dlopen(library, RTLD_NOW | RTLD_GLOBAL);
    if (!handle)
        throw EDatabaseError(QStringLiteral("Unable to load the Firebird client library %1: %2")
                                 .arg(QString::fromLatin1(library), QString::fromLocal8Bit(dlerror())));
    using GetMaster = IMaster *(*)();
    auto get = reinterpret_cast<GetMaster>(dlsym(handle, "fb_get_master_interface"));
    if (!get)
        throw EDatabaseError(QStringLiteral("The library %1 is not a Firebird 3 client: %2")
                                 .arg(QString::fromLatin1(library), QString::fromLocal8Bit(dlerror())));
    return get();
}

namespace {
Client *loaded = nullptr;
}

Client &Client::instance()
{
    if (!loaded)
        loaded = new Client(load("libfbclient.so.2"));
    return *loaded;
}

void Client::shutdown() noexcept
{
    if (!loaded)
        return;
    IStatus *status = loaded->master->getStatus();
    // At most 5 s for the embedded engine to let go of its files; a failure leaves nothing to do.
    CheckStatusWrapper st(status);
    loaded->provider->shutdown(&st, 5000, fb_shutrsn_app_stopped);
    status->dispose();
}

namespace {

// Messages are ASCII with file names in the system's encoding, but a key value quoted from a row or
// an exception's text comes in the connection's Windows-1252.
QString textOf(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    if (text.contains(QChar::ReplacementCharacter))
        text = ansi::decode(bytes);
    return text;
}

} // namespace

QString statusText(const IStatus *status)
{
    QByteArray buffer(8192, '\0');
    const unsigned length = Client::instance().util->formatStatus(buffer.data(), unsigned(buffer.size()),
                                                                  const_cast<IStatus *>(status));
    buffer.truncate(qsizetype(qMin<unsigned>(length, unsigned(buffer.size()))));
    buffer.truncate(qstrnlen(buffer.constData(), size_t(buffer.size())));
    return textOf(buffer).trimmed();
}

std::vector<ServerError> serverErrors(const IStatus *status)
{
    std::vector<ServerError> errors;
    const intptr_t *at = const_cast<IStatus *>(status)->getErrors();
    const auto argument = [&errors](const QString &text) {
        if (!errors.empty())
            errors.back().arguments << text;
    };
    while (at && *at != isc_arg_end) {
        const intptr_t kind = *at++;
        switch (kind) {
        case isc_arg_gds: errors.push_back({long(*at++), {}}); break;
        case isc_arg_string:
        case isc_arg_interpreted: argument(textOf(QByteArray(reinterpret_cast<const char *>(*at++)))); break;
        case isc_arg_cstring: {
            const auto length = qsizetype(*at++);
            argument(textOf(QByteArray(reinterpret_cast<const char *>(*at++), length)));
            break;
        }
        case isc_arg_number: argument(QString::number(*at++)); break;
        default: ++at; break; // a system error number, the SQL state
        }
    }
    return errors;
}

void raise(const FbException &e)
{
    throw EDatabaseError(statusText(e.getStatus()), serverErrors(e.getStatus()));
}

} // namespace fb
