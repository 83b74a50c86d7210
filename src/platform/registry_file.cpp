#include "platform/registry_file.h"

#include "platform/ansi.h"
#include "platform/small_file.h"

#include <QStringDecoder>
#include <QStringList>
#include <utility>
#include <vector>

namespace {

const QString kHeader5 = QStringLiteral("Windows Registry Editor Version 5.00");
const QString kHeader4 = QStringLiteral("REGEDIT4");

const QStringList kRoots = {QStringLiteral("HKEY_CLASSES_ROOT"), QStringLiteral("HKEY_CURRENT_USER"),
                            QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("HKEY_USERS"),
                            QStringLiteral("HKEY_CURRENT_CONFIG")};

// Reads a quoted string at `pos` (on its opening quote); only \\ and \" are escapes.
std::optional<QString> quoted(const QString &line, qsizetype &pos)
{
    QString out;
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line.at(pos);
        if (c == QLatin1Char('"')) {
            ++pos;
            return out;
        }
        if (c == QLatin1Char('\\')) {
            if (++pos >= line.size())
                return std::nullopt;
            const QChar e = line.at(pos);
            if (e != QLatin1Char('\\') && e != QLatin1Char('"'))
                return std::nullopt;
            out += e;
        } else {
            out += c;
        }
    }
    return std::nullopt; // no closing quote
}

std::optional<QByteArray> hexBytes(const QString &text)
{
    QByteArray out;
    const QString compact = QString(text).remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
    if (compact.isEmpty())
        return out;
    for (const QString &part : compact.split(QLatin1Char(','))) {
        bool ok = false;
        const uint b = part.toUInt(&ok, 16);
        if (!ok || part.size() > 2 || b > 0xFF)
            return std::nullopt;
        out.append(char(b));
    }
    return out;
}

// A value line split into its name (empty for the key's default value, "@") and the data after
// "=", both trimmed; nothing when the line is no value.
std::optional<std::pair<QString, QString>> splitValue(const QString &line)
{
    qsizetype pos = 0;
    QString name;
    if (line.startsWith(QLatin1Char('@'))) {
        pos = 1;
    } else if (line.startsWith(QLatin1Char('"'))) {
        const auto n = quoted(line, pos);
        if (!n)
            return std::nullopt;
        name = *n;
    } else {
        return std::nullopt;
    }
    const QString rest = line.mid(pos).trimmed();
    if (!rest.startsWith(QLatin1Char('=')))
        return std::nullopt;
    return std::pair{name, rest.mid(1).trimmed()};
}

bool isHexValue(const QString &line)
{
    const auto value = splitValue(line);
    return value && value->second.startsWith(QLatin1String("hex"), Qt::CaseInsensitive);
}

// Far beyond any real export of the suite's keys; anything larger is not one.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

// The lines of a text whose code units are `unit` bytes wide (1: 8-bit or UTF-8, 2: UTF-16LE),
// split on whole units: CR LF, LF and CR alone each end one. An odd byte at the end of UTF-16
// stays with the last line.
std::vector<QByteArray> splitLines(const QByteArray &bytes, qsizetype unit)
{
    // The unit at i as a character when it is plain ASCII, else NUL.
    const auto at = [&](qsizetype i) {
        if (i + unit > bytes.size())
            return '\0';
        return unit == 1 || bytes[i + 1] == 0 ? bytes[i] : '\0';
    };
    std::vector<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i + unit <= bytes.size(); i += unit) {
        const char c = at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines.push_back(bytes.mid(start, i - start));
        if (c == '\r' && at(i + unit) == '\n')
            i += unit;
        start = i + unit;
    }
    lines.push_back(bytes.mid(start));
    return lines;
}

// The lower-case path of a key line, "[HKEY_...\...]"; nothing for a removal ("[-HKEY...") or a line
// that names no key of a known root.
std::optional<QString> keyPath(const QString &line)
{
    if (!line.endsWith(QLatin1Char(']')))
        return std::nullopt;
    const QString path = RegistryFile::normalPath(line.mid(1, line.size() - 2));
    const QString root = path.section(QLatin1Char('\\'), 0, 0);
    if (!kRoots.contains(root, Qt::CaseInsensitive))
        return std::nullopt;
    return path.toLower();
}

} // namespace

QString RegistryFile::normalPath(const QString &path)
{
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('\\'));
}

std::optional<RegistryFile> RegistryFile::load(const QString &path)
{
    const auto bytes = readSmallFile(path, kMaxFileSize);
    if (!bytes)
        return std::nullopt;
    return parse(*bytes);
}

std::optional<RegistryFile> RegistryFile::parse(const QByteArray &bytes)
{
    // Each line is decoded on its own, so that one that cannot be read is skipped alone.
    std::vector<std::optional<QString>> lines;
    if (bytes.startsWith("\xFF\xFE")) {
        for (const QByteArray &line : splitLines(bytes.mid(2), 2)) {
            QStringDecoder utf16(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
            QString text = utf16(line);
            lines.push_back(line.size() % 2 != 0 || utf16.hasError() ? std::nullopt : std::optional(text));
        }
    } else {
        const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
        const std::vector<QByteArray> raw = splitLines(body, 1);
        // REGEDIT4 files are 8-bit text; the 5.00 form without a byte-order mark is UTF-8.
        bool eightBit = false;
        for (const QByteArray &line : raw) {
            if (!line.trimmed().isEmpty()) {
                eightBit = line.trimmed() == kHeader4.toLatin1();
                break;
            }
        }
        for (const QByteArray &line : raw) {
            if (eightBit) {
                lines.push_back(ansi::decode(line));
                continue;
            }
            // Stateless: a sequence cut off by the end of the line is an error too, not pending.
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            QString text = utf8(line);
            lines.push_back(utf8.hasError() ? std::nullopt : std::optional(text));
        }
    }
    RegistryFile file;
    if (!file.parseLines(lines))
        return std::nullopt;
    return file;
}

bool RegistryFile::parseLines(const std::vector<std::optional<QString>> &lines)
{
    // The header is the first line that holds anything; without it the file is no export at all.
    size_t i = 0;
    while (i < lines.size() && lines[i] && lines[i]->trimmed().isEmpty())
        ++i;
    if (i == lines.size() || !lines[i])
        return false;
    const QString header = lines[i++]->trimmed();
    if (header == kHeader5)
        wide_ = true;
    else if (header == kHeader4)
        wide_ = false;
    else
        return false;

    // A line that cannot be read is skipped, as an import writes what it can: it hides nothing else.
    // Values under a key line that cannot be read belong to no key and go with it.
    std::optional<QString> key; // lower-case path of the section being read
    while (i < lines.size()) {
        if (!lines[i]) {
            ++i;
            continue;
        }
        QString line = lines[i++]->trimmed();
        // A trailing backslash carries hex data on into the next line; anywhere else it is text.
        bool readable = true;
        while (line.endsWith(QLatin1Char('\\')) && isHexValue(line) && i < lines.size()) {
            line.chop(1);
            if (!lines[i])
                readable = false;
            else
                line += lines[i]->trimmed();
            ++i;
        }
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            key = keyPath(line);
            if (key) {
                // Every key on the way exists too.
                for (qsizetype at = key->indexOf(QLatin1Char('\\')); at >= 0; at = key->indexOf(QLatin1Char('\\'), at + 1))
                    keys_[key->left(at)];
                keys_[*key];
            }
            continue;
        }
        if (key && readable)
            parseValue(line, *key);
    }
    return true;
}

bool RegistryFile::parseValue(const QString &line, const QString &key)
{
    const auto split = splitValue(line);
    if (!split)
        return false;
    Value v;
    v.name = split->first;
    const QString &rest = split->second;

    if (rest.startsWith(QLatin1Char('"'))) {
        qsizetype at = 0;
        const auto text = quoted(rest, at);
        if (!text || !rest.mid(at).trimmed().isEmpty())
            return false;
        v.kind = Sz;
        v.text = *text;
        v.quoted = true;
    } else if (rest.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        const QString digits = rest.mid(6).trimmed();
        bool ok = false;
        const uint n = digits.toUInt(&ok, 16);
        if (!ok || digits.size() > 8)
            return false;
        v.kind = Dword;
        for (int b = 0; b < 4; ++b)
            v.data.append(char((n >> (8 * b)) & 0xFF));
    } else if (rest.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
        const qsizetype colon = rest.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return false;
        const QString form = rest.left(colon).toLower();
        if (form == QLatin1String("hex")) {
            v.kind = Binary;
        } else if (form.startsWith(QLatin1String("hex(")) && form.endsWith(QLatin1Char(')'))) {
            bool ok = false;
            v.kind = int(form.mid(4, form.size() - 5).toUInt(&ok, 16));
            if (!ok)
                return false;
        } else {
            return false;
        }
        const auto bytes = hexBytes(rest.mid(colon + 1));
        if (!bytes)
            return false;
        v.data = *bytes;
    } else {
        return false; // a removal ("=-") or an unknown form
    }
    keys_[key][v.name.toLower()] = v;
    return true;
}

bool RegistryFile::hasKey(const QString &path) const
{
    return keys_.count(normalPath(path).toLower()) > 0;
}

const RegistryFile::Value *RegistryFile::value(const QString &keyPath, const QString &name) const
{
    const auto k = keys_.find(normalPath(keyPath).toLower());
    if (k == keys_.end())
        return nullptr;
    const auto v = k->second.find(name.toLower());
    return v == k->second.end() ? nullptr : &v->second;
}
