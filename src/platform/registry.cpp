/*
 * A registry reader over an export file: the file is loaded lazily on the first OpenKey and kept
 * in Key together with the full path of the open key. OpenKey resolves a key against the root's
 * name or the currently open key, ReadString reads from the key last opened successfully, and
 * CloseKey forgets it, so ReadString before a successful OpenKey returns empty text.
 */
#include "platform/registry.h"

#include "platform/ansi.h"
#include "platform/errors.h"
#include "platform/registry_file.h"


struct TRegistry::Key {
    // Kept apart from file so that a failed load is not retried on later OpenKey calls.
    bool loaded = false;
    std::optional<RegistryFile> file;
    QString current; // full path of the open key; empty when none is open
};

namespace {

QString rootName(HKEY root)
{
    switch (root) {
    case 0x80000000: return QStringLiteral("HKEY_CLASSES_ROOT");
    case 0x80000001: return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case 0x80000003: return QStringLiteral("HKEY_USERS");
    case 0x80000005: return QStringLiteral("HKEY_CURRENT_CONFIG");
    // Any other root gives an empty name, which makes every OpenKey fail.
    default: return {};
    }
}

// The text of hex(1)/hex(2) data, up to its first NUL.
QString storedText(const QByteArray &data, bool wide)
{
    if (!wide) {
        const qsizetype nul = data.indexOf('\0');
        return ansi::decode(nul < 0 ? data : data.left(nul));
    }
    QString out;
    // Bytes pair up little-endian and an odd last byte is dropped: 41 00 42 00 00 00 gives "AB".
    for (qsizetype i = 0; i + 1 < data.size(); i += 2) {
        const char16_t c = char16_t(uchar(data[i]) | (uchar(data[i + 1]) << 8));
        if (c == 0)
            break;
        out += QChar(c);
    }
    return out;
}

} // namespace

TRegistry::TRegistry(unsigned access) : key_(new Key)
{
    (void)access; // read access is all this stand-in has
}

TRegistry::~TRegistry()
{
    delete key_;
}

QString TRegistry::exportPath()
{
    const QString fromEnv = qEnvironmentVariable("CONTAVO_REGISTRY");
    return fromEnv.isEmpty() ? QStringLiteral("/etc/contavo/registry.reg") : fromEnv;
}

bool TRegistry::OpenKey(const QString &key, bool canCreate)
{
    (void)canCreate; // nothing is ever created: a missing key fails either way
    if (!key_->loaded) {
        key_->file = RegistryFile::load(exportPath());
        key_->loaded = true;
    }
    const QString root = rootName(RootKey);
    if (!key_->file || root.isEmpty())
        return false;
    QString path;
    // With current "HKEY_LOCAL_MACHINE\Software\A", key "B" gives "...\A\B", while "\Software\C"
    // gives "HKEY_LOCAL_MACHINE\\Software\C", which normalPath reduces to single backslashes.
    if (key.startsWith(QLatin1Char('\\')) || key_->current.isEmpty())
        path = root + QLatin1Char('\\') + key;
    else
        path = key_->current + QLatin1Char('\\') + key;
    path = RegistryFile::normalPath(path);
    // On failure the open key stays as it was.
    if (!key_->file->hasKey(path))
        return false;
    key_->current = path;
    return true;
}

QString TRegistry::ReadString(const QString &name)
{
    if (key_->current.isEmpty() || !key_->file)
        return {};
    const RegistryFile::Value *v = key_->file->value(key_->current, name);
    if (!v)
        return {};
    // A quoted string is cut at its first NUL character.
    if (v->quoted)
        return v->text.section(QChar(0), 0, 0);
    if (v->data.isEmpty())
        return {}; // no data: empty whatever the kind
    if (v->kind == RegistryFile::Sz || v->kind == RegistryFile::ExpandSz)
        return storedText(v->data, key_->file->wideHexText());
    // Dword, Binary and any other kind with data reach this throw.
    throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
}

void TRegistry::CloseKey()
{
    key_->current.clear();
}
