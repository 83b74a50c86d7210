#pragma once
// TRegistry stand-in. This platform has no registry, so the machine's registry is read from a
// registry export file: the environment variable CONTAVO_REGISTRY names it, else
// /etc/contavo/registry.reg. Read access only: nothing is ever created or written.
// A Windows build can put the real registry behind the same interface.
#include <QString>
#include <cstdint>

using HKEY = std::uintptr_t;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;
constexpr unsigned KEY_READ = 0x20019;

class TRegistry {
public:
    explicit TRegistry(unsigned access = KEY_READ);
    ~TRegistry();
    TRegistry(const TRegistry &) = delete;
    TRegistry &operator=(const TRegistry &) = delete;

    HKEY RootKey = HKEY_LOCAL_MACHINE;

    // Opens a key (a leading backslash starts at the root key); reports success, raises nothing.
    // Without canCreate a missing key is a failure; this stand-in never creates one.
    bool OpenKey(const QString &key, bool canCreate);
    // The value as text: empty when missing or without data; the data up to its first NUL for
    // REG_SZ and REG_EXPAND_SZ (taken as stored); ERegistryException
    // "Invalid data type for '%s'" for any other kind.
    QString ReadString(const QString &name);
    void CloseKey();

    // Where the export file is read from.
    static QString exportPath();

private:
    struct Key;
    Key *key_ = nullptr;
};
