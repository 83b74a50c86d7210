#pragma once
// A registry export file read into memory: keys by path, values by name, both without regard to
// letter case. Reads the "Windows Registry Editor Version 5.00" form (UTF-16LE with a byte-order
// mark, or UTF-8) and the older "REGEDIT4" form (8-bit text).
#include <QByteArray>
#include <QString>
#include <map>
#include <optional>
#include <vector>

class RegistryFile {
public:
    // Value kinds, numbered as the registry numbers them.
    enum Kind { None = 0, Sz = 1, ExpandSz = 2, Binary = 3, Dword = 4 };

    struct Value {
        QString name;    // as written
        int kind = None;
        QString text;    // a quoted string
        QByteArray data; // dword: and hex forms, as stored
        bool quoted = false;
    };

    // Nothing when the file cannot be read (missing, no regular file, over 16 MB) or is no export
    // (no header). A line that cannot be read is skipped; CR LF, LF and CR alone end a line.
    static std::optional<RegistryFile> load(const QString &path);
    static std::optional<RegistryFile> parse(const QByteArray &bytes);

    // Paths start with the root key's name: "HKEY_LOCAL_MACHINE\Software\...".
    bool hasKey(const QString &path) const;
    const Value *value(const QString &keyPath, const QString &name) const;
    // hex(1)/hex(2) data hold UTF-16LE text in the 5.00 form and 8-bit text in REGEDIT4.
    bool wideHexText() const { return wide_; }

    // Splits a path into its parts and joins them again with single backslashes.
    static QString normalPath(const QString &path);

private:
    // The decoded lines, nothing for one that cannot be decoded; false without a header.
    bool parseLines(const std::vector<std::optional<QString>> &lines);
    bool parseValue(const QString &line, const QString &key);

    std::map<QString, std::map<QString, Value>> keys_; // lower-case path -> lower-case name -> value
    bool wide_ = true;
};
